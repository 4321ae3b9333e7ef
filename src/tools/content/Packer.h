#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace duelgate::tools {

struct PackInput {
    std::vector<std::filesystem::path> roots;

    /// Keeps what is slow to make from one run to the next.
    std::filesystem::path cacheFolder;

    /// Packing checks the content as `CheckContent` does and writes nothing if it finds a problem. It checks again only
    /// when a file that the check reads (content, key rules, the code they scan) or the checker has changed since the
    /// pack folder's last check.
    bool check = false;
};

/// What is wrong with the content, each once, as "file:line: message".
using Problems = std::vector<std::string>;

/// Writes the bundles that have changed into a pack folder; with a problem it writes none.
Problems PackContent(const PackInput& input, const std::filesystem::path& packFolder);

/// Packs in memory, then loads and verifies every asset with only those bundles open that are open in the game when it
/// is used. It runs a `Runtime` of its own.
Problems CheckContent(const PackInput& input);

}  // namespace duelgate::tools
