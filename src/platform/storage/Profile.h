#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace duelgate {

/// Thrown by `Profile::Open` when another program has the profile open alone. `what()` is one line for the player.
class ProfileInUse : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One player's own corner of this machine: a data folder, a device id and the `Preferences`. It is to the game what a
/// phone of its own would be. Profiles lie in the folder of the setting "profiles.folder".
class Profile {
public:
    static constexpr std::string_view kDefaultName = "default";

    enum class Use {
        /// As a game uses it: while it is open, no other program opens it alone. One that finds it so open throws
        /// `ProfileInUse` before it reads or writes a file of it, and leaves no profile open. The system lets go of it
        /// with the process, however that ends.
        Alone,
        /// As the servers and tools do, several of which may run on one profile, beside a game that has it open.
        Shared,
    };

    /// Closes the open profile and opens this one, which is made if it is new. A name has up to 64 bytes of letters,
    /// digits, '-' and '_'; another throws `std::invalid_argument`. Throws `std::runtime_error` if it cannot be stored.
    static void Open(std::string_view name = kDefaultName, Use use = Use::Shared);

    /// The profile that the latest `Open` found open alone in another program, while none is open since; else empty.
    static std::string InUseElsewhere();

    /// The file of `Preferences` of the profile of this name, which a program that has it open alone keeps.
    static std::filesystem::path PreferencesFileOf(std::string_view name);

    /// Saves the preferences and forgets them.
    static void Close();

    static bool IsOpen();

    /// The folder that holds every profile.
    static std::filesystem::path ProfilesFolder();

    // These throw `std::logic_error` while no profile is open.

    static std::string Name();
    static std::filesystem::path DataFolder();

    /// A random GUID that stays with the profile, also when its preferences are deleted.
    static std::string DeviceId();

    /// Whether the stored device id was damaged, with no whole copy left, or missing beside the preferences or on a
    /// device that has signed in, so that a new one stands in for it. The accounts bound to the old one cannot sign in
    /// from this one.
    ///
    /// A loss of the device id or of the preferences is marked in the preferences at once, and stays marked at every
    /// start until `ForgetLosses`: a start that ends before the player was told of it does not forget it. On a device
    /// that has signed in, or beside a device id older than the marks of a sign-in, preferences that are missing with
    /// their last copy are lost too (`Preferences::WereLost`).
    static bool LostItsDeviceId();

    /// An account has signed in on this device, which it remembers beside the device id and the preferences: either
    /// of them missing later is a loss, not a first start.
    static void NoteSignIn();

    /// The player has been told of the lost files.
    static void ForgetLosses();
};

}  // namespace duelgate
