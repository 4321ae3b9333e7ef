#include "devserver/Secrets.h"

#include <fstream>
#include <stdexcept>
#include <string>

#include <sodium.h>

#include "platform/storage/Files.h"
#include "platform/text/Format.h"

namespace duelgate::devserver {
namespace {

constexpr size_t kTokenBytes = 32;
constexpr size_t kKeyBytes = crypto_generichash_KEYBYTES;

void StartSodium() {
    static const bool started = sodium_init() >= 0;
    if (!started) throw std::runtime_error("libsodium cannot start.");
}

std::string Hex(const unsigned char* bytes, size_t count) {
    std::string text(count * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), bytes, count);
    text.pop_back();
    return text;
}

}  // namespace

std::string Secrets::NewToken() {
    StartSodium();
    unsigned char bytes[kTokenBytes];
    randombytes_buf(bytes, sizeof bytes);
    return Hex(bytes, sizeof bytes);
}

std::string Secrets::Fingerprint(std::string_view secret) {
    StartSodium();
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                       nullptr, 0);
    return Hex(digest, sizeof digest);
}

std::string Secrets::Fingerprint(std::string_view secret, std::string_view key) {
    StartSodium();
    if (key.size() < crypto_generichash_KEYBYTES_MIN || key.size() > crypto_generichash_KEYBYTES_MAX) {
        throw std::invalid_argument("A fingerprint's key has the wrong length.");
    }
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                       reinterpret_cast<const unsigned char*>(key.data()), key.size());
    return Hex(digest, sizeof digest);
}

std::string Secrets::KeyBeside(const std::filesystem::path& database) {
    StartSodium();
    std::filesystem::path file = database;
    file += ".key";
    if (const auto stored = ReadFile(file)) {
        if (stored->size() != kKeyBytes) throw std::runtime_error(Format("The key {0} is damaged.", file.string()));
        return *stored;
    }
    std::string key(kKeyBytes, '\0');
    randombytes_buf(key.data(), key.size());
    {
        // Made empty and closed to others before the key is written into it.
        std::ofstream made(file, std::ios::binary | std::ios::trunc);
        if (!made) throw std::runtime_error(Format("Cannot make the key {0}.", file.string()));
    }
    std::error_code error;
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(key.data(), static_cast<std::streamsize>(key.size()));
    out.close();
    if (error || !out) throw std::runtime_error(Format("Cannot write the key {0}.", file.string()));
    return key;
}

std::string Secrets::HashPassword(std::string_view password) {
    StartSodium();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw std::runtime_error("Out of memory for a password hash.");
    }
    return hash;
}

bool Secrets::CheckPassword(std::string_view password, std::string_view hash) {
    StartSodium();
    const std::string stored(hash);
    return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}

std::string Secrets::NewCode(size_t length, std::string_view alphabet) {
    StartSodium();
    std::string code;
    for (size_t index = 0; index < length; ++index) {
        code += alphabet[randombytes_uniform(static_cast<uint32_t>(alphabet.size()))];
    }
    return code;
}

}  // namespace duelgate::devserver
