#include "platform/loop/Program.h"

#include <iostream>

#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "platform/time/Clock.h"

namespace duelgate {

int RunProgram(int argc, const char* const* argv, const std::function<int(const CommandLine&)>& program,
               CommandLine::Names flags) {
    try {
        const CommandLine commandLine(argc, argv, flags);
        Settings::Apply(commandLine);
        return program(commandLine);
    } catch (const std::exception& error) {
        std::cerr << std::filesystem::path(argv[0]).filename().string() << ": " << error.what() << '\n';
        return dynamic_cast<const UsageError*>(&error) ? 2 : 1;
    }
}

void ApplyClockSettings() {
    const DataNode& speed = Settings::At("clock.speed");
    if (!(speed.AsDouble() > 0)) speed.Expected("a speed above 0");
    const DataNode* origin = Settings::Find("clock.origin");
    Clock::FollowSystem(speed.AsDouble(), origin ? DateTime::FromUnixMilliseconds(origin->AsInt64()) : DateTime());
}

std::filesystem::path ConfiguredPackFolder() {
    return InstallFolder() / Settings::GetText("content.pack");
}

}  // namespace duelgate
