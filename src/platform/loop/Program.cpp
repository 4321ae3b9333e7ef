#include "platform/loop/Program.h"

#include <chrono>
#include <cmath>
#include <iostream>
#include <optional>

#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "platform/text/Format.h"
#include "platform/text/Parse.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

/// A clock sped up past this runs years in a day of tests, and a date that leaves the calendar stands still.
constexpr double kFastestClock = 1000;
constexpr double kSlowestClock = 0.001;
/// The origin lies within the dates that every program can count: from 1970 to the year 9000.
constexpr int64_t kLatestOrigin = 221'845'392'000'000;
/// How long a program runs at the clock's speed, for the dates that it shows to stay before the year 9000: a sped-up
/// clock runs a test, a developer's evening or a season's trial, never a year. A clock that reached the calendar's end
/// would stand still there, and the backend's seasons after it would have no length.
constexpr double kLongestRunSeconds = 365.0 * 24 * 60 * 60;

int64_t UtcSystemMilliseconds() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
}

struct ClockSettings {
    double speed;
    std::optional<DateTime> origin;
};

ClockSettings ReadClockSettings() {
    Settings::GetFloat("clock.speed", 1, kSlowestClock, kFastestClock);
    const double speed = Settings::Find("clock.speed") ? Settings::At("clock.speed").AsDouble() : 1;
    const DataNode* origin = Settings::Find("clock.origin");
    if (!origin) return {speed, std::nullopt};
    const auto milliseconds = origin->IsScalar() ? TryParse<int64_t>(origin->AsText()) : std::nullopt;
    if (!milliseconds || *milliseconds < 0 || *milliseconds > kLatestOrigin) {
        origin->Fail(
            Format("expected the setting \"clock.origin\" to be milliseconds since 1970 from 0 to {0}, "
                   "found {1}",
                   kLatestOrigin, origin->ToText()));
    }
    // The clock shows the origin plus the time since it, sped up (see `Clock::UtcNow`).
    const double since = static_cast<double>(UtcSystemMilliseconds() - *milliseconds) / 1000;
    const double latest = static_cast<double>(kLatestOrigin - *milliseconds) / 1000;
    if (speed != 1 && (since + kLongestRunSeconds) * speed > latest) {
        const double fastest = std::floor(latest / (since + kLongestRunSeconds) * 1000) / 1000;
        Settings::At("clock.speed")
            .Fail(Format("expected the setting \"clock.speed\" to be a number from {0} to {1} with \"clock.origin\" "
                         "at {2}, so that a year of running stays before the year 9000, found {3}",
                         kSlowestClock, fastest, *milliseconds, Settings::At("clock.speed").ToText()));
    }
    return {speed, DateTime::FromUnixMilliseconds(*milliseconds)};
}

const SettingKeys kKeys({"clock", "content", "profiles"},
                        {"clock.speed", "clock.origin", "content.pack", "profiles.folder"},
                        [] { ReadClockSettings(); });

}  // namespace

int RunProgram(int argc, const char* const* argv, const std::function<int(const CommandLine&)>& program,
               CommandLine::Names flags) {
    try {
        const CommandLine commandLine(argc, argv, flags);
        Settings::Apply(commandLine);
        Settings::CheckAtStart();
        return program(commandLine);
    } catch (const std::exception& error) {
        std::cerr << std::filesystem::path(argv[0]).filename().string() << ": " << error.what() << '\n';
        return dynamic_cast<const UsageError*>(&error) ? 2 : 1;
    }
}

void ApplyClockSettings() {
    const ClockSettings clock = ReadClockSettings();
    Clock::FollowSystem(clock.speed, clock.origin.value_or(DateTime()));
}

std::filesystem::path ConfiguredPackFolder() {
    return InstallFolder() / Settings::GetText("content.pack");
}

}  // namespace duelgate
