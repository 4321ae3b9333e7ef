// The first exchange of a connect over UDP, before the transport's own handshake. A server gives no place to a peer
// until the peer has shown that it receives at its address: the peer asks, the server answers with a cookie made from
// that address and the time with a secret of its own, and keeps nothing, and the peer's connect brings the cookie back.
// A forged source address never hears its cookie.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace duelgate {

/// Both datagrams of the exchange begin with two bytes that the transport's own packets never begin with, since they
/// would mark a compressed packet to no peer.
bool IsCookieDatagram(std::string_view datagram);

/// What a peer sends to ask for its cookie: as long as the answer, so that an ask under a forged address makes the
/// server send no more than it was sent.
std::string CookieAsk();
bool IsCookieAsk(std::string_view datagram);

std::string CookieAnswer(uint32_t cookie);
/// The cookie of an answer; none if the datagram is not one.
std::optional<uint32_t> ReadCookieAnswer(std::string_view datagram);

/// Makes and checks cookies under a secret that it draws when it is made. A cookie holds in the slot of time in which
/// it was made and the next, so for `kSlotSeconds` at least and twice that at most: a peer brings it back within a
/// round trip, and brings it again for as long as it waits for the connection.
class CookieJar {
public:
    using Time = std::chrono::steady_clock::time_point;
    static constexpr int kSlotSeconds = 10;

    CookieJar();

    /// For the IPv4 address and port as the socket reads them.
    uint32_t Make(uint32_t host, uint16_t port, Time now) const;
    bool Takes(uint32_t cookie, uint32_t host, uint16_t port, Time now) const;

private:
    uint32_t Make(uint32_t host, uint16_t port, int64_t slot) const;

    std::string secret;
};

}  // namespace duelgate
