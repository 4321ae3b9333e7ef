/*
 * Decides which files of a folder count as servable bundles, describes those as an XML list, and
 * checks the folder against the packer's digest list. `List` and `CheckFolder` both ask `Find`, so
 * a file that cannot be fetched is neither listed nor taken as present. `Digests` skips lines that
 * it cannot split, so `CheckFolder` tests each line strictly before it relies on that map. Nothing
 * is kept between calls; the answers follow what the folder holds at that moment.
 */
#include "devserver/BundleFiles.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/storage/Files.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"
#include "platform/time/DateTime.h"

namespace duelgate::devserver {
namespace fs = std::filesystem;
namespace {

// Quotes stay as they are, so the result suits an element's text but not an attribute's value:
// `a&b<c` becomes `a&amp;b&lt;c`.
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
    // The file clock's epoch is up to the library, so the time goes to the system clock first,
    // which counts from the Unix epoch.
    const auto written = std::chrono::file_clock::to_sys(changed).time_since_epoch();
    // Anything finer than a millisecond is cut off here, so two writes within the same millisecond
    // share one text.
    return DateTime::FromUnixMilliseconds(std::chrono::duration_cast<std::chrono::milliseconds>(written).count())
        .ToText();
}

/// The game reads a digest in either case.
bool IsDigest(std::string_view text) {
    return text.size() == 64 && std::ranges::all_of(text, [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

}  // namespace

bool BundleFiles::IsPlainName(std::string_view name) {
    // An empty name or "." would lead to the folder itself, and ".." to its parent.
    if (name.empty() || name == "." || name == "..") return false;
    return std::ranges::none_of(name, [](char c) {
        // Where `char` is signed, the bytes of UTF-8 letters are negative and would pass for
        // control characters below 0x20 without this cast.
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
    });
}

std::optional<fs::path> BundleFiles::Find(const fs::path& folder, std::string_view name) {
    // A name with a dot in front is a file being written, which takes its own name once it is whole; the lists are
    // written by the backend, not read from the folder.
    if (!IsPlainName(name) || name.starts_with('.') || name == kListName || name == kListCopyName ||
        name == Assets::kDigestListName) {
        return std::nullopt;
    }
    // Joining an absolute path would replace the folder; a name without separators stays directly
    // below it.
    const fs::path file = folder / std::string(name);
    std::error_code error;
    // The status is that of the entry itself, so a symbolic link is refused even if it leads to a
    // regular file. A missing file has another type than regular and ends here too, without a look
    // at `error`.
    if (!fs::is_regular_file(fs::symlink_status(file, error))) return std::nullopt;
    return file;
}

std::string BundleFiles::List(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    // A folder that cannot be opened yields no entries instead of throwing, and the result is then
    // a list without bundles.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        // Only what the file server gives.
        if (const auto file = Find(folder, entry.path().filename().string())) files.push_back(*file);
    }
    // A folder is read in no set order; sorting keeps the list the same while the files are.
    std::ranges::sort(files);
    const auto digests = Digests(folder);

    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<BundleList>\n";
    for (const fs::path& file : files) {
        std::error_code sizeError;
        std::error_code timeError;
        const auto size = fs::file_size(file, sizeError);
        const auto changed = fs::last_write_time(file, timeError);
        // Gone since, while the bundles are packed again.
        if (sizeError || timeError) continue;
        const auto digest = digests.find(file.filename().string());
        // The digest's element brings its own indent and line end, so a bundle without one leaves
        // no blank line.
        xml += Format(
            "  <Bundle>\n    <BundleName>{0}</BundleName>\n    <LastModified>{1}</LastModified>\n"
            "    <FileSize>{2}</FileSize>\n{3}  </Bundle>\n",
            Escaped(file.filename().string()), Stamp(changed), size,
            digest == digests.end() ? "" : Format("    <Digest>{0}</Digest>\n", digest->second));
    }
    return xml + "</BundleList>\n";
}

std::map<std::string, std::string, std::less<>> BundleFiles::Digests(const fs::path& folder) {
    std::map<std::string, std::string, std::less<>> digests;
    // A list that is missing or cannot be read counts as empty text, which gives an empty map.
    const std::string text = ReadFile(folder / Assets::kDigestListName).value_or("");
    for (const std::string_view line : Text::Split(text, '\n')) {
        const size_t gap = line.find("  ");
        if (gap == std::string_view::npos) continue;
        const std::string name(line.substr(gap + 2));
        // The digest is stored unchecked, and of two lines with one name the later wins. Only the
        // first double space splits a line, so a name may hold another.
        if (IsPlainName(name)) digests[name] = std::string(line.substr(0, gap));
    }
    return digests;
}

void BundleFiles::CheckFolder(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_regular_file(folder / Assets::kDigestListName, error)) {
        throw std::runtime_error(Format("The bundle folder {0} holds no {1}: pack the content into it first.",
                                        folder.string(), Assets::kDigestListName));
    }
    // A line that the packer did not write would leave its bundle without a digest, or with one that no copy of it
    // matches, and the game would take the server's copy for a damaged one.
    const fs::path list = folder / Assets::kDigestListName;
    const std::vector<std::string> lines = Text::Split(ReadFile(list).value_or(""), '\n');
    // Counted from 1, so that the number in the message is the line's place in the file.
    for (size_t number = 1; number <= lines.size(); ++number) {
        const std::string_view line = lines[number - 1];
        if (line.empty()) continue;
        const size_t gap = line.find("  ");
        const char* fault = nullptr;
        // This test must come first, since the others cut the line at `gap`: with `npos`, `gap +
        // 2` would wrap round to 1 and the name would begin at the second character.
        if (gap == std::string_view::npos) {
            fault = "it is not a digest, two spaces and a bundle's name";
        } else if (!IsDigest(line.substr(0, gap))) {
            fault = "its digest is not 64 hexadecimal digits";
        } else if (!IsPlainName(line.substr(gap + 2))) {
            fault = "its name is no plain file name";
        }
        if (fault) {
            throw std::runtime_error(Format("Line {0} of {1} is malformed: {2}. Pack the content into {3} again.",
                                            number, list.string(), fault, folder.string()));
        }
    }
    const auto digests = Digests(folder);
    // A list that is blank throughout passes the loop above without a fault and is caught here.
    if (digests.empty()) {
        throw std::runtime_error(
            Format("The bundle folder {0} names no bundle in {1}.", folder.string(), Assets::kDigestListName));
    }
    // Collected before throwing, so that one message names all the bundles to supply.
    std::vector<std::string> missing;
    for (const auto& [name, digest] : digests) {
        // A listed name that `Find` refuses, such as one with a dot in front or one of a symbolic
        // link, counts as missing even if something lies there.
        if (!Find(folder, name)) missing.push_back(name);
    }
    if (!missing.empty()) {
        throw std::runtime_error(
            Format("The bundle folder {0} lacks {1} of the bundles that its list needs: {2}. Pack "
                   "the content into it again.",
                   folder.string(), std::ssize(missing), Text::Join(missing, ", ")));
    }
}

}  // namespace duelgate::devserver
