#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace duelgate {

/// Small values that the open `Profile` keeps from one run to the next; without one they last only in memory. A key
/// holds one value, and reading it as another type gives the fallback. The file is written whole or not at all, and
/// the one before it is kept: a damaged file is set aside and that last copy read in its place. For the main thread.
class Preferences {
public:
    static std::string GetText(std::string_view key, std::string_view fallback = {});
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0);

    static void SetText(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);

    static bool Has(std::string_view key);

    /// The value of the key, of any type, in a file of preferences that another program may have open: it is only
    /// read, and neither it nor the open preferences change. Empty where the file or the key is missing or damaged.
    static std::optional<std::string> Peek(const std::filesystem::path& file, std::string_view key);
    static void Delete(std::string_view key);
    static void DeleteAll();

    /// Writes the values if any has changed; the frame loop calls it after each frame. A failure is logged, and tried
    /// again by a call some seconds later.
    static void Save();

    /// Whether the stored values were damaged or unreadable, with no whole copy left, or missing where they were
    /// expected, so that they started empty; it stays so at later starts until `Profile::ForgetLosses`.
    static bool WereLost();

    /// The key that marks the loss in the values that started anew.
    static constexpr std::string_view kLostKey = "ProfileLostItsPreferences";

private:
    friend class Profile;

    /// With `isExpected`, a file that is missing with its last copy is lost, as a damaged one is.
    static void Open(const std::filesystem::path& file, bool isExpected);
    static void Close();
};

}  // namespace duelgate
