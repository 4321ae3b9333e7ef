#pragma once

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include "platform/text/Format.h"
#include "support/Descriptor.h"

namespace duelgate::test {

/// Connections of one person with a script that each announce a large request and send all of it but its last byte,
/// and then nothing: HTTP requests with a body of `bytes`, or channels that join and then send a WebSocket message of
/// `bytes`. With `reopenEvery`, each round of connections is closed after that time and opened again, so that none
/// lives to its request's time-out. Closed, and the thread stopped, with the object.
class UnfinishedRequests {
public:
    enum class Kind { Body, Message };

    UnfinishedRequests(int port, Kind kind, int connections, size_t bytes,
                       std::chrono::milliseconds reopenEvery = std::chrono::hours(24))
        : port(port), kind(kind), connections(connections), bytes(bytes), reopenEvery(reopenEvery) {
        thread = std::jthread([this](const std::stop_token& stop) { Run(stop); });
    }

    /// The rounds sent so far as far as the backend takes them: every byte but the last of each request, or its
    /// connection closed by the backend.
    int Rounds() const { return rounds; }

private:
    struct Sending {
        Descriptor socket;
        size_t sent = 0;
        bool isOver = false;
    };

    Descriptor Connect() const {
        Descriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        const timeval patience{.tv_sec = 10};
        setsockopt(socket.Number(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        std::ignore = connect(socket.Number(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
        return socket;
    }

    /// What the connection sends after it has opened, and for a channel after its WebSocket handshake.
    std::string Request() const {
        const std::string filler(bytes - 1, 'a');
        if (kind == Kind::Body) {
            return Format(
                       "POST /cluster/RequestUserCash HTTP/1.1\r\nHost: here\r\nContent-Type: application/json\r\n"
                       "Content-Length: {0}\r\n\r\n",
                       bytes) +
                   filler;
        }
        // The Socket.IO join, and a text frame of `bytes`, both masked with a key of zeros as a client's must be.
        std::string frames = {'\x81', '\x82', 0, 0, 0, 0, '4', '0'};
        frames += {'\x81', '\xFF'};
        for (int shift = 56; shift >= 0; shift -= 8) frames += static_cast<char>((bytes >> shift) & 0xFF);
        frames += std::string(4, '\0');
        return frames + filler;
    }

    /// The WebSocket handshake, answered before anything else is sent.
    bool Upgrade(const Descriptor& socket) const {
        const std::string upgrade =
            "GET /socket.io/?EIO=4&transport=websocket HTTP/1.1\r\nHost: here\r\nUpgrade: websocket\r\n"
            "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
        if (send(socket.Number(), upgrade.data(), upgrade.size(), MSG_NOSIGNAL) != std::ssize(upgrade)) return false;
        std::string answer;
        char byte = 0;
        while (!answer.ends_with("\r\n\r\n")) {
            if (recv(socket.Number(), &byte, 1, 0) != 1) return false;
            answer += byte;
        }
        return answer.starts_with("HTTP/1.1 101");
    }

    void Run(const std::stop_token& stop) {
        const std::string request = Request();
        while (!stop.stop_requested()) {
            const auto opened = std::chrono::steady_clock::now();
            std::vector<Sending> round;
            for (int i = 0; i < connections && !stop.stop_requested(); ++i) {
                Sending& sending = round.emplace_back(Sending{.socket = Connect()});
                if (kind == Kind::Message && !Upgrade(sending.socket)) sending.isOver = true;
                fcntl(sending.socket.Number(), F_SETFL, O_NONBLOCK);
            }
            Send(round, request, stop);
            ++rounds;
            while (!stop.stop_requested() && std::chrono::steady_clock::now() - opened < reopenEvery) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
    }

    /// Sends each connection's bytes as the backend takes them, until all are sent or closed.
    static void Send(std::vector<Sending>& round, const std::string& request, const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            std::vector<pollfd> waiting;
            std::vector<Sending*> senders;
            for (Sending& sending : round) {
                if (sending.isOver) continue;
                waiting.push_back({.fd = sending.socket.Number(), .events = POLLOUT});
                senders.push_back(&sending);
            }
            if (waiting.empty()) return;
            if (poll(waiting.data(), waiting.size(), 100) <= 0) continue;
            for (size_t i = 0; i < waiting.size(); ++i) {
                if (waiting[i].revents == 0) continue;
                Sending& sending = *senders[i];
                const ssize_t count = send(sending.socket.Number(), request.data() + sending.sent,
                                           request.size() - sending.sent, MSG_NOSIGNAL);
                if (count > 0) sending.sent += static_cast<size_t>(count);
                if (sending.sent == request.size() || (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                    sending.isOver = true;
                }
            }
        }
    }

    const int port;
    const Kind kind;
    const int connections;
    const size_t bytes;
    const std::chrono::milliseconds reopenEvery;
    std::atomic<int> rounds = 0;
    // Last, so that it stops first.
    std::jthread thread;
};

/// What the kernel holds that was sent to the program listening on the port and that it has not read yet: the
/// receive queues of its connections, in /proc.
inline size_t BytesUnreadBy(int port) {
    size_t unread = 0;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream rows(table);
        std::string line;
        std::getline(rows, line);
        while (std::getline(rows, line)) {
            std::istringstream row(line);
            std::string number, local, remote, state, queues;
            row >> number >> local >> remote >> state >> queues;
            const size_t colon = local.rfind(':');
            if (colon == std::string::npos || std::stoi(local.substr(colon + 1), nullptr, 16) != port) continue;
            unread += std::stoul(queues.substr(queues.find(':') + 1), nullptr, 16);
        }
    }
    return unread;
}

}  // namespace duelgate::test
