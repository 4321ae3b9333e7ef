#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace duelgate {

/// The file's bytes, or nothing if it is missing or unreadable.
std::optional<std::string> ReadFile(const std::filesystem::path& file);

/// Saves through a temporary file and a rename, making missing folders. On failure it logs why, leaves the old file as
/// it was and answers false.
[[nodiscard]] bool SaveFile(const std::filesystem::path& file, std::string_view bytes);

/// Logs that a file cannot be used and adds ".damaged" to its name, so that a new one does not overwrite it.
void SetAsideDamagedFile(const std::filesystem::path& file, std::string_view reason);

/// The files with that extension in and below a folder, in order of name. Throws if the folder cannot be listed.
std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& folder, std::string_view extension);

/// The running program's own file.
std::filesystem::path ProgramFile();

/// The folder that holds "bin" with the running program, "config" and "pack".
std::filesystem::path InstallFolder();

}  // namespace duelgate
