#include "platform/storage/Files.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <tuple>

#include <fcntl.h>
#include <fmt/core.h>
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

/// An open file or folder. Every failure is a `std::system_error`.
class OpenFile {
public:
    OpenFile(const fs::path& file, int flags)
        : descriptor(static_cast<int>(Checked(open(file.c_str(), flags | O_CLOEXEC, 0666)))) {}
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

/// A name beside the file that no other thread or running process uses.
fs::path TemporaryFor(const fs::path& file) {
    static std::atomic<unsigned> count = 0;
    return file.parent_path() / fmt::format(".saving-{}-{}", getpid(), ++count);
}

}  // namespace

std::optional<std::string> ReadFile(const fs::path& file) {
    try {
        return OpenFile(file, O_RDONLY).ReadAll();
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

bool SaveFile(const fs::path& file, std::string_view bytes) {
    const fs::path temporary = TemporaryFor(file);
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

void SetAsideDamagedFile(const fs::path& file, std::string_view reason) {
    std::error_code error;
    fs::rename(file, file.string() + ".damaged", error);
    Log::Error("{0} is damaged ({1}) and {2} set aside.", file.string(), reason, error ? "cannot be" : "has been");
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
