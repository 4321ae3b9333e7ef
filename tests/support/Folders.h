#pragma once

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

#include "platform/storage/Files.h"

namespace duelgate::test {

/// The checkout that this build was made from.
inline std::filesystem::path SourceFolder() {
    return std::filesystem::canonical(InstallFolder() / "config").parent_path();
}

/// The game's packed content together with that of tests/content.
inline std::filesystem::path TestPackFolder() {
    return InstallFolder() / "test-pack";
}

inline std::filesystem::path ProgramPath(const std::filesystem::path& name) {
    return InstallFolder() / "bin" / name;
}

/// Puts a named pipe in the file's place: a program that opens it to read waits for a writer, and one that opens it to
/// write waits for a reader.
inline void PutNamedPipe(const std::filesystem::path& file) {
    std::filesystem::remove(file);
    if (mkfifo(file.c_str(), 0600) != 0) throw std::system_error(errno, std::generic_category(), file.string());
}

}  // namespace duelgate::test
