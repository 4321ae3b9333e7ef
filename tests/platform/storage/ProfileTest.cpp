#include <csignal>
#include <functional>
#include <iostream>
#include <limits>
#include <optional>

#include <gmock/gmock.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/device/Analytics.h"
#include "platform/device/ShareSheet.h"
#include "platform/device/Store.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Profile.h"
#include "platform/text/Format.h"
#include "support/Folders.h"
#include "support/LogCapture.h"
#include "support/PausedChild.h"
#include "support/Process.h"
#include "support/TempProfile.h"

namespace duelgate::test {
namespace {

using namespace std::string_literals;

TEST(Profile, EachHasItsOwnDeviceIdAndPreferences) {
    const TempProfile profile;
    const std::string id = Profile::DeviceId();
    const std::string text = "한글\n\0\xFF"s;
    Preferences::SetText("text", text);
    Preferences::SetInt("int", -7);
    Preferences::SetFloat("float", 1.0f / 3);

    Profile::Open("other");
    EXPECT_NE(Profile::DeviceId(), id);
    EXPECT_FALSE(Preferences::Has("int"));

    profile.Reopen();
    EXPECT_EQ(Preferences::GetText("text"), text);
    EXPECT_EQ(Preferences::GetInt("int"), -7);
    EXPECT_EQ(Preferences::GetFloat("float"), 1.0f / 3);
    EXPECT_EQ(Preferences::GetText("int", "another type"), "another type");

    Preferences::Delete("int");
    profile.Reopen();
    EXPECT_FALSE(Preferences::Has("int"));

    Preferences::DeleteAll();
    profile.Reopen();
    EXPECT_FALSE(Preferences::Has("text"));
    EXPECT_EQ(Profile::DeviceId(), id);
}

/// A way in which a second program reaches a profile that a first has open alone: run in the second one, it gives the
/// folder of profiles to open it through, or nothing where this system cannot make that way.
struct Way {
    const char* name;
    std::function<std::optional<std::filesystem::path>(const std::filesystem::path& profiles)> reach;
};

const std::vector<Way> kWays = {
    {"by its name", [](const auto& profiles) { return profiles; }},
    {"through a link to the profiles folder",
     [](const auto& profiles) {
         std::filesystem::create_symlink(profiles, profiles / "link");
         return profiles / "link";
     }},
    {"through a bind mount of its folder",
     [](const auto& profiles) -> std::optional<std::filesystem::path> {
         // In a mount namespace of this process's own, which goes with it.
         const auto mounted = profiles / "mounted";
         std::filesystem::create_directories(mounted / "held");
         if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
             mount((profiles / "held").c_str(), (mounted / "held").c_str(), nullptr, MS_BIND, nullptr) != 0) {
             return std::nullopt;
         }
         return mounted;
     }},
    {"after its in-use file is removed",
     [](const auto& profiles) {
         std::filesystem::remove(profiles / "held/in-use");
         return profiles;
     }},
    {"after its in-use file is replaced",
     [](const auto& profiles) {
         if (!SaveFile(profiles / "held/in-use.new", "")) throw std::runtime_error("no file to put in its place");
         std::filesystem::rename(profiles / "held/in-use.new", profiles / "held/in-use");
         return profiles;
     }},
};

/// How a second program that opens the profile `held` alone fares: 0 where it opens it, 1 where it is in use, 2 on
/// another failure, 3 where the way cannot be made here.
int OpenedAloneElsewhere(const Way& way) {
    const std::filesystem::path profiles = Profile::ProfilesFolder();
    const pid_t child = fork();
    if (child == 0) {
        int result = 2;
        try {
            const std::optional<std::filesystem::path> through = way.reach(profiles);
            if (!through) _exit(3);
            Settings::Set("profiles.folder", through->string());
            Profile::Open("held", Profile::Use::Alone);
            result = 0;
        } catch (const ProfileInUse&) {
            result = 1;
        } catch (...) {
        }
        _exit(result);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(Profile, OneOpenAloneKeepsOthersAloneOutUntilItsProcessEnds) {
    const TempProfile profile;
    const auto folder = Profile::ProfilesFolder() / "held";
    PausedChild holder([] {
        Profile::Open("held", Profile::Use::Alone);
        return true;
    });
    ASSERT_TRUE(holder.Succeeded());
    ASSERT_TRUE(std::filesystem::exists(folder / "device-id"));

    std::filesystem::remove(folder / "device-id");
    EXPECT_THROW(Profile::Open("held", Profile::Use::Alone), ProfileInUse);
    EXPECT_FALSE(Profile::IsOpen());
    EXPECT_EQ(Profile::InUseElsewhere(), "held");
    // The hold is of the profile's folder, which nobody removes while it is in use, whatever name leads to it.
    for (const Way& way : kWays) {
        const int result = OpenedAloneElsewhere(way);
        if (result == 3) {
            std::cout << "Not tried " << way.name << ": this system makes no mount namespace here.\n";
            continue;
        }
        EXPECT_EQ(result, 1) << way.name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "device-id")) << "nothing of the profile is made meanwhile";
    // Another profile, and the servers and tools beside the game, open as before.
    profile.Reopen();
    EXPECT_EQ(Profile::InUseElsewhere(), "");
    Profile::Open("held");
    EXPECT_TRUE(Profile::IsOpen());

    holder.Kill();
    // An in-use file, as an earlier version of the game left in a profile, is left as it is.
    Profile::Open("held", Profile::Use::Alone);
    EXPECT_TRUE(std::filesystem::exists(folder / "in-use"));
    // This process may open what it holds again.
    Profile::Open("held", Profile::Use::Alone);
    EXPECT_EQ(Profile::Name(), "held");
}

TEST(Profile, ANameCannotLeaveTheFolder) {
    const TempProfile profile;
    for (const std::string& name : {""s, "."s, ".."s, "../x"s, "/tmp/x"s, "a/b"s, "a\0b"s, std::string(65, 'a')}) {
        EXPECT_THROW(Profile::Open(name), std::invalid_argument) << name;
    }
    EXPECT_EQ(Profile::Name(), "test");
}

/// What becomes of a profile file: the bytes that are left in it, or a folder in its place, which cannot be read.
struct Damage {
    const char* name;
    std::function<void(const std::filesystem::path&)> apply;
};

const std::vector<Damage> kDamages = {
    {"empty", [](const auto& file) { ASSERT_TRUE(SaveFile(file, "")); }},
    {"garbage", [](const auto& file) { ASSERT_TRUE(SaveFile(file, "\x01\x7f}{ not a value")); }},
    {"cut in half",
     [](const auto& file) {
         const std::string bytes = ReadFile(file).value();
         ASSERT_TRUE(SaveFile(file, bytes.substr(0, bytes.size() / 2)));
     }},
    {"unreadable",
     [](const auto& file) {
         std::filesystem::remove(file);
         std::filesystem::create_directory(file);
     }},
};

TEST(Profile, ADamagedFileIsSetAsideAndItsLastGoodCopyRead) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        const TempProfile profile;
        const auto folder = Profile::DataFolder();
        const std::string id = Profile::DeviceId();
        Preferences::SetText("UserID", "the account");
        Preferences::Save();
        Preferences::SetInt("later", 2);
        profile.Reopen();

        damage.apply(folder / "preferences");
        damage.apply(folder / "device-id");
        const LogCapture log;
        profile.Reopen();

        EXPECT_EQ(Preferences::GetText("UserID"), "the account");
        EXPECT_EQ(Profile::DeviceId(), id);
        EXPECT_FALSE(Preferences::WereLost());
        EXPECT_FALSE(Profile::LostItsDeviceId());
        EXPECT_TRUE(exists(folder / "preferences.damaged") && exists(folder / "device-id.damaged"));
        EXPECT_TRUE(log.Contains("set aside"));

        // The next save is whole again, and a damage after it still finds a copy.
        Preferences::SetInt("again", 3);
        profile.Reopen();
        damage.apply(folder / "preferences");
        profile.Reopen();
        EXPECT_EQ(Preferences::GetText("UserID"), "the account");
        EXPECT_EQ(Preferences::GetInt("again"), 0) << "the copy is the one before the last save";
        EXPECT_TRUE(exists(folder / "preferences.damaged.2")) << "nothing set aside is written over";
    }
}

// A named pipe in a file's place waits for a writer when it is opened to read. Each file of the profile that is read by
// its name is set aside as a damaged one is, or written anew, and nothing waits on it; where the profile keeps a last
// good copy, that copy stands in. Each read runs in a child, so that one that waits fails rather than hangs.
TEST(Profile, AFileThatIsANamedPipeIsSetAsideOrWrittenAnewAndNeverWaitedOn) {
    namespace fs = std::filesystem;
    struct Case {
        const char* pipe;
        /// Removed first, so that the pipe is what is read.
        const char* removed;
        /// Reads as the program does, and answers whether what it found is right.
        std::function<bool(const TempProfile& profile, const std::string& id)> read;
        /// Where the pipe is afterwards; nowhere once a new file has been written over it.
        std::string_view pipeAfter;
    };
    const std::string pending = R"([{"transactionId": "DT1.a", "productId": "g0001"}])";
    const std::vector<Case> cases = {
        {"device-id", "",
         [](const auto& profile, const auto& id) {
             profile.Reopen();
             return Profile::DeviceId() == id && !Profile::LostItsDeviceId();
         },
         "device-id.damaged"},
        {"device-id.last", "device-id",
         [](const auto& profile, const auto& id) {
             profile.Reopen();
             return Profile::DeviceId() != id && Profile::LostItsDeviceId();
         },
         "device-id.last.damaged"},
        {"preferences", "",
         [](const auto& profile, const auto&) {
             profile.Reopen();
             return Preferences::GetText("UserID") == "the account" && !Preferences::WereLost();
         },
         "preferences.damaged"},
        {"preferences.last", "preferences",
         [](const auto& profile, const auto&) {
             profile.Reopen();
             return Preferences::WereLost();
         },
         "preferences.last.damaged"},
        // What another game that finds the profile in use reads of it: the file is left as it is.
        {"preferences", "",
         [](const auto&, const auto&) { return !Preferences::Peek(Profile::PreferencesFileOf("test"), "UserID"); },
         "preferences"},
        {"store-pending.json", "",
         [](const auto&, const auto&) {
             const std::vector<Store::Purchase> purchases = Store::PendingPurchases();
             return purchases.size() == 1 && purchases[0].transactionId == "DT1.a";
         },
         "store-pending.json.damaged"},
        {"analytics.log", "",
         [](const auto&, const auto&) {
             Analytics::LogEvent("second");
             const std::string lines = ReadFile(Analytics::File()).value_or("");
             return lines.find("first") != std::string::npos && lines.find("second") != std::string::npos;
         },
         "analytics.log.damaged"},
        {"shared.log", "",
         [](const auto&, const auto&) {
             ShareSheet::Share("shared");
             return ReadFile(ShareSheet::File()) == "shared\n";
         },
         ""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(Format("{0}, then {1}", each.pipe, each.pipeAfter.empty() ? "nowhere" : each.pipeAfter));
        const TempProfile profile;
        const fs::path folder = Profile::DataFolder();
        const std::string id = Profile::DeviceId();
        Preferences::SetText("UserID", "the account");
        Preferences::Save();
        Preferences::SetInt("later", 2);
        profile.Reopen();
        // Twice, so that each has a last good copy.
        for (int save = 0; save < 2; ++save) {
            ASSERT_TRUE(SaveKeptFile(folder / "store-pending.json", pending));
            Analytics::LogEvent("first");
        }

        if (*each.removed) ASSERT_TRUE(fs::remove(folder / each.removed));
        PutNamedPipe(folder / each.pipe);
        const PausedChild reader([&] { return each.read(profile, id); }, std::chrono::seconds(10));
        EXPECT_TRUE(reader.Succeeded()) << "waited on the pipe, or read the wrong thing";
        if (!each.pipeAfter.empty()) EXPECT_TRUE(fs::is_fifo(folder / each.pipeAfter));
        if (each.pipeAfter != each.pipe) EXPECT_FALSE(fs::is_fifo(folder / each.pipe));
    }
}

TEST(Profile, FilesWithNoWholeCopyLeftAreReportedAsLost) {
    const TempProfile profile;
    const auto folder = Profile::DataFolder();
    const std::string id = Profile::DeviceId();
    Preferences::SetInt("key", 1);
    profile.Reopen();
    Preferences::SetInt("key", 2);
    profile.Reopen();
    EXPECT_FALSE(Preferences::WereLost());

    for (const char* name : {"preferences", "preferences.last", "device-id", "device-id.last"}) {
        ASSERT_TRUE(SaveFile(folder / name, "junk"));
    }
    const LogCapture log;
    profile.Reopen();

    EXPECT_TRUE(Preferences::WereLost());
    EXPECT_TRUE(Profile::LostItsDeviceId());
    EXPECT_NE(Profile::DeviceId(), id);
    EXPECT_EQ(Preferences::GetInt("key"), 0);
    EXPECT_EQ(ReadFile(folder / "preferences.damaged"), "junk");
    EXPECT_TRUE(log.Contains("was lost"));

    // A start that ends before the player is told, at the logo or without a connection, keeps both losses.
    profile.Reopen();
    EXPECT_TRUE(Preferences::WereLost());
    EXPECT_TRUE(Profile::LostItsDeviceId());

    // Once the player has been told, the new files stand.
    Profile::ForgetLosses();
    Preferences::SetInt("key", 3);
    profile.Reopen();
    EXPECT_FALSE(Preferences::WereLost());
    EXPECT_FALSE(Profile::LostItsDeviceId());
    EXPECT_EQ(Preferences::GetInt("key"), 3);
}

// Removed, not damaged. The device id is made before any preference is saved, so preferences that are kept show that
// it was there; a new device id alone shows nothing, as another program may have made it, or a start ended before it
// saved a preference. Once an account has signed in on the device, either pair that goes missing is lost, and so are
// the preferences beside a device id that came before the profile noted sign-ins.
TEST(Profile, FilesMissingWithTheirLastCopyAreLostWhereTheProfileShowsThatTheyWereThere) {
    struct Case {
        const char* name;
        const char* pair;
        bool signsIn;
        bool savesPreferences;
        bool isLost;
        bool isUnmarked = false;
    };
    for (const Case& each : {Case{"preferences after a sign-in", "preferences", true, true, true},
                             Case{"device id after a sign-in", "device-id", true, true, true},
                             Case{"preferences before any sign-in", "preferences", false, true, false},
                             Case{"no preferences yet beside a new device id", "preferences", false, false, false},
                             Case{"preferences beside an unmarked device id", "preferences", false, true, true, true},
                             Case{"device id beside preferences", "device-id", false, true, true},
                             Case{"device id alone", "device-id", false, false, false}}) {
        SCOPED_TRACE(each.name);
        const TempProfile profile;
        const auto folder = Profile::DataFolder();
        const std::string id = Profile::DeviceId();
        if (each.savesPreferences) Preferences::SetText("UserID", "the account");
        if (each.signsIn) Profile::NoteSignIn();
        if (each.isUnmarked) ASSERT_TRUE(std::filesystem::remove(folder / "yet-to-sign-in"));
        profile.Reopen();
        if (each.savesPreferences) Preferences::SetInt("later", 2);
        profile.Reopen();

        const bool isDeviceId = each.pair == "device-id"s;
        for (const std::string& name : {std::string(each.pair), each.pair + ".last"s}) {
            if (isDeviceId || each.savesPreferences) ASSERT_TRUE(std::filesystem::remove(folder / name)) << name;
        }
        const LogCapture log;
        profile.Reopen();
        EXPECT_EQ(Preferences::WereLost(), !isDeviceId && each.isLost);
        EXPECT_EQ(Profile::LostItsDeviceId(), isDeviceId && each.isLost);
        EXPECT_EQ(Preferences::Has("UserID"), isDeviceId && each.savesPreferences);
        EXPECT_EQ(Profile::DeviceId() == id, !isDeviceId);
        EXPECT_EQ(log.Contains("is missing, and so is its last copy"), each.isLost);
        EXPECT_THAT(log.Problems(), testing::IsEmpty()) << "nothing was damaged";

        // Until the player has been told, as for damaged files.
        profile.Reopen();
        EXPECT_EQ(Preferences::WereLost() || Profile::LostItsDeviceId(), each.isLost);
        Profile::ForgetLosses();
        profile.Reopen();
        EXPECT_FALSE(Preferences::WereLost() || Profile::LostItsDeviceId());
    }
}

TEST(Profile, AFailedReadIsTriedAgainAndOneThatKeepsFailingFallsBackToTheLastCopy) {
    const TempProfile profile;
    Preferences::SetText("UserID", "first");
    Preferences::Save();
    Preferences::SetText("UserID", "second");
    profile.Reopen();
    const auto open = [](std::string_view fault) {
        Process reader(ProgramPath("profile-reader"), {Profile::ProfilesFolder().string(), "test"},
                       {{{"LD_PRELOAD", ProgramPath("read-faults.so").string()},
                         {"DUELGATE_READ_FAULT", std::string(fault)},
                         {"ASAN_OPTIONS", "verify_asan_link_order=0"}}});
        const auto line = reader.ReadLine();
        EXPECT_EQ(reader.Wait(), 0) << reader.Errors();
        return line.value_or("");
    };
    EXPECT_EQ(open("1:preferences"), "second") << "the disk failed once";
    EXPECT_EQ(open("1000:preferences"), "first") << "the disk keeps failing";
    EXPECT_EQ(open("1000:preferences.last"), "first") << "a new file was written from the copy";
}

TEST(Profile, OpeningItRemovesWhatSavesOfStoppedProgramsLeft) {
    const TempProfile profile;
    const auto folder = Profile::DataFolder();
    std::filesystem::create_directories(folder / "a_lib");
    const auto name = [](int process) { return Format(".saving-{0}-7", process); };
    // A process number that no process can have, one that has ended but is not yet reaped, this process's own, which
    // an earlier one had, and a running one.
    const Process ended("/bin/true");
    ASSERT_EQ(ended.Wait(), 0);
    const std::vector<std::filesystem::path> leftOver = {folder / name(std::numeric_limits<int>::max()),
                                                         folder / name(ended.Id()), folder / "a_lib" / name(getpid())};
    const std::vector<std::filesystem::path> kept = {folder / name(getppid()), folder / ".saving-",
                                                     folder / "x.saving-1-1"};
    for (const auto& file : leftOver) ASSERT_TRUE(SaveFile(file, "half"));
    for (const auto& file : kept) ASSERT_TRUE(SaveFile(file, "half"));

    profile.Reopen();
    for (const auto& file : leftOver) EXPECT_FALSE(exists(file)) << file;
    for (const auto& file : kept) EXPECT_TRUE(exists(file)) << file;
    EXPECT_TRUE(exists(folder / "device-id") && exists(folder / "device-id.last"));
}

TEST(Preferences, SaveWritesOnlyAfterAChange) {
    const TempProfile profile;
    const auto file = Profile::DataFolder() / "preferences";
    Preferences::SetInt("key", 1);
    Preferences::Save();
    ASSERT_TRUE(std::filesystem::remove(file));

    Preferences::SetInt("key", 1);
    Preferences::Delete("missing");
    Preferences::Save();
    EXPECT_FALSE(exists(file));
}

// What another program that finds the profile in use may read of its preferences: the file is left as it is, damaged
// or not, as are the preferences that this program has open.
TEST(Preferences, APeekReadsAFileAndChangesNothing) {
    const TempProfile profile;
    const auto file = Profile::PreferencesFileOf("test");
    EXPECT_EQ(Preferences::Peek(file, "key"), std::nullopt) << "no file yet";
    Preferences::SetInt("key", 7);
    Preferences::Save();
    EXPECT_EQ(Preferences::Peek(file, "key"), "7");
    EXPECT_EQ(Preferences::Peek(file, "missing"), std::nullopt);

    ASSERT_TRUE(SaveFile(file, "damaged"));
    const LogCapture log;
    EXPECT_EQ(Preferences::Peek(file, "key"), std::nullopt);
    EXPECT_EQ(ReadFile(file), "damaged");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".damaged"));
    EXPECT_THAT(log.Problems(), testing::IsEmpty());
    EXPECT_EQ(Preferences::GetInt("key"), 7);
}

TEST(Preferences, AFailedSaveIsNeitherRepeatedEachFrameNorForgotten) {
    const TempProfile profile;
    const auto file = Profile::DataFolder() / "preferences";
    create_directory(file);
    const LogCapture log;

    Preferences::SetInt("key", 1);
    for (int frame = 0; frame < 100; ++frame) Preferences::Save();
    EXPECT_THAT(log.Problems().size(), testing::AllOf(testing::Ge(1u), testing::Lt(10u)));

    std::filesystem::remove(file);
    profile.Reopen();
    EXPECT_EQ(Preferences::GetInt("key"), 1);
}

}  // namespace
}  // namespace duelgate::test
