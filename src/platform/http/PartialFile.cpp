#include "platform/http/PartialFile.h"

#include <cerrno>
#include <system_error>

namespace duelgate {

PartialFile::PartialFile(const std::filesystem::path& target) : target(target), temporary(target.native() + ".part") {
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
    // Whatever a stopped download left under the temporary name goes first: a named pipe there would wait for a reader.
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    stream.open(temporary, std::ios::binary);
    ThrowIfFailed();
}

PartialFile::~PartialFile() {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
}

void PartialFile::Append(std::string_view bytes) {
    stream << bytes;
    ThrowIfFailed();
}

void PartialFile::Commit() {
    stream.close();
    ThrowIfFailed();
    std::filesystem::rename(temporary, target);
}

void PartialFile::ThrowIfFailed() const {
    if (!stream) throw std::system_error(errno, std::generic_category(), "Cannot write " + temporary.string());
}

}  // namespace duelgate
