#pragma once

#include <string>
#include <string_view>

namespace duelgate {

/// The cipher of everything that the game and the backend tell each other (AES-256-CBC in base64), and digests.
/// Any thread may call it.
class Crypto {
public:
    static std::string Key();
    static std::string Iv();

    /// Equal texts give equal results. A failure is logged and gives the empty text.
    static std::string Encrypt(std::string_view plainText);

    /// The empty text for whatever cannot be deciphered. That is not logged: replies are often bare status words.
    static std::string Decrypt2(std::string_view base64Text);

    static std::string SHA256Hash(std::string_view text);

    /// Digests "?" in place of each character that is not ASCII.
    static std::string MD5Hash(std::string_view text);

    /// No bytes unless the text is whole pairs of hexadecimal digits.
    static std::string GetBytesFromHexString(std::string_view hexText);
};

}  // namespace duelgate
