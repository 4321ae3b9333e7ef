/*
 * Moves data between plain and enciphered form for files, text assets and XML documents. The
 * public methods combine four local helpers: two access files and turn a failure into an
 * exception, and two run the cipher. Enciphering and deciphering must keep the same use of the
 * key, or stored files become unreadable.
 */
#include "game/core/DESCryptor.h"

#include <stdexcept>

#include "platform/assets/Asset.h"
#include "platform/crypto/Cipher.h"
#include "platform/storage/Files.h"
#include "platform/text/Utf8.h"

namespace duelgate {
namespace {

std::string Read(const std::filesystem::path& file) {
    if (auto bytes = ReadFile(file)) return std::move(*bytes);
    throw std::runtime_error(file.string() + " is missing or unreadable.");
}

void Write(const std::filesystem::path& file, std::string_view bytes) {
    if (!SaveFile(file, bytes)) throw std::runtime_error(file.string() + " was not written.");
}

std::string Encipher(std::string_view bytes, std::string_view key) {
    return Cipher::Des(key, key).Encrypt(bytes);
}

// Gives text, not raw bytes: a leading byte order mark is dropped and the UTF-8 repaired, so a
// parser can start at the first character.
std::string DecipherText(std::string_view bytes, std::string_view key) {
    const auto plain = Cipher::Des(key, key).Decrypt(bytes);
    if (!plain) throw std::runtime_error("The data is damaged, or was enciphered with another key.");
    return Utf8::Repair(Utf8::WithoutByteOrderMark(*plain));
}

}  // namespace

void DESCryptor::EncryptFile(const Path& input, const Path& output, std::string_view key) {
    Write(output, Encipher(Read(input), key));
}

// Writes the text form, so a byte order mark that was enciphered does not reach the output.
void DESCryptor::DecryptFile(const Path& input, const Path& output, std::string_view key) {
    Write(output, ReadDecryptFile(input, key));
}

std::string DESCryptor::ReadDecryptFile(const Path& input, std::string_view key) {
    return DecipherText(Read(input), key);
}

std::string DESCryptor::ReadDecryptFile(const TextAsset& asset, std::string_view key) {
    return DecipherText(asset.Text(), key);
}

// A missing or damaged file still throws.
std::optional<std::string> DESCryptor::TryReadDecryptFile(const Path& input, std::string_view key) {
    std::string text = ReadDecryptFile(input, key);
    return text.empty() ? std::nullopt : std::optional(std::move(text));
}

// `document` is assigned only after reading and parsing, so an exception on the way leaves its old
// content.
bool DESCryptor::TryReadDecryptFile(const Path& input, XmlDocument& document, std::string_view key) {
    document = XmlDocument::Parse(ReadDecryptFile(input, key));
    return true;
}

std::string DESCryptor::Encipher(std::string_view text, std::string_view key) {
    // The qualified name picks the local helper. Unqualified, the call would find this member and
    // recurse without end.
    return duelgate::Encipher(text, key);
}

std::string DESCryptor::Decipher(std::string_view bytes, std::string_view key) {
    return DecipherText(bytes, key);
}

void DESCryptor::WriteEncryptFile(const XmlDocument& document, const Path& output, std::string_view key) {
    Write(output, Encipher(document.Write(), key));
}

}  // namespace duelgate
