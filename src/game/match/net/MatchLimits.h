#pragma once

#include <string>
#include <string_view>

namespace duelgate {

/// What one peer may make a match server do or hold, from the settings of `backend.yaml`. Each bound lies far above
/// what an honest client asks for; `backend.yaml` says why for each.
struct MatchLimits {
    /// The longest user id or player session id that a connect request may carry.
    int idBytes = 256;

    /// Connections at once from one address.
    int placesPerAddress = 4;

    /// New connections that one address may open in a minute.
    int connectionsPerMinute = 30;

    /// Connect requests that one address may send in a minute.
    int connectRequestsPerMinute = 30;

    /// Connect requests a second, from all addresses together, whose player session the server does not list. Those
    /// past it are dropped without an answer.
    int unlistedRequestsPerSecond = 50;

    /// Bytes of log that a match server writes before it writes one last line and stops.
    int logBytes = 64 << 20;

    /// Emoticon uses that the match record keeps of one side.
    int recordedEmoticons = 500;

    /// Seconds, on the clock that ignores the game's time scale, that a finished match waits for the backend to
    /// record its settlement before its server ends without showing a result.
    int settlementSeconds = 30;

    /// Reads them, and throws a `DataError` that names a setting outside its range; the match server's start calls
    /// it, so that a bad setting ends it at once.
    static void Read();

    /// The bounds last read; the defaults before.
    static const MatchLimits& Current();

    /// Outside text as a log line may carry it: at most `kLoggedBytes`, then how long it was.
    static constexpr size_t kLoggedBytes = 64;
    static std::string Logged(std::string_view text);
};

}  // namespace duelgate
