/*
 * Makes random tokens and codes, turns secrets into hexadecimal fingerprints, hashes passwords,
 * and keeps the key that binds a store to its keyed fingerprints. Each function that calls
 * libsodium itself starts the library first, so callers need no set-up. StoreKey is the way in for
 * a store: it compares the key from KeyBeside with a check value in the database, and KeyBeside
 * reads the key file or makes it. The key must outlive restarts and travel with its database,
 * since fingerprints made under another key no longer match.
 */
#include "devserver/Secrets.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include "devserver/Database.h"
#include "platform/storage/Files.h"
#include "platform/text/Format.h"

namespace duelgate::devserver {
namespace {

constexpr size_t kTokenBytes = 32;
// KeyBeside takes a key file of any other size for damaged, so changing this length shuts out
// existing stores.
constexpr size_t kKeyBytes = crypto_generichash_KEYBYTES;

// The static runs sodium_init once, even with several threads. It gives 0 at first, 1 when already
// started and -1 on failure, which is remembered, so later calls throw too.
void StartSodium() {
    static const bool started = sodium_init() >= 0;
    if (!started) throw std::runtime_error("libsodium cannot start.");
}

// sodium_bin2hex also writes a closing NUL, which needs room and is then dropped: 32 bytes take a
// buffer of 65 and give 64 digits.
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
    // libsodium takes a key of length zero as no key at all; here it throws instead of giving an
    // unkeyed fingerprint.
    if (key.size() < crypto_generichash_KEYBYTES_MIN || key.size() > crypto_generichash_KEYBYTES_MAX) {
        throw std::invalid_argument("A fingerprint's key has the wrong length.");
    }
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                       reinterpret_cast<const unsigned char*>(key.data()), key.size());
    return Hex(digest, sizeof digest);
}

std::filesystem::path Secrets::KeyFileOf(const std::filesystem::path& database) {
    std::filesystem::path file = database;
    // Appends to the file name without a separator: "data/store.db" gives "data/store.db.key".
    file += ".key";
    return file;
}

std::string Secrets::KeyBeside(const std::filesystem::path& database) {
    StartSodium();
    const std::filesystem::path file = KeyFileOf(database);
    if (std::error_code ignored; std::filesystem::is_directory(file, ignored)) {
        throw std::runtime_error(Format(
            "The key {0} is a folder, not a file: move it away, and put the key file of the store {1} in its place "
            "(or nothing, for a new store).",
            file.string(), database.string()));
    }
    // A named pipe, a socket or a device in the key's place is named for what it is, rather than read as a missing key.
    try {
        // Opened only to learn what stands there. Other errors, such as a missing file, pass on to
        // the read below.
        close(OpenWithoutWaiting(file, O_RDONLY));
    } catch (const std::system_error& error) {
        if (IsNeitherFileNorFolder(error.code())) {
            throw std::runtime_error(Format(
                "The key {0} cannot be used: {1}. Move it away, and put the key file of the store {2} in its place "
                "(or nothing, for a new store).",
                file.string(), error.code().message(), database.string()));
        }
    }
    if (const auto stored = ReadFile(file)) {
        if (stored->size() != kKeyBytes) {
            throw std::runtime_error(Format(
                "The key {0} is damaged: put back the key file of the store {1}, from the same copy as the store.",
                file.string(), database.string()));
        }
        return *stored;
    }
    std::string key(kKeyBytes, '\0');
    randombytes_buf(key.data(), key.size());

    // Written whole under a name of its own, closed to others from the start, and then linked into place: a start that
    // is killed leaves no key or the whole one, and of two first starts at once the one that links first wins.
    std::filesystem::path made = file;
    made += Format(".new-{0}-{1}", getpid(), NewToken().substr(0, 16));
    const int descriptor = open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        throw std::runtime_error(Format("Cannot make the key {0}: {1}. See that this user may write its folder.",
                                        file.string(), std::strerror(errno)));
    }
    // A short write counts as a failure. The bytes are synced before the link, so the key's final
    // name does not appear ahead of its contents.
    const bool isWritten =
        write(descriptor, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && fsync(descriptor) == 0;
    close(descriptor);
    // Unlike a rename, link fails with EEXIST rather than replace a key that is already there.
    const bool isLinked = isWritten && link(made.c_str(), file.c_str()) == 0;
    // Saved before unlink can overwrite errno. It means something only if the write succeeded;
    // otherwise the error below reports EIO.
    const int linkError = errno;
    unlink(made.c_str());
    if (isLinked) {
        // Syncs the new directory entry too, so that the key's name outlasts a power cut. A bare
        // file name has no parent path, hence ".".
        if (const int folder =
                open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            folder >= 0) {
            fsync(folder);
            close(folder);
        }
        return key;
    }
    // Another start linked its key first: both must go on with that one.
    if (isWritten && linkError == EEXIST) {
        if (const auto stored = ReadFile(file); stored && stored->size() == kKeyBytes) return *stored;
    }
    throw std::runtime_error(
        Format("Cannot write the key {0}: {1}. See that its disk has room and that this user "
               "may write its folder.",
               file.string(), std::strerror(isWritten ? linkError : EIO)));
}

std::string Secrets::StoreKey(Database& database, bool isChecking) {
    const std::filesystem::path file = KeyFileOf(database.File());
    const std::string store = database.File().string();
    const bool hasMarks = database.QueryOne("SELECT 1 FROM sqlite_schema WHERE name = 'store_marks'").has_value();
    if (!hasMarks && !isChecking) {
        database.Script("CREATE TABLE IF NOT EXISTS store_marks (name TEXT PRIMARY KEY, value TEXT NOT NULL);");
    }
    const auto stored =
        hasMarks ? database.QueryOne("SELECT value FROM store_marks WHERE name = 'key check'") : std::nullopt;
    std::error_code ignored;
    // Must come before KeyBeside, which would make a new key in place of the missing one.
    if (stored && !std::filesystem::exists(file, ignored)) {
        throw std::runtime_error(Format(
            "The key {0} is missing, but the store {1} was made with one: put back the key file that was beside it, "
            "from the same copy as the store. Under a new key no social sign-in would find its account.",
            file.string(), store));
    }
    // Returns before KeyBeside could make a key; the empty result tells the caller that the store
    // has no check value yet.
    if (isChecking && !stored) return {};
    const std::string key = KeyBeside(database.File());
    // A fingerprint under the key of a text that is the same for every store.
    const std::string check = Fingerprint("the key of a store", key);
    // A store without a check value adopts the key beside it, whether just made or found there.
    if (!stored) {
        database.Run("INSERT INTO store_marks (name, value) VALUES ('key check', ?)", {check});
        return key;
    }
    if (stored->Text(0) != check) {
        throw std::runtime_error(Format(
            "The key {0} is not the one that the store {1} was made with: put back that store's own key file. Under "
            "this one no social sign-in would find its account.",
            file.string(), store));
    }
    return key;
}

// The result holds its own salt and cost limits, so CheckPassword needs nothing else. Equal
// passwords give different hashes, which therefore cannot be looked up by equality.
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
    // libsodium reads the hash up to a NUL, which a string_view need not have.
    const std::string stored(hash);
    return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}

std::string Secrets::NewCode(size_t length, std::string_view alphabet) {
    StartSodium();
    std::string code;
    for (size_t index = 0; index < length; ++index) {
        // The alphabet must not be empty. randombytes_uniform favours no letter, whereas a random
        // byte modulo 36 would favour the first four, as 256 is 7 * 36 + 4.
        code += alphabet[randombytes_uniform(static_cast<uint32_t>(alphabet.size()))];
    }
    return code;
}

}  // namespace duelgate::devserver
