#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace duelgate::devserver {

class Database;

/// Session tokens, device ids and passwords. None of them is stored or logged as it is.
class Secrets {
public:
    /// 64 hexadecimal digits that nobody can guess.
    static std::string NewToken();

    /// What the database keeps in place of a token or a device id: equal for equal texts, and not to be reversed.
    static std::string Fingerprint(std::string_view secret);
    /// The same under a key, for a secret that could be guessed and tried, such as a social account's id: without the
    /// key nobody can tell what it was made from.
    static std::string Fingerprint(std::string_view secret, std::string_view key);

    /// The key kept in a file beside the database, which only its owner may read; made on the first start. Throws if it
    /// can be neither read nor made.
    static std::string KeyBeside(const std::filesystem::path& database);
    static std::filesystem::path KeyFileOf(const std::filesystem::path& database);

    /// The key beside the store, made with it, which the store knows by a check value that gives nothing of it away.
    /// Throws, saying what to do, for a key that is missing while the store was made with one, another store's key,
    /// and a folder in its place: under any other key no social sign-in would find its account. Once `isChecking`,
    /// it neither makes a key nor stores its check value.
    static std::string StoreKey(Database& database, bool isChecking = false);

    /// A slow, salted hash.
    static std::string HashPassword(std::string_view password);
    static bool CheckPassword(std::string_view password, std::string_view hash);

    /// Letters and digits that nobody can guess, for ids and codes.
    static std::string NewCode(size_t length, std::string_view alphabet);
};

}  // namespace duelgate::devserver
