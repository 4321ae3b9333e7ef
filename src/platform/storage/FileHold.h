#pragma once

#include <filesystem>
#include <utility>

namespace duelgate {

/// Holds a file for this process while it lives, so that a second program that asks for the same file learns that it
/// is taken. The system lets go of the hold with the process, however it ends: a program that was killed or lost its
/// power holds nothing afterwards, and no stale mark has to be cleared. The file itself is made if it is missing and
/// is never written or removed.
class FileHold {
public:
    enum class Outcome {
        Held,
        /// Another process, or another hold of this one, has the file.
        HeldElsewhere,
        /// The file cannot be opened or held; `Error` says why.
        Failed,
    };

    /// Tries once and never waits.
    static FileHold Take(const std::filesystem::path& file);

    FileHold(FileHold&& other) noexcept
        : outcome(other.outcome), error(other.error), descriptor(std::exchange(other.descriptor, -1)) {}
    FileHold& operator=(FileHold&& other) noexcept;
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;
    ~FileHold();

    Outcome Result() const { return outcome; }
    bool IsHeld() const { return outcome == Outcome::Held; }
    /// The system's error number when the hold failed.
    int Error() const { return error; }

private:
    FileHold(Outcome outcome, int error, int descriptor) : outcome(outcome), error(error), descriptor(descriptor) {}

    Outcome outcome;
    int error;
    int descriptor;
};

}  // namespace duelgate
