#include "platform/storage/Profile.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "platform/crypto/SecureRandom.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Settings.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"

namespace duelgate {
namespace {

namespace fs = std::filesystem;

constexpr size_t kLongestNameBytes = 64;

struct OpenProfile {
    fs::path folder;
    std::string deviceId;
};

std::optional<OpenProfile> current;

const OpenProfile& Current() {
    if (!current) throw std::logic_error("No profile is open.");
    return *current;
}

bool IsValidName(std::string_view name) {
    const auto isAllowed = [](unsigned char c) {
        const bool isLetter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
        return isLetter || (c >= '0' && c <= '9') || c == '-' || c == '_';
    };
    return !name.empty() && name.size() <= kLongestNameBytes && std::ranges::all_of(name, isAllowed);
}

fs::path DataHome() {
    if (const char* folder = std::getenv("XDG_DATA_HOME"); folder && *folder == '/') return folder;
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share";
    throw std::runtime_error("There is no home folder for profiles: give the setting profiles.folder.");
}

std::string ReadOrMakeDeviceId(const fs::path& file) {
    if (fs::exists(file)) {
        const std::string stored = Text::Trim(ReadFile(file).value_or(""));
        if (IsGuid(stored)) return stored;
        SetAsideDamagedFile(file, "it holds no device id");
    }
    const std::string id = NewGuid();
    if (!SaveFile(file, id + "\n")) throw std::runtime_error(Format("Cannot write to {0}.", file.string()));
    return id;
}

}  // namespace

fs::path Profile::ProfilesFolder() {
    const std::string chosen = Settings::GetText("profiles.folder", "");
    return fs::absolute(chosen.empty() ? DataHome() / "duelgate/profiles" : fs::path(chosen));
}

void Profile::Open(std::string_view name) {
    if (!IsValidName(name)) {
        throw std::invalid_argument(Format("\"{0}\" is no profile name: use letters, digits, '-' and '_'.", name));
    }
    const fs::path folder = ProfilesFolder() / name;

    // Only its owner may look inside: a guest signs in with the device id.
    if (fs::create_directories(folder)) fs::permissions(folder, fs::perms::owner_all);

    current = OpenProfile{folder, ReadOrMakeDeviceId(folder / "device-id")};
    Preferences::Open(folder / "preferences");
}

void Profile::Close() {
    Preferences::Close();
    current.reset();
}

bool Profile::IsOpen() {
    return current.has_value();
}

std::string Profile::Name() {
    return Current().folder.filename().string();
}

fs::path Profile::DataFolder() {
    return Current().folder;
}

std::string Profile::DeviceId() {
    return Current().deviceId;
}

}  // namespace duelgate
