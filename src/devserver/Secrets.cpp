#include "devserver/Secrets.h"

#include <cerrno>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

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

    // Written whole under a name of its own, closed to others from the start, and then linked into place: a start that
    // is killed leaves no key or the whole one, and of two first starts at once the one that links first wins.
    std::filesystem::path made = file;
    made += Format(".new-{0}-{1}", getpid(), NewToken().substr(0, 16));
    const int descriptor = open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) throw std::runtime_error(Format("Cannot make the key {0}.", file.string()));
    const bool isWritten =
        write(descriptor, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && fsync(descriptor) == 0;
    close(descriptor);
    const bool isLinked = isWritten && link(made.c_str(), file.c_str()) == 0;
    const int linkError = errno;
    unlink(made.c_str());
    if (isLinked) {
        if (const int folder =
                open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            folder >= 0) {
            fsync(folder);
            close(folder);
        }
        return key;
    }
    if (isWritten && linkError == EEXIST) {
        if (const auto stored = ReadFile(file); stored && stored->size() == kKeyBytes) return *stored;
    }
    throw std::runtime_error(Format("Cannot write the key {0}.", file.string()));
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
