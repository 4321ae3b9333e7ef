#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/TestCertificate.h"

namespace duelgate::test {

/// An HTTP server on 127.0.0.1 that answers with whatever bytes a test gives it, each connection on its own thread.
class LoopbackServer {
public:
    struct Exchange {
        /// Head and body.
        std::string request;
        std::function<void(std::string_view bytes)> send;
        /// Returns when the client hangs up or the server is destroyed.
        std::function<void()> stall;
    };

    /// Answers whether to keep the connection for another request.
    using Handler = std::function<bool(const Exchange&)>;

    /// With a certificate it speaks TLS.
    explicit LoopbackServer(Handler handler, const TestCertificate* certificate = nullptr);
    ~LoopbackServer();

    std::string Url(std::string_view path = "/", std::string_view host = "127.0.0.1") const;
    std::vector<std::string> Requests() const;

private:
    void Serve(int connection);

    Handler handler;
    const TestCertificate* certificate;
    int listener;
    int port;

    mutable std::mutex mutex;
    std::vector<std::string> requests;
    std::vector<int> connections;
    std::vector<std::jthread> servers;
    std::jthread acceptor;
};

}  // namespace duelgate::test
