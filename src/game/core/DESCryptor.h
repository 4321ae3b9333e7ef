#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/Xml.h"

namespace duelgate {

class TextAsset;

/// The cipher of the data tables and local stores: the whole file in DES-CBC, with the 8 characters of the key also as
/// the initialisation vector. Every failure throws, and one while writing leaves the old file as it was.
class DESCryptor {
public:
    using Path = std::filesystem::path;

    static void EncryptFile(const Path& input, const Path& output, std::string_view key);
    static void DecryptFile(const Path& input, const Path& output, std::string_view key);

    static std::string ReadDecryptFile(const Path& input, std::string_view key);
    static std::string ReadDecryptFile(const TextAsset& asset, std::string_view key);

    /// Nothing if the deciphered text is empty.
    static std::optional<std::string> TryReadDecryptFile(const Path& input, std::string_view key);
    static bool TryReadDecryptFile(const Path& input, XmlDocument& document, std::string_view key);

    static void WriteEncryptFile(const XmlDocument& document, const Path& output, std::string_view key);

    /// The bytes as a file holds them, and back.
    static std::string Encipher(std::string_view text, std::string_view key);
    static std::string Decipher(std::string_view bytes, std::string_view key);
};

}  // namespace duelgate
