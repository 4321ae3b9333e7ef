#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace duelgate::devserver {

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

    /// A slow, salted hash.
    static std::string HashPassword(std::string_view password);
    static bool CheckPassword(std::string_view password, std::string_view hash);

    /// Letters and digits that nobody can guess, for ids and codes.
    static std::string NewCode(size_t length, std::string_view alphabet);
};

}  // namespace duelgate::devserver
