/*
 * Turns the backend's JSON answer about a computer opponent into a record, giving each absent key
 * a fallback.
 */
#include "game/match/net/PersonalAIMatchInfo.h"

#include "platform/text/Json.h"

namespace duelgate {

PersonalAIMatchInfo PersonalAIMatchInfo::Read(const Json& answer) {
    PersonalAIMatchInfo info;
    info.aiNickname = answer.GetOr("AINick", std::string());
    // Without "AIMainCard" this becomes empty, replacing the "C0002" that a fresh record starts
    // with.
    info.mainCardNo = answer.GetOr("AIMainCard", std::string());
    info.aiRankScore = answer.GetOr("AIRankScore", 0);
    info.aiDataGUID = answer.GetOr("AIDataGUID", std::string());
    info.placementID = answer.GetOr("PlacementID", std::string());
    info.creationDate = answer.GetOr("CreationDate", std::string());
    return info;
}

}  // namespace duelgate
