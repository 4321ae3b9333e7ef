#include "platform/storage/Profile.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <tuple>

#include "platform/crypto/SecureRandom.h"
#include "platform/log/Log.h"
#include "platform/storage/FileHold.h"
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
    bool lostItsDeviceId = false;
};

std::optional<OpenProfile> current;

/// The hold of the profile that is open alone.
std::optional<FileHold> hold;

std::string inUseElsewhere;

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

/// Marks a lost device id in the preferences until the player has been told.
constexpr std::string_view kDeviceIdLostKey = "ProfileLostItsDeviceId";

/// There once an account has signed in on the device. Without it, missing preferences are those of a device that has
/// yet to sign in, whose new files lose nothing.
constexpr std::string_view kSignedInFile = "signed-in";

/// Made with a new device id and removed at the first sign-in. A device id kept without this file or `signed-in` is one
/// that an earlier version of the game made, which noted no sign-in, so it shows that preferences were there.
constexpr std::string_view kYetToSignInFile = "yet-to-sign-in";

bool Exists(const fs::path& file) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(file, ignored));
}

/// The stored id, from its last good copy if need be, or a new one. A missing one is lost where `wasThere` says that
/// the profile had one.
OpenProfile ReadOrMakeDeviceId(const fs::path& folder, bool wasThere) {
    const fs::path file = folder / "device-id";
    const KeptFile kept = ReadKeptFile(file, [](std::string_view bytes) {
        if (!IsGuid(Text::Trim(bytes))) throw std::runtime_error("it holds no device id");
    });
    if (kept.bytes) {
        const std::string id = Text::Trim(*kept.bytes);
        if (kept.isLastCopy && !SaveKeptFile(file, id + "\n"))
            Log::Warning("{0} stays on its last copy", file.string());
        return {folder, id, false};
    }
    // Before the id, so that no start finds the id without it. A save that fails is logged, and missing preferences
    // are then a loss, which asks the player rather than losing an account.
    if (!kept.wasDamaged && !wasThere) std::ignore = SaveFile(folder / kYetToSignInFile, "No account has signed in.\n");
    const std::string id = NewGuid();
    if (!SaveKeptFile(file, id + "\n")) throw std::runtime_error(Format("Cannot write to {0}.", file.string()));
    // It is written once, so its last good copy is the same.
    std::ignore = SaveFile(LastCopyOf(file), id + "\n");
    if (kept.wasDamaged) {
        Log::Error("{0} was lost: a new device id stands in for it.", file.string());
    } else if (wasThere) {
        Log::Warning("{0} is missing, and so is its last copy: a new device id stands in for it.", file.string());
    }
    return {folder, id, kept.wasDamaged || wasThere};
}

}  // namespace

fs::path Profile::ProfilesFolder() {
    const std::string chosen = Settings::GetText("profiles.folder", "");
    return fs::absolute(chosen.empty() ? DataHome() / "duelgate/profiles" : fs::path(chosen));
}

void Profile::Open(std::string_view name, Use use) {
    if (!IsValidName(name)) {
        throw std::invalid_argument(Format("\"{0}\" is no profile name: use letters, digits, '-' and '_'.", name));
    }
    const fs::path folder = ProfilesFolder() / name;
    // This process may hold the same profile: it lets go before it asks again.
    hold.reset();
    inUseElsewhere.clear();

    // Only its owner may look inside: a guest signs in with the device id.
    if (fs::create_directories(folder)) fs::permissions(folder, fs::perms::owner_all);
    // Before anything is read or made: two games on a new profile would each make a device id and sign a guest up, and
    // the profile would keep one of them.
    if (use == Use::Alone) {
        // The folder itself, which nobody removes while the profile is in use, rather than a file in it, which could be
        // removed or replaced; so also a folder that takes no new file is held. An `in-use` file that an earlier
        // version of the game held in it is left there, unread.
        FileHold taken = FileHold::Take(folder, FileHold::Missing::Fail);
        if (taken.Result() == FileHold::Outcome::HeldElsewhere) {
            Close();
            inUseElsewhere = std::string(name);
            throw ProfileInUse(Format("The profile {0} is open in another game ({1}).", name, folder.string()));
        }
        // One that cannot be held opens as it did before there was a hold, unheld.
        if (taken.IsHeld()) {
            hold = std::move(taken);
        } else {
            Log::Warning("{0} cannot be held: {1}", folder.string(), std::generic_category().message(taken.Error()));
        }
    }
    RemoveUnfinishedSaves(folder);

    // The device id is made before any preference is saved, so preferences show that it was there. A new device id
    // alone does not show that preferences were: another program may have made it, or a start ended before it saved
    // any.
    const bool hasSignedIn = Exists(folder / kSignedInFile);
    const fs::path preferences = PreferencesFileOf(name);
    const bool hadPreferences = Exists(preferences) || Exists(LastCopyOf(preferences));
    const fs::path deviceId = folder / "device-id";
    const bool isUnmarked = !Exists(folder / kYetToSignInFile) && (Exists(deviceId) || Exists(LastCopyOf(deviceId)));
    current = ReadOrMakeDeviceId(folder, hasSignedIn || hadPreferences);
    Preferences::Open(preferences, hasSignedIn || isUnmarked);
    if (current->lostItsDeviceId) {
        Preferences::SetInt(kDeviceIdLostKey, 1);
        Preferences::Save();
    }
}

void Profile::NoteSignIn() {
    const fs::path file = Current().folder / kSignedInFile;
    if (Exists(file)) return;
    // A save that fails is logged, and made again at the next sign-in.
    if (!SaveFile(file, "An account has signed in on this device.\n")) return;
    std::error_code ignored;
    fs::remove(Current().folder / kYetToSignInFile, ignored);
}

void Profile::ForgetLosses() {
    Preferences::Delete(kDeviceIdLostKey);
    Preferences::Delete(Preferences::kLostKey);
    Preferences::Save();
}

void Profile::Close() {
    Preferences::Close();
    current.reset();
    hold.reset();
}

std::string Profile::InUseElsewhere() {
    return inUseElsewhere;
}

fs::path Profile::PreferencesFileOf(std::string_view name) {
    return ProfilesFolder() / name / "preferences";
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

bool Profile::LostItsDeviceId() {
    return Current().lostItsDeviceId || Preferences::Has(kDeviceIdLostKey);
}

}  // namespace duelgate
