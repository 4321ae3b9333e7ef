/*
 * Starts the programs of a test with shared settings, and stops and checks them when the journey
 * ends. The constructor fills the settings, Start puts them before each program's own arguments,
 * and StartClient goes through Start. The destructor passes each program to Finish, which saves
 * its log and fails the test on an unexpected exit code or logged problem.
 */
#include "journeys/Journey.h"

#include <algorithm>
#include <csignal>

#include <gtest/gtest.h>

#include "platform/collections/Lists.h"
#include "platform/text/Text.h"
#include "platform/time/Clock.h"
#include "support/Folders.h"
#include "support/FreePort.h"

namespace duelgate::test {

namespace {

// Outside a running test gtest has no current test info, hence the fallback; within TEST(journey,
// friends) an empty name gives "friends".
std::string ShotFolderName(std::string_view name) {
    if (!name.empty()) return std::string(name);
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    return test ? test->name() : "journey";
}

}  // namespace

Journey::Journey(double clockSpeed, std::string_view name)
    : shotFolder(SourceFolder() / "build/shots" / ShotFolderName(name)) {
    // Emptied first, so a second journey in one test needs its own name, or it deletes what the
    // first has saved.
    std::filesystem::remove_all(shotFolder);
    std::filesystem::create_directories(shotFolder);
    Set("clock.speed", ToText(clockSpeed));
    // Read once here, so that programs started at different moments are given the same origin.
    Set("clock.origin", ToText(Clock::UtcNow().ToUnixMilliseconds()));
    Set("content.pack", TestPackFolder().string());
    Set("profiles.folder", (folder / "profiles").string());
    // A port where nothing listens, so that no journey reaches a backend that it did not start, such as that of ./play.
    Set("backend.port", ToText(FreePort()));
}

Journey::~Journey() {
    // The last first, so that no client sees its server go.
    for (int index = Lists::Count(programs) - 1; index >= 0; --index) Finish(programs[index], index + 1);
}

void Journey::Set(std::string_view key, std::string_view value) {
    Lists::Append(settingArguments, {"--set", Format("{0}={1}", key, value)});
}

// The returned reference stays good as more programs start, since each Process sits on the heap
// behind a unique_ptr.
Process& Journey::Start(std::string_view program, std::vector<std::string> arguments, const Process::Options& options) {
    arguments.insert(arguments.begin(), settingArguments.begin(), settingArguments.end());
    return *programs
                .emplace_back(std::string(program), std::make_unique<Process>(ProgramPath(program), arguments, options))
                .process;
}

Client Journey::StartClient(std::string_view profile, std::vector<std::string> arguments) {
    Lists::Append(arguments, {"--profile", std::string(profile)});
    return Client(Start(driverProgram, arguments), shotFolder);
}

void Journey::CopyProfile(std::string_view from, std::string_view to) const {
    const std::filesystem::path profiles = folder / "profiles";
    std::filesystem::copy(profiles / from, profiles / to, std::filesystem::copy_options::recursive);
}

void Journey::Finish(const Program& program, int number) const {
    if (program.process->IsRunning()) program.process->Signal(SIGTERM);
    const int exitCode = program.process->Wait().value_or(-1);
    const std::string log = program.process->Errors();
    const std::filesystem::path logFile = shotFolder / Format("{0}-{1}.log", number, program.name);
    EXPECT_TRUE(SaveFile(logFile, log));

    // A journey may kill a program, and may stop one before it is ready to hear of it.
    const auto expected = expectedExitCodes.find(program.process.get());
    // A code set for this process must match exactly, so even 0 fails then; otherwise 0, 137
    // (SIGKILL) and 143 (SIGTERM) pass.
    const bool endedWell = expected != expectedExitCodes.end()
                               ? exitCode == expected->second
                               : exitCode == 0 || exitCode == 128 + SIGKILL || exitCode == 128 + SIGTERM;
    EXPECT_TRUE(endedWell) << program.name << " ended with " << exitCode << "; see " << logFile;

    // Lines indented by four spaces join the entry above, as "[Error] a" followed by "    b"
    // becomes "[Error] a b", so an expected text may stand in any of them.
    for (const std::string& entry : Text::Split(Text::Replace(log, "\n    ", " "), '\n')) {
        if (!entry.starts_with("[Error] ") && !entry.starts_with("[Exception] ") && !entry.starts_with("[Assert] "))
            continue;
        const auto isInEntry = [&](const std::string& text) { return Text::Contains(entry, text); };
        EXPECT_TRUE(std::ranges::any_of(expectedProblems, isInEntry)) << program.name << " logged: " << entry;
    }
}

}  // namespace duelgate::test
