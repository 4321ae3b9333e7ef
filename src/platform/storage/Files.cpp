#include "platform/storage/Files.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstring>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <tuple>

#include <fcntl.h>
#include <fmt/core.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/log/Log.h"

namespace duelgate {
namespace {

namespace fs = std::filesystem;

/// Passes on the result of a system call, unless it reports a failure.
ssize_t Checked(ssize_t result) {
    if (result < 0) throw std::system_error(errno, std::generic_category());
    return result;
}

/// What a name leads to, by the type bits of its mode, where it is neither a plain file nor a folder.
class FileKindCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "file kind"; }

    std::string message(int type) const override {
        const char* kind = S_ISFIFO(type)   ? "a named pipe"
                           : S_ISSOCK(type) ? "a socket"
                           : S_ISCHR(type)  ? "a character device"
                           : S_ISBLK(type)  ? "a block device"
                                            : "of an unknown kind";
        return fmt::format("it is {}, not a plain file", kind);
    }
};

const FileKindCategory fileKind;

/// Throws for what a reader or a writer of files might wait on. A folder fails a read or a write as it always has.
void ThrowUnlessFileOrFolder(const struct stat& status) {
    if (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)) return;
    throw std::system_error(static_cast<int>(status.st_mode & S_IFMT), fileKind);
}

/// An open file or folder. Every failure is a `std::system_error`.
class OpenFile {
public:
    OpenFile(const fs::path& file, int flags) : descriptor(OpenWithoutWaiting(file, flags)) {}
    ~OpenFile() { close(descriptor); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    std::string ReadAll() const {
        std::string bytes;
        std::array<char, 16 * 1024> block;
        while (const size_t count = Checked(TEMP_FAILURE_RETRY(read(descriptor, block.data(), block.size())))) {
            bytes.append(block.data(), count);
        }
        return bytes;
    }

    void WriteAll(std::string_view bytes) const {
        while (!bytes.empty()) {
            bytes.remove_prefix(Checked(TEMP_FAILURE_RETRY(write(descriptor, bytes.data(), bytes.size()))));
        }
    }

    [[nodiscard]] int Sync() const { return fsync(descriptor); }

private:
    int descriptor;
};

constexpr std::string_view kSavingPrefix = ".saving-";

/// The temporary files that saves of this process are writing now.
std::mutex savingLock;
std::set<fs::path> saving;

/// A name beside the file that no other thread or running process uses, held as this process's own until its save
/// ends.
class Temporary {
public:
    explicit Temporary(const fs::path& file) {
        static std::atomic<unsigned> count = 0;
        path = file.parent_path() / fmt::format("{}{}-{}", kSavingPrefix, getpid(), ++count);
        const std::scoped_lock lock(savingLock);
        saving.insert(path);
    }
    ~Temporary() {
        const std::scoped_lock lock(savingLock);
        saving.erase(path);
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    fs::path path;
};

/// Whether a temporary file was left by a save that can no longer end: its process has stopped, or it is this
/// process's number, which an earlier process had, and no save of this one writes it.
bool IsLeftOver(const fs::path& file) {
    const std::string name = file.filename().string();
    if (!name.starts_with(kSavingPrefix)) return false;
    const std::string_view rest = std::string_view(name).substr(kSavingPrefix.size());
    pid_t process = 0;
    const auto [end, failure] = std::from_chars(rest.data(), rest.data() + rest.size(), process);
    if (failure != std::errc() || end == rest.data() || *end != '-' || process <= 0) return false;
    if (process == getpid()) {
        const std::scoped_lock lock(savingLock);
        return !saving.contains(file);
    }
    if (kill(process, 0) != 0) return errno == ESRCH;
    // A process that has ended but that its parent has not yet reaped still has its number.
    std::string state;
    try {
        state = OpenFile(fmt::format("/proc/{}/stat", process), O_RDONLY).ReadAll();
    } catch (const std::system_error&) {
        return false;
    }
    // The state follows the program's name, which may itself hold parentheses.
    const size_t nameEnd = state.rfind(") ");
    if (nameEnd == std::string::npos || nameEnd + 2 >= state.size()) return false;
    return state[nameEnd + 2] == 'Z' || state[nameEnd + 2] == 'X';
}

constexpr int kReadAttempts = 3;
constexpr std::chrono::milliseconds kReadPause{20};

/// The file's bytes. A read that fails is tried again, but for a missing file or one that is neither a file nor a
/// folder; the last failure is thrown.
std::string ReadTrying(const fs::path& file) {
    for (int attempt = 1;; ++attempt) {
        try {
            return OpenFile(file, O_RDONLY).ReadAll();
        } catch (const std::system_error& error) {
            if (attempt == kReadAttempts || error.code() == std::errc::no_such_file_or_directory ||
                IsNeitherFileNorFolder(error.code())) {
                throw;
            }
            std::this_thread::sleep_for(kReadPause);
        }
    }
}

/// The bytes of the file if it can be read and passes the check. One that cannot, or does not, is set aside.
std::optional<std::string> ReadWhole(const fs::path& file, const std::function<void(std::string_view)>& check,
                                     bool& wasDamaged) {
    std::error_code ignored;
    if (!fs::exists(fs::symlink_status(file, ignored))) return std::nullopt;
    std::string bytes;
    try {
        bytes = ReadTrying(file);
    } catch (const std::system_error& error) {
        if (error.code() == std::errc::no_such_file_or_directory) return std::nullopt;
        SetAsideDamagedFile(file, IsNeitherFileNorFolder(error.code())
                                      ? error.code().message()
                                      : fmt::format("it cannot be read: {}", error.code().message()));
        wasDamaged = true;
        return std::nullopt;
    }
    try {
        check(bytes);
        return bytes;
    } catch (const std::exception& error) {
        SetAsideDamagedFile(file, error.what());
        wasDamaged = true;
        return std::nullopt;
    }
}

}  // namespace

int OpenWithoutWaiting(const fs::path& file, int flags) {
    struct stat status{};
    if (stat(file.c_str(), &status) == 0) ThrowUnlessFileOrFolder(status);
    // Without waiting, for a named pipe put in the file's place since: it would wait for a peer otherwise.
    const int descriptor =
        static_cast<int>(Checked(open(file.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666)));
    try {
        Checked(fstat(descriptor, &status));
        ThrowUnlessFileOrFolder(status);
        if ((flags & O_NONBLOCK) == 0) {
            Checked(fcntl(descriptor, F_SETFL, Checked(fcntl(descriptor, F_GETFL)) & ~O_NONBLOCK));
        }
    } catch (const std::system_error&) {
        close(descriptor);
        throw;
    }
    return descriptor;
}

bool IsNeitherFileNorFolder(const std::error_code& error) {
    return error.category() == fileKind;
}

std::optional<std::string> ReadFile(const fs::path& file) {
    try {
        return OpenFile(file, O_RDONLY).ReadAll();
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

bool SaveFile(const fs::path& file, std::string_view bytes) {
    const Temporary held(file);
    const fs::path& temporary = held.path;
    try {
        const fs::path folderPath = file.has_parent_path() ? file.parent_path() : ".";
        fs::create_directories(folderPath);
        const OpenFile folder(folderPath, O_RDONLY | O_DIRECTORY);

        const OpenFile output(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW);
        output.WriteAll(bytes);
        Checked(output.Sync());
        fs::rename(temporary, file);

        // The new file is in place by now, and some file systems cannot flush a folder.
        std::ignore = folder.Sync();
        return true;
    } catch (const std::system_error& error) {
        Log::Error("Cannot save {0}: {1}", file.string(), error.code().message());
        unlink(temporary.c_str());
        return false;
    }
}

bool AppendToFile(const fs::path& file, std::string_view bytes) {
    try {
        OpenFile(file, O_WRONLY | O_CREAT | O_APPEND).WriteAll(bytes);
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

fs::path LastCopyOf(const fs::path& file) {
    return file.string() + ".last";
}

KeptFile ReadKeptFile(const fs::path& file, const std::function<void(std::string_view)>& check) {
    KeptFile kept;
    kept.bytes = ReadWhole(file, check, kept.wasDamaged);
    const fs::path last = LastCopyOf(file);
    if (kept.bytes) {
        std::error_code ignored;
        if (!fs::exists(fs::symlink_status(last, ignored))) std::ignore = SaveFile(last, *kept.bytes);
        return kept;
    }
    kept.bytes = ReadWhole(last, check, kept.wasDamaged);
    kept.isLastCopy = kept.bytes.has_value();
    if (kept.isLastCopy) Log::Warning("{0} is read from its last good copy, {1}.", file.string(), last.string());
    return kept;
}

bool SaveKeptFile(const fs::path& file, std::string_view bytes) {
    std::error_code ignored;
    if (fs::is_regular_file(fs::symlink_status(file, ignored))) {
        // A second name for the old file, which stays whole meanwhile.
        const fs::path last = LastCopyOf(file);
        unlink(last.c_str());
        if (link(file.c_str(), last.c_str()) != 0) {
            Log::Warning("The last copy of {0} cannot be kept: {1}", file.string(), std::strerror(errno));
        }
    }
    return SaveFile(file, bytes);
}

void SetAsideDamagedFile(const fs::path& file, std::string_view reason) {
    // A name that no earlier damaged copy has, taken at once: nothing set aside is written over.
    constexpr int kMostCopies = 100;
    for (int copy = 1; copy <= kMostCopies; ++copy) {
        const std::string aside =
            file.string() + std::string(kSetAsideSuffix) + (copy == 1 ? "" : fmt::format(".{}", copy));
        if (renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            return Log::Error("{0} is damaged ({1}) and has been set aside as {2}.", file.string(), reason, aside);
        }
        if (errno != EEXIST) break;
    }
    Log::Error("{0} is damaged ({1}) and cannot be set aside: {2}", file.string(), reason, std::strerror(errno));
}

void RemoveUnfinishedSaves(const fs::path& folder) {
    std::error_code failure;
    std::vector<fs::path> leftOver;
    for (auto entry = fs::recursive_directory_iterator(folder, failure); !failure && entry != fs::end(entry);
         entry.increment(failure)) {
        if (entry->is_regular_file(failure) && IsLeftOver(entry->path())) leftOver.push_back(entry->path());
    }
    for (const fs::path& file : leftOver) {
        if (unlink(file.c_str()) == 0) {
            Log::Warning("{0} was left by a save that never ended, and is removed.", file.string());
        }
    }
}

std::vector<fs::path> FilesUnder(const fs::path& folder, std::string_view extension) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().extension() == extension) files.push_back(entry.path());
    }
    std::ranges::sort(files);
    return files;
}

fs::path ProgramFile() {
    static const fs::path file = fs::read_symlink("/proc/self/exe");
    return file;
}

fs::path InstallFolder() {
    static const fs::path folder = ProgramFile().parent_path().parent_path();
    return folder;
}

}  // namespace duelgate
