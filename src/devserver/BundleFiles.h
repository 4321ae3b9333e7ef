#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace duelgate::devserver {

/// The packed bundles as the file server offers them.
class BundleFiles {
public:
    /// What the game fetches as the server's list. Both names give the same list.
    static constexpr std::string_view kListName = "BundleList_new.xml";
    static constexpr std::string_view kListCopyName = "BundleList_server.xml";

    /// A plain file name, with no folder, separator or control character, and not "." or "..".
    static bool IsPlainName(std::string_view name);

    /// The file of that name in the folder, if it is a plain name of a regular file there, and neither a list's name
    /// nor one with a dot in front, which is still being written.
    static std::optional<std::filesystem::path> Find(const std::filesystem::path& folder, std::string_view name);

    /// A `BundleList` with each file of the folder that `Find` gives, and nothing else: its name, its time of change as
    /// "LastModified" and its size in bytes as "FileSize", in order of name.
    static std::string List(const std::filesystem::path& folder);
};

}  // namespace duelgate::devserver
