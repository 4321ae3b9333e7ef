#include "devserver/BundleFiles.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/text/Format.h"
#include "platform/time/DateTime.h"

namespace duelgate::devserver {
namespace fs = std::filesystem;
namespace {

std::string Escaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

/// The time of change, as the same text for as long as the file is not written again.
std::string Stamp(fs::file_time_type changed) {
    const auto written = std::chrono::file_clock::to_sys(changed).time_since_epoch();
    return DateTime::FromUnixMilliseconds(std::chrono::duration_cast<std::chrono::milliseconds>(written).count())
        .ToText();
}

}  // namespace

bool BundleFiles::IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::ranges::none_of(name, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
    });
}

std::optional<fs::path> BundleFiles::Find(const fs::path& folder, std::string_view name) {
    // A name with a dot in front is a file being written, which takes its own name once it is whole; the lists are
    // written by the backend, not read from the folder.
    if (!IsPlainName(name) || name.starts_with('.') || name == kListName || name == kListCopyName) return std::nullopt;
    const fs::path file = folder / std::string(name);
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(file, error))) return std::nullopt;
    return file;
}

std::string BundleFiles::List(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        // Only what the file server gives.
        if (const auto file = Find(folder, entry.path().filename().string())) files.push_back(*file);
    }
    std::ranges::sort(files);

    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<BundleList>\n";
    for (const fs::path& file : files) {
        std::error_code sizeError;
        std::error_code timeError;
        const auto size = fs::file_size(file, sizeError);
        const auto changed = fs::last_write_time(file, timeError);
        // Gone since, while the bundles are packed again.
        if (sizeError || timeError) continue;
        xml += Format(
            "  <Bundle>\n    <BundleName>{0}</BundleName>\n    <LastModified>{1}</LastModified>\n"
            "    <FileSize>{2}</FileSize>\n  </Bundle>\n",
            Escaped(file.filename().string()), Stamp(changed), size);
    }
    return xml + "</BundleList>\n";
}

}  // namespace duelgate::devserver
