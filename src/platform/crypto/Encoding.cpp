/*
 * Turns bytes into hexadecimal or Base64 text and back. The writers take any bytes within their
 * size limits; the readers check the whole text and answer nothing rather than a part. Empty text
 * is valid and gives empty bytes.
 */
#include "platform/crypto/Encoding.h"

#include <fmt/format.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include "platform/crypto/OpenSslBytes.h"

namespace duelgate {

using openssl::In, openssl::Out, openssl::SizeOf;

std::string ToHex(std::string_view bytes) {
    // `In` makes the bytes unsigned; where `char` is signed, 0xFF would otherwise print as a
    // negative number.
    return fmt::format("{:02x}", fmt::join(In(bytes), In(bytes) + bytes.size(), ""));
}

std::optional<std::string> FromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = OPENSSL_hexchar2int(text[i]);
        const int low = OPENSSL_hexchar2int(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<char>(high << 4 | low));
    }
    return bytes;
}

std::string ToBase64(std::string_view bytes) {
    const int size = SizeOf(bytes);
    // Three bytes, or a rest of one or two, become four characters, and OpenSSL adds a closing
    // zero: 4 bytes need 8 + 1 places. The count it returns leaves out the zero, so the resize
    // cuts it off.
    std::string text((size + 2) / 3 * 4 + 1, '\0');
    text.resize(EVP_EncodeBlock(Out(text), In(bytes), size));
    return text;
}

std::optional<std::string> FromBase64(std::string_view text) {
    constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string packed(text);
    std::erase_if(packed, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });

    // OpenSSL takes padding anywhere and decodes it as zero bytes.
    const size_t padding = packed.ends_with("==") ? 2 : packed.ends_with('=') ? 1 : 0;
    // A foreign character, or a `=` before the counted padding, is found too early and refused. If
    // none is found, `npos` is not below the limit.
    if (packed.size() % 4 != 0 || packed.find_first_not_of(kAlphabet) < packed.size() - padding) return std::nullopt;

    std::string bytes(packed.size() / 4 * 3, '\0');
    if (EVP_DecodeBlock(Out(bytes), In(packed), SizeOf(packed)) < 0) return std::nullopt;
    // The decoder fills three bytes for each four characters, so "QQ==" gives three, of which two
    // are cut.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

}  // namespace duelgate
