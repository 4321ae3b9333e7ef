/*
 * Turns payload text into base64 ciphertext and back, with the key and vector read from the
 * settings, and wraps the digests. Both directions take their cipher from one helper, so they
 * agree on its parameters, and both give the empty text when it has none to give.
 */
#include "game/core/Crypto.h"

#include <optional>

#include "platform/crypto/Cipher.h"
#include "platform/crypto/Digest.h"
#include "platform/crypto/Encoding.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/storage/Settings.h"
#include "platform/text/Utf8.h"

namespace duelgate {
namespace {

constexpr char32_t kLastAscii = 0x7F;

/// Nothing if the settings are unusable. That is an error and no exception, whose report would need this very cipher.
std::optional<Cipher> PayloadCipher() {
    try {
        return Cipher::Aes256(Crypto::Key(), Crypto::Iv());
    } catch (const std::exception& error) {
        Log::Error("Crypto : {0}, {1}", ThisMethod(), error.what());
        return std::nullopt;
    }
}

}  // namespace

std::string Crypto::Key() {
    return Settings::GetText("ciphers.payloadKey");
}

std::string Crypto::Iv() {
    return Settings::GetText("ciphers.payloadIv");
}

std::string Crypto::Encrypt(std::string_view plainText) {
    const auto cipher = PayloadCipher();
    return cipher ? ToBase64(cipher->Encrypt(plainText)) : "";
}

std::string Crypto::Decrypt2(std::string_view base64Text) {
    const auto cipher = PayloadCipher();
    const auto bytes = FromBase64(base64Text);
    // Nothing is deciphered unless there is a cipher and the base64 is valid, and `Decrypt` may
    // itself give nothing.
    const auto plain = cipher && bytes ? cipher->Decrypt(*bytes) : std::nullopt;
    return plain ? Utf8::Repair(Utf8::WithoutByteOrderMark(*plain)) : "";
}

std::string Crypto::SHA256Hash(std::string_view text) {
    return Sha256Hex(text);
}

std::string Crypto::MD5Hash(std::string_view text) {
    std::string ascii;
    // Goes by characters and not by bytes, so a Korean syllable of three UTF-8 bytes becomes a
    // single "?".
    for (const char32_t character : Utf8::Decode(text)) {
        ascii += character <= kLastAscii ? static_cast<char>(character) : '?';
    }
    return Md5Hex(ascii);
}

// The result is raw bytes, which may include zeros, so go by its length.
std::string Crypto::GetBytesFromHexString(std::string_view hexText) {
    return FromHex(hexText).value_or("");
}

}  // namespace duelgate
