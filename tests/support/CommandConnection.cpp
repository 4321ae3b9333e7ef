/*
 * Speaks just enough HTTP to post a command and read one answer. The constructor connects, Post
 * sends a request and then calls Receive until the buffer holds the header and the full body.
 * Bytes beyond that answer stay in the buffer for the next call.
 */
#include "support/CommandConnection.h"

#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "platform/text/Format.h"
#include "platform/text/Text.h"

namespace duelgate::test {

CommandConnection::CommandConnection(int port) : socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    const int on = 1;
    // Sends small requests at once instead of holding them back to be merged.
    setsockopt(socket.Number(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const timeval patience{.tv_sec = 30};
    // Makes a read that waits 30 seconds fail, so a silent backend cannot hang the test.
    setsockopt(socket.Number(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    if (connect(socket.Number(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("the backend refuses a connection");
    }
}

std::optional<std::string> CommandConnection::Post(std::string_view command, const std::string& body) {
    const std::string request = Format(
        "POST /cluster/{0} HTTP/1.1\r\nHost: here\r\nContent-Type: application/json\r\nContent-Length: "
        "{1}\r\n\r\n{2}",
        command, body.size(), body);
    // Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE and end the
    // process.
    if (send(socket.Number(), request.data(), request.size(), MSG_NOSIGNAL) != std::ssize(request)) return {};
    size_t headerEnd;
    while ((headerEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
        if (!Receive()) return {};
    }
    // Header names may come in any case. This lowers the status line too, hence the lowercase
    // comparison below.
    const std::string header = Text::ToLower(buffer.substr(0, headerEnd));
    const size_t lengthAt = header.find("content-length:");
    if (lengthAt == std::string::npos) return {};
    const size_t length = std::stoul(header.substr(lengthAt + 15));
    while (buffer.size() < headerEnd + 4 + length) {
        if (!Receive()) return {};
    }
    std::string answer = buffer.substr(headerEnd + 4, length);
    // Comes before the status check, so an answer other than 200 is also consumed and the next
    // Post starts at its own answer.
    buffer.erase(0, headerEnd + 4 + length);
    if (!header.starts_with("http/1.1 200")) return {};
    return answer;
}

bool CommandConnection::Receive() {
    char chunk[16384];
    const ssize_t count = recv(socket.Number(), chunk, sizeof chunk, 0);
    if (count <= 0) return false;
    buffer.append(chunk, static_cast<size_t>(count));
    return true;
}

}  // namespace duelgate::test
