/*
 * Accepts connections on a loopback port and runs a test's handler for each request that arrives.
 * One thread accepts and starts a further thread per connection, which reads a request, records it
 * and hands it to the handler until that answers false or the client goes. The handler can
 * therefore run on several threads at once; the mutex covers only the recorded requests. Teardown
 * wakes and joins the threads before it closes their descriptors.
 */
#include "support/LoopbackServer.h"

#include <csignal>
#include <memory>
#include <stdexcept>
#include <utility>

#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/text/Format.h"

namespace duelgate::test {
namespace {

using Stream = std::unique_ptr<BIO, decltype(&BIO_free_all)>;

// BIO_NOCLOSE leaves the descriptor to the server's destructor. The TLS filter on top of the
// socket holds its own reference to the context, so the local one may go on return.
Stream OpenStream(int connection, const TestCertificate* certificate) {
    BIO* const plain = BIO_new_socket(connection, BIO_NOCLOSE);
    if (!certificate) return {plain, &BIO_free_all};
    const std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_server_method()), &SSL_CTX_free);
    SSL_CTX_use_certificate_file(context.get(), certificate->File().c_str(), SSL_FILETYPE_PEM);
    SSL_CTX_use_PrivateKey_file(context.get(), certificate->KeyFile().c_str(), SSL_FILETYPE_PEM);
    return {BIO_push(BIO_new_ssl(context.get(), /*client=*/0), plain), &BIO_free_all};
}

bool ReadByte(const Stream& stream, std::string& text) {
    char byte = 0;
    if (BIO_read(stream.get(), &byte, 1) != 1) return false;
    text += byte;
    return true;
}

// Reads byte by byte, so that nothing of a following request is taken. After the blank line,
// `Content-Length: 5` makes it read five more bytes; without that field the request ends with its
// head.
bool ReadRequest(const Stream& stream, std::string& request) {
    while (!request.ends_with("\r\n\r\n")) {
        if (!ReadByte(stream, request)) return false;
    }
    constexpr std::string_view kLength = "Content-Length:";
    const size_t field = request.find(kLength);
    if (field == std::string::npos) return true;
    for (int left = std::stoi(request.substr(field + kLength.size())); left > 0; --left) {
        if (!ReadByte(stream, request)) return false;
    }
    return true;
}

}  // namespace

LoopbackServer::LoopbackServer(Handler handler, const TestCertificate* certificate)
    : handler(std::move(handler)), certificate(certificate), listener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    auto* const generic = reinterpret_cast<sockaddr*>(&address);
    socklen_t size = sizeof address;
    // The port in `address` is still 0, so bind picks a free one and getsockname writes it back.
    if (bind(listener, generic, size) || listen(listener, SOMAXCONN) || getsockname(listener, generic, &size)) {
        throw std::runtime_error("Cannot listen on loopback");
    }
    port = ntohs(address.sin_port);

    acceptor = std::jthread([this] {
        // For the server's threads only: the client must cope with a broken pipe by itself.
        sigset_t brokenPipe;
        sigemptyset(&brokenPipe);
        sigaddset(&brokenPipe, SIGPIPE);
        // Threads inherit this mask from the one that starts them, so it is set before the first
        // connection is served.
        pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);

        for (int connection = 0; (connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
            connections.push_back(connection);
            servers.emplace_back(&LoopbackServer::Serve, this, connection);
        }
    });
}

LoopbackServer::~LoopbackServer() {
    shutdown(listener, SHUT_RDWR);
    acceptor.join();
    // Ends the reads that connection threads are blocked in. The list needs no lock, since the
    // acceptor that fills it has been joined.
    for (const int connection : connections) shutdown(connection, SHUT_RDWR);
    servers.clear();
    // Only now that the threads are joined: a number closed earlier could be reused while one of
    // them still held it.
    for (const int connection : connections) close(connection);
    close(listener);
}

std::string LoopbackServer::Url(std::string_view path, std::string_view host) const {
    return Format("{0}://{1}:{2}{3}", certificate ? "https" : "http", host, port, path);
}

std::vector<std::string> LoopbackServer::Requests() const {
    const std::scoped_lock lock(mutex);
    return requests;
}

void LoopbackServer::Serve(int connection) {
    const Stream stream = OpenStream(connection, certificate);
    Exchange exchange{
        .send = [&](std::string_view bytes) { BIO_write(stream.get(), bytes.data(), static_cast<int>(bytes.size())); },
        .stall =
            [&] {
                for (std::string ignored; ReadByte(stream, ignored);) ignored.clear();
            },
    };
    for (; ReadRequest(stream, exchange.request); exchange.request.clear()) {
        {
            const std::scoped_lock lock(mutex);
            requests.push_back(exchange.request);
        }
        if (!handler(exchange)) break;
    }
    // Freeing the stream does not close the socket, so this is what tells the client that the
    // connection is over.
    shutdown(connection, SHUT_RDWR);
}

}  // namespace duelgate::test
