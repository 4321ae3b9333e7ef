/*
 * Reads the bounds from the settings into one per-run value that the rest of the program consults
 * through Current. The defaults are the member initialisers of MatchLimits, so a changed default
 * needs an edit only there.
 */
#include "game/match/net/MatchLimits.h"

#include "platform/loop/PerRun.h"
#include "platform/storage/Settings.h"
#include "platform/text/Format.h"

namespace duelgate {
namespace {

PerRun<MatchLimits> current;

// 2^30, half of what would overflow a 32-bit int.
constexpr int kMost = 1 << 30;

MatchLimits FromSettings() {
    const MatchLimits defaults;
    MatchLimits read;
    read.idBytes = Settings::GetInt("backend.matchIdBytes", defaults.idBytes, 1, kMost);
    read.placesPerAddress = Settings::GetInt("backend.matchPlacesPerAddress", defaults.placesPerAddress, 1, kMost);
    read.connectionsPerMinute =
        Settings::GetInt("backend.matchConnectionsPerMinute", defaults.connectionsPerMinute, 1, kMost);
    read.connectRequestsPerMinute =
        Settings::GetInt("backend.matchConnectRequestsPerMinute", defaults.connectRequestsPerMinute, 1, kMost);
    read.unlistedRequestsPerSecond =
        Settings::GetInt("backend.matchUnlistedRequestsPerSecond", defaults.unlistedRequestsPerSecond, 1, kMost);
    read.logBytes = Settings::GetInt("backend.matchLogBytes", defaults.logBytes, 1, kMost);
    read.recordedEmoticons = Settings::GetInt("backend.matchRecordedEmoticons", defaults.recordedEmoticons, 1, kMost);
    // The only bound with a ceiling of its own: an hour at most.
    read.settlementSeconds = Settings::GetInt("backend.matchSettlementSeconds", defaults.settlementSeconds, 1, 3600);
    return read;
}

// Every program that plays or serves a match checks them at its start.
const SettingKeys kKeys({},
                        {"backend.matchIdBytes", "backend.matchPlacesPerAddress", "backend.matchConnectionsPerMinute",
                         "backend.matchConnectRequestsPerMinute", "backend.matchUnlistedRequestsPerSecond",
                         "backend.matchLogBytes", "backend.matchRecordedEmoticons", "backend.matchSettlementSeconds"},
                        [] { FromSettings(); });

}  // namespace

// The new set is complete before it is assigned, so a setting that throws leaves the former bounds
// in force.
void MatchLimits::Read() {
    *current = FromSettings();
}

const MatchLimits& MatchLimits::Current() {
    return *current;
}

// Counts bytes, not characters. If a three-byte UTF-8 character fills bytes 63 to 65 of a 70-byte
// text, the cut steps back from 64 to 63, and the result is 63 bytes followed by "... (70 bytes)".
std::string MatchLimits::Logged(std::string_view text) {
    if (text.size() <= kLoggedBytes) return std::string(text);
    // Cut before a character that the cut would split.
    size_t end = kLoggedBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return Format("{0}... ({1} bytes)", text.substr(0, end), text.size());
}

}  // namespace duelgate
