#pragma once

#include <filesystem>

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

}  // namespace duelgate::test
