#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "journeys/Client.h"
#include "support/Process.h"
#include "support/TempFolder.h"

namespace duelgate::test {

/// The real programs of one test, in a temporary folder and on one sped-up clock. When it ends, an error or exception
/// in any of their logs that was not expected fails the test, and so does a program that crashed.
class Journey {
public:
    /// Its shots go to a folder named after the running test, or after `name` where no test runs, as in a benchmark.
    explicit Journey(double clockSpeed = 4, std::string_view name = {});
    ~Journey();

    /// A setting for every program that is started from now on.
    void Set(std::string_view key, std::string_view value);

    /// Starts one of the game's programs with the journey's settings.
    Process& Start(std::string_view program, std::vector<std::string> arguments = {},
                   const Process::Options& options = {});

    /// Starts the driven client. The same profile is the same player's device again.
    Client StartClient(std::string_view profile = "player", std::vector<std::string> arguments = {});

    /// The program that `StartClient` starts, for a journey that has a driver of its own.
    std::string driverProgram = "duelgate-driver";

    /// Lets errors and exceptions with this text pass.
    void ExpectProblem(std::string text) { expectedProblems.push_back(std::move(text)); }

    /// The program is to end with this code, as one that refuses to start does, and not as a journey ends the others.
    void ExpectExitCode(const Process& program, int exitCode) { expectedExitCodes[&program] = exitCode; }

    const TempFolder& Folder() const { return folder; }

    /// Makes a profile the copy of another, as the same device with a second install of the game would be: a game
    /// holds its own profile, so that a second game of one device opens on a copy.
    void CopyProfile(std::string_view from, std::string_view to) const;

    /// build/shots/NAME: the screenshots, and in the end each program's log.
    const std::filesystem::path& ShotFolder() const { return shotFolder; }

private:
    struct Program {
        std::string name;
        std::unique_ptr<Process> process;
    };

    void Finish(const Program& program, int number) const;

    TempFolder folder;
    std::filesystem::path shotFolder;
    std::vector<std::string> settingArguments;
    std::vector<std::string> expectedProblems;
    std::map<const Process*, int> expectedExitCodes;
    std::vector<Program> programs;
};

}  // namespace duelgate::test
