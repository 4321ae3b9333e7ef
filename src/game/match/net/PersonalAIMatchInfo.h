#pragma once

#include <string>

namespace duelgate {

class Json;

/// The opponent that the backend chose for a match against the computer: what the player is shown of it, the
/// recorded play it replays and the placement of its match. Kept in the signed-in user's data under
/// "PersonalAIMatchInfo".
struct PersonalAIMatchInfo {
    std::string aiNickname;
    std::string mainCardNo = "C0002";
    std::string aiDataGUID;
    int aiRankScore = 0;
    std::string placementID;
    std::string creationDate;

    /// As the backend's answer names it; a missing value is empty, or 0.
    static PersonalAIMatchInfo Read(const Json& answer);
};

}  // namespace duelgate
