#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace duelgate {

/// Opens a file or a folder by its name with the flags of `open`, closed on exec, and never waits on it: what is
/// neither, such as a named pipe, a socket or a device, is refused, and is not even opened where it is there already,
/// as opening some devices does something. The descriptor is the caller's to close. Throws `std::system_error`; for
/// what is neither a file nor a folder, one that `IsNeitherFileNorFolder` tells and whose message says what it is.
int OpenWithoutWaiting(const std::filesystem::path& file, int flags);

bool IsNeitherFileNorFolder(const std::error_code& error);

/// The file's bytes, or nothing if it is missing, unreadable or not a plain file.
std::optional<std::string> ReadFile(const std::filesystem::path& file);

/// Saves through a temporary file and a rename, making missing folders. On failure it logs why, leaves the old file as
/// it was and answers false.
[[nodiscard]] bool SaveFile(const std::filesystem::path& file, std::string_view bytes);

/// Adds the bytes at the end of the file, which is made if it is missing; false if that fails, as for what is not a
/// plain file, which is never waited on.
[[nodiscard]] bool AppendToFile(const std::filesystem::path& file, std::string_view bytes);

/// What `ReadKeptFile` found.
struct KeptFile {
    /// The bytes of a whole copy, if one was found.
    std::optional<std::string> bytes;
    /// Whether they came from the last good copy, as the file itself was damaged, unreadable or missing.
    bool isLastCopy = false;
    /// Whether the file was there but could not be used, and has been set aside.
    bool wasDamaged = false;
};

/// Reads a file that `SaveKeptFile` writes. A read that fails is tried again a few times. The file is set aside when it
/// still cannot be read or when `check` throws on its bytes; the last good copy then stands in for it, under the same
/// check. A copy that is read well becomes the last good copy if there is none yet.
KeptFile ReadKeptFile(const std::filesystem::path& file, const std::function<void(std::string_view)>& check);

/// Saves as `SaveFile` does, and first keeps the file that it replaces as the last good copy, `LastCopyOf(file)`, so
/// that at every moment a whole copy of the old or the new bytes is there.
[[nodiscard]] bool SaveKeptFile(const std::filesystem::path& file, std::string_view bytes);

std::filesystem::path LastCopyOf(const std::filesystem::path& file);

constexpr std::string_view kSetAsideSuffix = ".damaged";

/// Logs that a file cannot be used and adds ".damaged" to its name, so that a new one does not overwrite it; if that
/// name is taken by an earlier copy, a number follows, as in ".damaged.2".
void SetAsideDamagedFile(const std::filesystem::path& file, std::string_view reason);

/// Removes the temporary files in and below a folder that saves left when their process was stopped before they
/// ended. The saved files themselves are whole: each was the old or the new copy at every moment.
void RemoveUnfinishedSaves(const std::filesystem::path& folder);

/// The files with that extension in and below a folder, in order of name. Throws if the folder cannot be listed.
std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& folder, std::string_view extension);

/// The running program's own file.
std::filesystem::path ProgramFile();

/// The folder that holds "bin" with the running program, "config" and "pack".
std::filesystem::path InstallFolder();

}  // namespace duelgate
