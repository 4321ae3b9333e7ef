#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace duelgate {

/// A block cipher in CBC mode with PKCS7 padding, together with its key and initialisation vector.
class Cipher {
public:
    /// A 32-byte key and a 16-byte vector; other lengths throw `std::invalid_argument`.
    static Cipher Aes256(std::string_view key, std::string_view iv);

    /// An 8-byte key and an 8-byte vector. DES deters the curious and nobody else.
    static Cipher Des(std::string_view key, std::string_view iv);

    std::string Encrypt(std::string_view plain) const;

    /// Nothing if the length or the padding is wrong. A wrong key or changed bytes can also come out as garbage.
    std::optional<std::string> Decrypt(std::string_view enciphered) const;

private:
    enum class Direction { Decrypt, Encrypt };

    Cipher(std::string algorithm, std::string key, std::string_view iv);
    std::optional<std::string> Run(Direction direction, std::string_view input) const;

    std::string algorithm;
    std::string key;
    std::string iv;
};

}  // namespace duelgate
