#pragma once

#include <string>

namespace duelgate {

/// How far away one region of the hosting fleet is.
struct LatencyInfo {
    std::string regionName;
    std::string regionDnsName;

    /// The last round trip; the probe keeps it from 1 to 1000.
    int latencyMs = 0;
};

}  // namespace duelgate
