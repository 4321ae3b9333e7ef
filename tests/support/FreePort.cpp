#include "support/FreePort.h"

#include <mutex>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>

#include "support/Descriptor.h"

namespace duelgate::test {
namespace {

// Below the ports that the system hands out, so that no outgoing connection takes one before its server binds it.
constexpr int kFirstPort = 20000;
constexpr int kPortCount = 12000;

bool Bind(const Descriptor& socket, const auto& address) {
    return bind(socket.Number(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool IsFree(int port, int socketType) {
    const sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port)};
    return Bind(Descriptor(socket(AF_INET, socketType | SOCK_CLOEXEC, 0)), address);
}

/// Holds an abstract socket name, which all processes see and which goes away with its owner.
bool Claim(int port) {
    static std::mutex mutex;
    static std::vector<Descriptor> claims;

    sockaddr_un address{.sun_family = AF_UNIX};
    fmt::format_to(address.sun_path + 1, "duelgate-test-port-{}", port);
    Descriptor claim(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!Bind(claim, address)) return false;

    const std::lock_guard lock(mutex);
    claims.push_back(std::move(claim));
    return true;
}

}  // namespace

int FreePort() {
    for (int attempt = 0; attempt < kPortCount; ++attempt) {
        const int port = kFirstPort + (getpid() + attempt) % kPortCount;
        if (Claim(port) && IsFree(port, SOCK_STREAM) && IsFree(port, SOCK_DGRAM)) return port;
    }
    throw std::runtime_error("No port is free.");
}

}  // namespace duelgate::test
