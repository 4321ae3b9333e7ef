/*
 * Computes digests through OpenSSL in one call each and builds the keyed digest out of `Sha256`.
 * The raw forms do the work, and the hexadecimal ones pass the result through `ToHex`.
 */
#include "platform/crypto/Digest.h"

#include <stdexcept>

#include <openssl/evp.h>

#include "platform/crypto/Encoding.h"
#include "platform/crypto/OpenSslBytes.h"

namespace duelgate {
namespace {

std::string DigestOf(std::string_view bytes, const EVP_MD* method) {
    // OpenSSL writes straight into the string, so it must have the digest's full size beforehand.
    std::string digest(EVP_MD_get_size(method), '\0');
    if (!EVP_Digest(bytes.data(), bytes.size(), openssl::Out(digest), nullptr, method, nullptr)) {
        throw std::runtime_error("OpenSSL does not offer the digest.");
    }
    return digest;
}

}  // namespace

std::string Sha256(std::string_view bytes) {
    return DigestOf(bytes, EVP_sha256());
}

std::string Sha256Hex(std::string_view bytes) {
    return ToHex(Sha256(bytes));
}

std::string HmacSha256Hex(std::string_view key, std::string_view bytes) {
    constexpr size_t kBlock = 64;
    // HMAC wants a key of exactly one block: a 100-byte key becomes its 32-byte digest, then zeros
    // fill it up to 64.
    std::string block = key.size() > kBlock ? Sha256(key) : std::string(key);
    block.resize(kBlock, '\0');
    std::string inner(kBlock, '\0');
    std::string outer(kBlock, '\0');
    for (size_t i = 0; i < kBlock; ++i) {
        inner[i] = static_cast<char>(block[i] ^ 0x36);
        outer[i] = static_cast<char>(block[i] ^ 0x5c);
    }
    // The inner digest goes in as its 32 raw bytes, not as digits.
    return ToHex(Sha256(outer + Sha256(inner + std::string(bytes))));
}

std::string Md5(std::string_view bytes) {
    return DigestOf(bytes, EVP_md5());
}

std::string Md5Hex(std::string_view bytes) {
    return ToHex(Md5(bytes));
}

}  // namespace duelgate
