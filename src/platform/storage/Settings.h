#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/DataNode.h"

namespace duelgate {

class CommandLine;

/// How this installation is set up: every YAML file of the "config" folder, merged in order of name, read on first use.
///
/// A key is a path through maps, such as "backend.port". A missing setting without a fallback, or a value of the wrong
/// kind, throws a `DataError` that says where it was written. Any thread may read; change them before threads start.
class Settings {
public:
    static std::string GetText(std::string_view key);
    static std::string GetText(std::string_view key, std::string_view fallback);
    static int GetInt(std::string_view key);
    static int GetInt(std::string_view key, int fallback);
    static float GetFloat(std::string_view key);
    static float GetFloat(std::string_view key, float fallback);

    /// A setting that must lie in a range, from `least` to `most` with both ends: every program checks the settings
    /// that it reads this way at its start. One outside the range, or of the wrong kind, throws a `DataError` that
    /// names the key, the value and the range; without the setting, the fallback.
    static int GetInt(std::string_view key, int fallback, int least, int most);
    static float GetFloat(std::string_view key, float fallback, float least, float most);
    /// A text that must be one of `choices`; one that is not throws a `DataError` that names the key, the value and
    /// the choices.
    static std::string GetText(std::string_view key, std::string_view fallback,
                               std::initializer_list<std::string_view> choices);
    static bool GetBool(std::string_view key);
    static bool GetBool(std::string_view key, bool fallback);

    /// For lists and maps; valid until the settings change. A key that is written without a value counts as missing.
    static const DataNode& At(std::string_view key);
    static const DataNode* Find(std::string_view key);
    static const DataNode& All();

    /// Applies each `--settings FILE`, then each `--set KEY=VALUE`.
    static void Apply(const CommandLine& commandLine);

    /// The value is taken as it stands, unless it is a YAML list or map in brackets.
    static void Set(std::string_view key, std::string_view value);

    /// Maps are merged, anything else is replaced. The outermost keys may be paths.
    static void Override(const DataNode& overrides);

    static void Replace(DataNode all);

    /// The merged files of a folder, for `Replace`.
    static DataNode ReadFolder(const std::filesystem::path& folder);

    /// What every program does at its start, once the command line is applied: runs the checks that the parts of the
    /// program declared (`SettingKeys`), which throw for a setting outside its range, then warns in the log of each
    /// key that nothing reads.
    static void CheckAtStart();

    /// The keys that nothing reads, each with the place where it was written: an outermost key that is no section of
    /// the programs that share the folder, and a key of a section that this program reads whole which it has not
    /// read and no part of it declares.
    static std::vector<std::string> UnreadKeys();
};

/// The settings that a part of the programs reads, declared once at namespace scope where the part is linked in, so
/// that a key which is read only late, or only by another of the programs that share the folder, is not taken for a
/// mistake. A key stands for everything under it too; a key that is read counts as declared.
class SettingKeys {
public:
    /// `sections` are the outermost keys that the part reads whole: another key in them is one that nothing reads.
    /// `check` reads the part's settings with their ranges, and throws for a wrong one.
    SettingKeys(std::initializer_list<std::string_view> sections, std::initializer_list<std::string_view> keys,
                std::function<void()> check = {});
};

}  // namespace duelgate
