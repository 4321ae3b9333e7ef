#pragma once

#include <string>
#include <vector>

#include "platform/http/BackgroundResult.h"

namespace duelgate {

/// Resolves a host name in the background. Poll it; it may be dropped at any time.
class HostLookup {
public:
    explicit HostLookup(std::string hostName);

    bool IsDone() const { return answer.IsDone(); }
    /// As text, those of IPv4 first. Empty until it is done, and if it failed.
    std::vector<std::string> Addresses() const { return answer.Value().addresses; }
    /// Why it failed; otherwise empty.
    std::string Error() const { return answer.Value().error; }

private:
    struct Answer {
        std::vector<std::string> addresses;
        std::string error;
    };

    static Answer Resolve(const std::string& hostName);

    BackgroundResult<Answer> answer;
};

}  // namespace duelgate
