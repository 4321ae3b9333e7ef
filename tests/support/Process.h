#pragma once

#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/Descriptor.h"
#include "support/FreePort.h"
#include "support/Wait.h"

namespace duelgate::test {

/// A child process. All it prints is kept, so it never blocks on a reader. It is killed, together with its own
/// children, when this object goes; it also dies with the thread that started it.
class Process {
public:
    struct Options {
        /// Added to this process's environment.
        std::map<std::string, std::string> environment;
        std::filesystem::path workingFolder;
    };

    /// A program without a folder is looked for on the PATH. Throws `std::system_error` if it cannot be started.
    explicit Process(const std::filesystem::path& program, std::vector<std::string> arguments = {},
                     const Options& options = {});
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    /// Writes to standard input. False if the process is gone or does not take the bytes in time.
    bool Write(std::string_view bytes, Limit limit = kGenerousLimit);
    bool WriteLine(std::string_view line, Limit limit = kGenerousLimit);
    void CloseInput();

    /// The next line of standard output; nothing if none comes in time or the process has ended.
    std::optional<std::string> ReadLine(Limit limit = kGenerousLimit);

    /// Skips ahead to the next line that holds the text.
    std::optional<std::string> ReadLineWith(std::string_view text, Limit limit = kGenerousLimit);

    /// Everything printed so far to standard output, read or not, and to standard error.
    std::string Output() const;
    std::string Errors() const;

    /// Waits until standard error holds the text; gives up early if the process ends.
    [[nodiscard]] bool WaitForError(std::string_view text, Limit limit = kGenerousLimit) const;

    /// The exit code, or 128 plus the signal that ended it; nothing if it still runs after the limit.
    std::optional<int> Wait(Limit limit = kGenerousLimit) const;
    bool IsRunning() const { return !ExitCode(); }

    /// Signals the process alone.
    void Signal(int signal) const;

    /// Ends the process and its children at once, and waits for the process to be gone.
    void Kill() const;

    int Id() const { return id; }

private:
    std::optional<int> ExitCode() const;

    Descriptor input;
    Descriptor output;
    Descriptor errors;
    size_t readOffset = 0;
    int id = 0;
};

/// The children of the process that run the program of that name and have not ended.
std::vector<int> RunningChildren(const Process& parent, std::string_view programName);

/// A line of a process's status, such as "VmRSS:", in kilobytes; 0 once the process is gone.
int StatusKilobytes(int processId, std::string_view key);

}  // namespace duelgate::test
