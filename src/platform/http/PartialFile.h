#pragma once

#include <filesystem>
#include <fstream>
#include <string_view>

namespace duelgate {

/// A file that grows under a temporary name. Unless it is committed it is removed, and its target stays as it was.
/// Every failure throws a `std::system_error`.
class PartialFile {
public:
    explicit PartialFile(const std::filesystem::path& target);
    ~PartialFile();

    void Append(std::string_view bytes);
    void Commit();

private:
    void ThrowIfFailed() const;

    std::filesystem::path target;
    std::filesystem::path temporary;
    std::ofstream stream;
};

}  // namespace duelgate
