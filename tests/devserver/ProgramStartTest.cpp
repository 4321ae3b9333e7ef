// The programs as they are started, with a setting or an argument that is wrong: each refuses at once and says which
// key, what value and what range, rather than running in a way that nobody can reach.
#include <gmock/gmock.h>

#include "platform/text/Format.h"
#include "support/Folders.h"
#include "support/FreePort.h"
#include "support/Process.h"
#include "support/TempFolder.h"

namespace duelgate::test {
namespace {

using testing::HasSubstr;

/// A program that refuses its settings stops at once; one that does not would run until CTest gives up on it.
constexpr Limit kRefusedWithin = std::chrono::seconds(5);

struct Start {
    std::string_view program;
    std::vector<std::string> arguments;
    int exitCode;
    std::string error;
};

TEST(ProgramStart, ASettingOrPortOutOfRangeIsRefusedWithTheKeyTheValueAndTheRange) {
    const TempFolder folder;
    const std::string store = "devserver.database=" + (folder / "backend.sqlite").string();
    const std::string profiles = "profiles.folder=" + (folder / "profiles").string();
    const Start cases[] = {
        {"duelgate-devserver",
         {"--set", "backend.port=70000"},
         1,
         "\"backend.port\" to be a whole number from 1 to 65535, found \"70000\""},
        {"duelgate-devserver", {"--set", "backend.port=-1"}, 1, "found \"-1\""},
        {"duelgate-devserver",
         {"--set", "devserver.socialLinkRewardCash=-100"},
         1,
         "\"devserver.socialLinkRewardCash\" to be a whole number from 0 to 100000, found \"-100\""},
        {"duelgate-devserver",
         {"--set", "devserver.transferCodeSeconds=-5"},
         1,
         "\"devserver.transferCodeSeconds\" to be a whole number from 1 to 604800, found \"-5\""},
        {"duelgate-devserver",
         {"--set", "clock.speed=1e300"},
         1,
         "\"clock.speed\" to be a number from 0.001 to 1000, found \"1e300\""},
        // A clock that would show the calendar's end at once, where each start ended seasons of no length.
        {"duelgate-devserver",
         {"--set", "clock.speed=1000", "--set", "clock.origin=0"},
         1,
         "with \"clock.origin\" at 0, so that a year of running stays before the year 9000, found \"1000\""},
        {"duelgate", {"--set", "backend.port=seventy"}, 1, "\"backend.port\" to be a whole number from 1 to 65535"},
        {"duelgate", {"--set", "client.target=Live"}, 1, "\"client.target\" to be empty or one of LocalHost,"},
        {"duelgate",
         {"--set", "client.windowSize=[0, 960]"},
         1,
         "\"client.windowSize\" to be [width, height], each from 1 to 16384 pixels"},
        {"duelgate-match",
         {"-", "-", "70000", "1", "DEV", "default"},
         2,
         "PORT argument to be a whole number from 1 to 65535, found \"70000\""},
        {"duelgate-match", {"-", "-", "port", "1", "DEV", "default"}, 2, "found \"port\""},
    };
    for (const Start& start : cases) {
        std::vector<std::string> arguments = start.arguments;
        arguments.insert(arguments.end(), {"--set", store, "--set", profiles});
        const Process program(ProgramPath(start.program), arguments);
        EXPECT_EQ(program.Wait(kRefusedWithin), start.exitCode) << start.program << " " << start.arguments[1];
        EXPECT_THAT(program.Errors(), HasSubstr(start.error)) << start.program << " " << start.arguments[1];
    }
}

// The match server writes its logs into its working folder: a named pipe in the place of one, which a write would wait
// on, holds it no longer than a missing one does.
TEST(ProgramStart, AMatchServerWithANamedPipeForItsLogEndsAsOneWithout) {
    const TempFolder folder;
    std::filesystem::create_directories(folder / "logs1");
    PutNamedPipe(folder / "logs1/Thread.txt");
    const Process server(ProgramPath("duelgate-match"), {"-", "-", std::to_string(FreePort()), "1", "DEV", "default"},
                         {.workingFolder = folder.Path()});
    EXPECT_EQ(server.Wait(kRefusedWithin), 1);
    EXPECT_THAT(server.Errors(), HasSubstr("the match server could not start"));
}

size_t CountOf(const std::string& text, std::string_view part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Each program warns of the misspelt key of a section that it reads whole, and of nothing else in the shipped
// settings: not of another program's keys, nor of its own that it reads only later.
TEST(ProgramStart, AKeyThatNothingReadsIsWarnedOfByTheProgramThatReadsItsSection) {
    const TempFolder folder;
    const std::vector<std::string> misspelt = {"--set", "devserver.socialLinkRewardCsh=10",
                                               "--set", "backend.prot=7000",
                                               "--set", "client.windowSize=[800, 600]"};
    // Without its arguments each program stops right after its start.
    std::vector<std::string> backendStart = {"nothing", "--set",
                                             "devserver.database=" + (folder / "backend.sqlite").string(), "--set",
                                             "profiles.folder=" + (folder / "profiles").string()};
    backendStart.insert(backendStart.end(), misspelt.begin(), misspelt.end());
    const Process backend(ProgramPath("duelgate-devserver"), backendStart);
    EXPECT_EQ(backend.Wait(kRefusedWithin), 2) << backend.Errors();
    EXPECT_THAT(backend.Errors(), HasSubstr("The setting \"devserver.socialLinkRewardCsh\" "
                                            "(--set devserver.socialLinkRewardCsh) is read by nothing"));
    EXPECT_EQ(CountOf(backend.Errors(), "is read by nothing"), 1u) << backend.Errors();

    // The packer reads what the game does.
    const Process packer(ProgramPath("duelgate-content"), misspelt);
    EXPECT_EQ(packer.Wait(kRefusedWithin), 2);
    EXPECT_THAT(packer.Errors(), HasSubstr("The setting \"backend.prot\" (--set backend.prot) is read by nothing"));
    EXPECT_EQ(CountOf(packer.Errors(), "is read by nothing"), 1u) << packer.Errors();
}

}  // namespace
}  // namespace duelgate::test
