/*
 * Builds and reads the fixed-size datagrams of the cookie exchange, and derives the cookies
 * themselves. A cookie is recomputed from address, port and time slot when it comes back, so the
 * jar stores nothing but its secret.
 */
#include "platform/replication/UdpCookie.h"

#include <array>
#include <charconv>
#include <cstring>

#include "platform/crypto/Digest.h"
#include "platform/crypto/SecureRandom.h"

namespace duelgate {
namespace {

// Split in two because a hex escape would take the following `d` as another digit.
constexpr std::string_view kMark =
    "\xFF\xFF"
    "dg";
constexpr char kAskKind = '?';
constexpr char kAnswerKind = '!';
// 12 bytes: the mark's 4, the kind and 3 zeros, then the cookie's 4.
constexpr size_t kDatagramBytes = kMark.size() + 4 + sizeof(uint32_t);

std::string Datagram(char kind, uint32_t cookie) {
    std::string datagram(kMark);
    datagram += kind;
    datagram.append(3, '\0');
    // Highest byte first, whatever the machine's own order: 0x01020304 goes out as 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8) datagram += static_cast<char>(cookie >> shift & 0xFF);
    return datagram;
}

bool IsOfKind(std::string_view datagram, char kind) {
    return datagram.size() == kDatagramBytes && datagram.starts_with(kMark) && datagram[kMark.size()] == kind;
}

int64_t SlotOf(CookieJar::Time time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count() / CookieJar::kSlotSeconds;
}

}  // namespace

bool IsCookieDatagram(std::string_view datagram) {
    // Looks at two bytes only, so a malformed datagram counts too; the stricter `IsOfKind` checks
    // length, mark and kind.
    return datagram.starts_with(kMark.substr(0, 2));
}

std::string CookieAsk() {
    return Datagram(kAskKind, 0);
}

bool IsCookieAsk(std::string_view datagram) {
    return IsOfKind(datagram, kAskKind);
}

std::string CookieAnswer(uint32_t cookie) {
    return Datagram(kAnswerKind, cookie);
}

std::optional<uint32_t> ReadCookieAnswer(std::string_view datagram) {
    if (!IsOfKind(datagram, kAnswerKind)) return std::nullopt;
    uint32_t cookie = 0;
    for (const char byte : datagram.substr(kDatagramBytes - sizeof(uint32_t))) {
        // Without the cast, a negative `char` would be sign-extended and overwrite the bytes
        // already read.
        cookie = cookie << 8 | static_cast<uint8_t>(byte);
    }
    return cookie;
}

CookieJar::CookieJar() : secret(SecureRandomBytes(32)) {}

uint32_t CookieJar::Make(uint32_t host, uint16_t port, Time now) const {
    return Make(host, port, SlotOf(now));
}

bool CookieJar::Takes(uint32_t cookie, uint32_t host, uint16_t port, Time now) const {
    const int64_t slot = SlotOf(now);
    // A cookie made at second 19 belongs to slot 1 and is taken until slot 2 ends at second 30.
    return cookie == Make(host, port, slot) || cookie == Make(host, port, slot - 1);
}

uint32_t CookieJar::Make(uint32_t host, uint16_t port, int64_t slot) const {
    // Packed by copying, so no padding enters the digest. The machine's byte order does no harm,
    // since the same jar makes and checks.
    std::array<char, sizeof(host) + sizeof(port) + sizeof(slot)> input{};
    std::memcpy(input.data(), &host, sizeof(host));
    std::memcpy(input.data() + sizeof(host), &port, sizeof(port));
    std::memcpy(input.data() + sizeof(host) + sizeof(port), &slot, sizeof(slot));
    const std::string digest = HmacSha256Hex(secret, std::string_view(input.data(), input.size()));
    uint32_t cookie = 0;
    // The first 8 hex digits of the digest fill the 32 bits.
    std::from_chars(digest.data(), digest.data() + 2 * sizeof(cookie), cookie, 16);
    return cookie;
}

}  // namespace duelgate
