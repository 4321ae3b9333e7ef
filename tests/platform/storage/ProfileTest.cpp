#include <gmock/gmock.h>

#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Profile.h"
#include "support/LogCapture.h"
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

TEST(Profile, ANameCannotLeaveTheFolder) {
    const TempProfile profile;
    for (const std::string& name : {""s, "."s, ".."s, "../x"s, "/tmp/x"s, "a/b"s, "a\0b"s, std::string(65, 'a')}) {
        EXPECT_THROW(Profile::Open(name), std::invalid_argument) << name;
    }
    EXPECT_EQ(Profile::Name(), "test");
}

TEST(Profile, DamagedFilesAreReportedAndSetAside) {
    const TempProfile profile;
    const auto folder = Profile::DataFolder();
    ASSERT_TRUE(SaveFile(folder / "preferences", "junk") && SaveFile(folder / "device-id", "junk"));
    const LogCapture log;

    profile.Reopen();
    Preferences::SetInt("key", 1);
    profile.Reopen();

    EXPECT_EQ(log.Problems().size(), 2u);
    EXPECT_EQ(ReadFile(folder / "preferences.damaged"), "junk");
    EXPECT_NE(Profile::DeviceId(), "junk");
    EXPECT_EQ(Preferences::GetInt("key"), 1);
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
