/*
 * Draws random bytes from OpenSSL, makes GUIDs of them and recognises the text form of a GUID.
 */
#include "platform/crypto/SecureRandom.h"

#include <algorithm>
#include <stdexcept>

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include "platform/crypto/Encoding.h"
#include "platform/crypto/OpenSslBytes.h"

namespace duelgate {

std::string SecureRandomBytes(size_t count) {
    std::string bytes(count, '\0');
    // Failure can be 0 or -1, so only 1 counts as success.
    if (RAND_bytes(openssl::Out(bytes), openssl::SizeOf(bytes)) != 1) {
        throw std::runtime_error("The system gives no random bytes.");
    }
    return bytes;
}

std::string NewGuid() {
    std::string bytes = SecureRandomBytes(16);
    bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);  // The version and variant of RFC 4122.
    bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);

    std::string text = ToHex(bytes);
    // The positions are those in the finished text, so the dashes must go in from left to right.
    for (const size_t dash : {8, 13, 18, 23}) text.insert(dash, 1, '-');
    return text;
}

bool IsGuid(std::string_view text) {
    constexpr std::string_view kShape = "00000000-0000-0000-0000-000000000000";
    // Each hexadecimal digit counts as `0`, and other characters stand for themselves. This checks
    // the length, the digits and the dashes, in either case, but not the version or variant.
    return std::ranges::equal(text, kShape, {}, [](char c) { return OPENSSL_hexchar2int(c) >= 0 ? '0' : c; });
}

}  // namespace duelgate
