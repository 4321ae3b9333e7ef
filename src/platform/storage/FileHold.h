#pragma once

#include <filesystem>
#include <optional>
#include <utility>

namespace duelgate {

/// Holds a file or a folder for this process while it lives, so that a second program that asks for the same one
/// learns that it is taken. The hold is of the file itself, not of its name: a second name of it, as a hard link, a
/// link or a mount at another path, finds it held. A file removed, or replaced by another, keeps its hold, and the
/// one that then has its name is another file, which is not held: so hold a file that is not removed while it is in
/// use, such as the one that it guards. The system lets go of the hold with the process, however it ends: a program
/// that was killed or lost its power holds nothing afterwards, and no stale mark has to be cleared. The file itself is
/// never written or removed.
class FileHold {
public:
    enum class Outcome {
        Held,
        /// Another process, or another hold of this one, has the file.
        HeldElsewhere,
        /// What the path names is neither a plain file nor a folder, such as a named pipe, a socket or a device, and
        /// was not waited on.
        NotAFile,
        /// The file cannot be opened or held; `Error` says why.
        Failed,
    };

    /// Whether `Take` makes a plain file that is missing.
    enum class Missing { Make, Fail };

    /// Tries once and never waits: holds the folder or the plain file at `path`, which is made if it is missing and
    /// `missing` says so.
    static FileHold Take(const std::filesystem::path& path, Missing missing = Missing::Make);

    /// Goes on with a hold that an earlier image of this process left open for it across `exec`, as
    /// `KeepThroughExec` does, where `descriptor` is still the held file at `path`; takes the hold afresh otherwise.
    static FileHold Resume(int descriptor, const std::filesystem::path& path, Missing missing = Missing::Make);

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

    /// Lets the held descriptor stay open in the image that this process `exec`s next, for `Resume` there, and gives
    /// its number; every program that this one starts otherwise opens without it. Call it just before the `exec`, on
    /// a thread that nothing else starts a program beside. Empty when nothing is held.
    std::optional<int> KeepThroughExec() const;

private:
    FileHold(Outcome outcome, int error, int descriptor) : outcome(outcome), error(error), descriptor(descriptor) {}

    Outcome outcome;
    int error;
    int descriptor;
};

}  // namespace duelgate
