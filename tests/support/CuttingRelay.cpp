/*
 * Relays TCP connections to a loopback server, one thread to each, and can cut or delay the
 * answers. Accept hands every new client to a thread that runs Pass, which opens its own
 * connection to the server and copies bytes both ways. The cut and the delay limit are set from
 * outside under the mutex, and Pass reads them whenever a client sends something.
 */
#include "support/CuttingRelay.h"

#include <array>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace duelgate::test {
namespace {

// Bounds how long an idle Pass waits before it looks at isEnding again.
constexpr int kPollMilliseconds = 20;

sockaddr_in Loopback(int port) {
    return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
}

bool SendAll(const Descriptor& to, const char* bytes, size_t size) {
    // One send may take only part of the bytes, so the rest is sent in further turns.
    while (size > 0) {
        const ssize_t sent = send(to.Number(), bytes, size, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

}  // namespace

CuttingRelay::CuttingRelay(int serverPort)
    : serverPort(serverPort), listener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    // Port 0 lets the system choose a free port, which getsockname reads back once the socket is
    // bound.
    sockaddr_in address = Loopback(0);
    auto* const generic = reinterpret_cast<sockaddr*>(&address);
    socklen_t size = sizeof address;
    if (bind(listener.Number(), generic, size) || listen(listener.Number(), SOMAXCONN) ||
        getsockname(listener.Number(), generic, &size)) {
        throw std::system_error(errno, std::generic_category());
    }
    port = ntohs(address.sin_port);
    acceptor = std::jthread(&CuttingRelay::Accept, this);
}

CuttingRelay::~CuttingRelay() {
    isEnding = true;
    // Wakes the blocked accept4, which then fails and so ends the loop in Accept.
    shutdown(listener.Number(), SHUT_RDWR);
    acceptor.join();
    const std::scoped_lock lock(mutex);
    passers.clear();
}

void CuttingRelay::CutAnswerTo(std::string requestText, size_t passedBytes) {
    const std::scoped_lock lock(mutex);
    cutText = std::move(requestText);
    cutBytes = passedBytes;
    hasCut = false;
}

void CuttingRelay::DelayAnswers(std::chrono::milliseconds limit) {
    const std::scoped_lock lock(mutex);
    delayLimit = limit;
}

void CuttingRelay::Accept() {
    for (int connection = 0; (connection = accept4(listener.Number(), nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        const std::scoped_lock lock(mutex);
        passers.emplace_back(&CuttingRelay::Pass, this, Descriptor(connection));
    }
}

// Owns the client's socket, so every return closes both connections. If the server cannot be
// reached, the client just sees its connection close.
void CuttingRelay::Pass(Descriptor client) {
    Descriptor server(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_in address = Loopback(serverPort);
    if (connect(server.Number(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return;

    // Once the armed request has gone through, how many bytes of the answer may still pass.
    std::optional<size_t> answerLeft;
    // How long the answer to the last request is held back.
    std::chrono::milliseconds answerDelay{0};
    std::array<char, 16384> bytes;
    while (!isEnding) {
        std::array<pollfd, 2> watched{{{client.Number(), POLLIN, 0}, {server.Number(), POLLIN, 0}}};
        if (poll(watched.data(), watched.size(), kPollMilliseconds) <= 0) continue;

        // Any event counts, not only POLLIN, so a hang-up or an error also leads to recv, whose
        // result then ends the loop.
        if (watched[0].revents != 0) {
            const ssize_t size = recv(client.Number(), bytes.data(), bytes.size(), 0);
            if (size <= 0) return;
            {
                const std::scoped_lock lock(mutex);
                if (!cutText.empty() && std::string_view(bytes.data(), size).find(cutText) != std::string_view::npos) {
                    // Moves the cut to this connection and disarms it, so one call to CutAnswerTo
                    // breaks off a single answer.
                    answerLeft = cutBytes;
                    cutText.clear();
                }
                if (delayLimit.count() > 0) {
                    answerDelay =
                        std::chrono::milliseconds(std::uniform_int_distribution<long>(0, delayLimit.count())(delays));
                }
            }
            if (!SendAll(server, bytes.data(), size)) return;
        }
        if (watched[1].revents != 0) {
            const ssize_t size = recv(server.Number(), bytes.data(), bytes.size(), 0);
            if (size <= 0) return;
            // The delay is used up by the first part of the answer, and later parts pass at once.
            // Only this connection's thread sleeps.
            std::this_thread::sleep_for(std::exchange(answerDelay, {}));
            size_t passed = size;
            if (answerLeft) passed = std::min(passed, *answerLeft);
            if (!SendAll(client, bytes.data(), passed)) return;
            // With a cut at 100 bytes and an answer that arrives as 60 and then 80, the first part
            // leaves 40, and the second passes 40 and ends the connection.
            if (answerLeft && (*answerLeft -= passed) == 0) {
                hasCut = true;
                return;  // Both sockets close: the answer breaks off.
            }
        }
    }
}

}  // namespace duelgate::test
