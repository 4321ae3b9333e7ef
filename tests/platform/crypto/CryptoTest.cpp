/*
 * Tests the ciphers, digests and text encodings against known results and malformed input. Bad
 * data gives an empty result, while a key or IV of the wrong size throws.
 */
#include <gtest/gtest.h>

#include "platform/crypto/Cipher.h"
#include "platform/crypto/Digest.h"
#include "platform/crypto/Encoding.h"
#include "platform/crypto/SecureRandom.h"

namespace duelgate {
namespace {

// The enciphered texts come from `openssl enc`.
TEST(Cipher, AgreesWithTheOpenSslProgram) {
    const struct {
        Cipher cipher;
        std::string plain, base64;
    } cases[] = {
        {Cipher::Des("12345678", "87654321"), "hello", "9GxQvERTbMU="},
        {Cipher::Aes256("0123456789abcdef0123456789abcdef", "fedcba9876543210"), "hello, sixteen b",
         "WPCJTHXqXHvHFWpzfrzdvGO0lUNRU46PgJv0E6ox6WU="},
    };
    for (const auto& [cipher, plain, base64] : cases) {
        const std::string enciphered = cipher.Encrypt(plain);
        EXPECT_EQ(ToBase64(enciphered), base64);
        EXPECT_EQ(cipher.Decrypt(enciphered), plain);
        // An empty text still enciphers to a block of padding, so its result "" differs from the
        // failures below, which give no value.
        EXPECT_EQ(cipher.Decrypt(cipher.Encrypt({})), "");
        // First a length that is no whole number of blocks, then whole blocks whose padding does
        // not fit, then no block at all.
        EXPECT_FALSE(cipher.Decrypt(enciphered.substr(1)));
        EXPECT_FALSE(cipher.Decrypt(std::string(16, 'x')));
        EXPECT_FALSE(cipher.Decrypt({}));
    }
    EXPECT_THROW(Cipher::Aes256("short", "fedcba9876543210"), std::invalid_argument);
    EXPECT_THROW(Cipher::Des("12345678", "short"), std::invalid_argument);
}

TEST(Digest, GivesThePublishedValues) {
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Md5Hex({}), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(Encoding, ReadsOnlyWellFormedText) {
    for (size_t size = 0; size < 70; ++size) {
        // Odd sizes get a zero byte at the end, which must not cut the text short.
        const std::string bytes = SecureRandomBytes(size) + std::string(size % 2, '\0');
        EXPECT_EQ(FromBase64(ToBase64(bytes)), bytes);
        EXPECT_EQ(FromHex(ToHex(bytes)), bytes);
    }
    EXPECT_EQ(FromBase64("Zm9v\r\nYg==\n"), "foob");
    EXPECT_EQ(FromHex("4a4B"), "JK");
    // Padding that is missing, short, excessive or followed by more, then characters outside the
    // alphabet.
    for (const char* text : {"Zg", "Zg=", "Z===", "====", "Zg==Zg==", "Z=g=", "Zm9-", "Zm9\xFF"}) {
        EXPECT_FALSE(FromBase64(text)) << text;
    }
    // An odd number of digits, then prefixes, signs and spaces that a lenient number parser would
    // accept.
    for (const char* text : {"a", "0x", "-1", " 1"}) EXPECT_FALSE(FromHex(text)) << text;
}

}  // namespace
}  // namespace duelgate
