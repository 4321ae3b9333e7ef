/*
 * Times one round trip to a numeric IP address on a background task and keeps whole milliseconds,
 * or nothing if no answer came. MeasureMs parses the address and chooses between Echo and
 * Handshake. Both get the same deadline and use non-blocking sockets, so the waiting happens in
 * WaitFor.
 */
#include "platform/http/PingProbe.h"

#include <cerrno>
#include <memory>
#include <utility>

#include <netdb.h>
#include <netinet/icmp6.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace duelgate {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr const char* kHandshakePort = "443";

class Socket {
public:
    Socket(int family, int type, int protocol)
        : descriptor(socket(family, type | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol)) {}
    ~Socket() {
        if (IsOpen()) close(descriptor);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    bool IsOpen() const { return descriptor >= 0; }

    /// False if neither the event nor an error came in time.
    bool WaitFor(short event, Clock::time_point deadline) const {
        pollfd watch{.fd = descriptor, .events = event};
        while (true) {
            // Rounding up turns the last 0.4 ms into a wait of 1 ms; rounded down, it would end
            // the wait too early.
            const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return false;
            const int ready = poll(&watch, 1, static_cast<int>(left.count()));
            // A signal can interrupt poll. The loop then goes on with the time that is left, not
            // with the full timeout.
            if (ready >= 0 || errno != EINTR) return ready > 0;
        }
    }

    const int descriptor;
};

/// The kernel fills in the identifier and the checksum, and passes on only the replies to this socket.
bool Echo(const Socket& icmp, const addrinfo& host, Clock::time_point deadline) {
    // The reply overwrites the request. Its content does not matter, only that something arrived.
    icmphdr message{};
    message.type = host.ai_family == AF_INET ? ICMP_ECHO : ICMP6_ECHO_REQUEST;
    return connect(icmp.descriptor, host.ai_addr, host.ai_addrlen) == 0 &&
           send(icmp.descriptor, &message, sizeof message, 0) > 0 && icmp.WaitFor(POLLIN, deadline) &&
           recv(icmp.descriptor, &message, sizeof message, 0) > 0;
}

bool Handshake(const addrinfo& host, Clock::time_point deadline) {
    const Socket tcp(host.ai_family, SOCK_STREAM, IPPROTO_TCP);
    // A connect still under way leaves EINPROGRESS here. If the wait runs out, that value stays
    // and counts as no answer.
    int error = connect(tcp.descriptor, host.ai_addr, host.ai_addrlen) == 0 ? 0 : errno;
    if (error == EINPROGRESS && tcp.WaitFor(POLLOUT, deadline)) {
        socklen_t size = sizeof error;
        getsockopt(tcp.descriptor, SOL_SOCKET, SO_ERROR, &error, &size);
    }
    return error == 0 || error == ECONNREFUSED;
}

std::optional<int> MeasureMs(const std::string& address, milliseconds timeout) {
    // Numeric only: a host name fails at once instead of starting a DNS lookup.
    const addrinfo hints{.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV, .ai_socktype = SOCK_STREAM};
    addrinfo* found = nullptr;
    if (getaddrinfo(address.c_str(), kHandshakePort, &hints, &found) != 0) return std::nullopt;
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> host(found, &freeaddrinfo);

    const Socket icmp(host->ai_family, SOCK_DGRAM, host->ai_family == AF_INET ? int{IPPROTO_ICMP} : IPPROTO_ICMPV6);
    const auto start = Clock::now();
    // The choice depends on whether the ICMP socket opens, not on the reply: a host that ignores
    // echoes counts as silent and is not tried over TCP.
    const bool answered = icmp.IsOpen() ? Echo(icmp, *host, start + timeout) : Handshake(*host, start + timeout);
    if (!answered) return std::nullopt;
    // 12.6 ms becomes 13. A reply within 0.5 ms gives 0, which is a real time and distinct from
    // kNoAnswer.
    return static_cast<int>(std::chrono::round<milliseconds>(Clock::now() - start).count());
}

}  // namespace

PingProbe::PingProbe(std::string address, milliseconds timeout)
    : roundTripMs(std::packaged_task<std::optional<int>()>(
          [address = std::move(address), timeout] { return MeasureMs(address, timeout); })) {}

}  // namespace duelgate
