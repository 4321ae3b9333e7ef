#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/http/BackgroundResult.h"

namespace duelgate {

/// Measures one round trip to an IP address in the background. Poll it; it may be dropped at any time.
///
/// It sends an ICMP echo where the system lets this user do so. Elsewhere it times a TCP handshake with the https port,
/// which takes one round trip whether the host accepts or refuses.
class PingProbe {
public:
    static constexpr int kNoAnswer = -1;

    explicit PingProbe(std::string address, std::chrono::milliseconds timeout = std::chrono::seconds(4));

    bool IsDone() const { return roundTripMs.IsDone(); }
    /// `kNoAnswer` until it is done, and if none came.
    int TimeMs() const { return roundTripMs.Value().value_or(kNoAnswer); }

private:
    BackgroundResult<std::optional<int>> roundTripMs;
};

}  // namespace duelgate
