#pragma once

#include <filesystem>
#include <map>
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
    /// "LastModified", its size in bytes as "FileSize" and, if the packer's digest list names it, the SHA-256 digest of
    /// its bytes as "Digest", in order of name. The digest is the packer's, so that a copy damaged since is told apart.
    static std::string List(const std::filesystem::path& folder);

    /// The bundles that the packer's digest list in the folder names, each with its digest; empty without the list.
    static std::map<std::string, std::string, std::less<>> Digests(const std::filesystem::path& folder);

    /// Throws `std::runtime_error`, with the folder and what is missing, unless it holds the packer's digest list and
    /// every bundle that the list names: the game would otherwise delete the bundles that it has. A line of the list
    /// that is not 64 hexadecimal digits, two spaces and a plain name is refused with its number and what
    /// is wrong with it; blank lines are let be.
    static void CheckFolder(const std::filesystem::path& folder);
};

}  // namespace duelgate::devserver
