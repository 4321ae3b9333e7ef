/*
 * Answers whether a player belongs to a matched session, renders the session as text for a log and
 * binds its fields to their JSON names.
 */
#include "game/match/net/MatchingInfo.h"

#include <algorithm>

#include "platform/text/Json.h"

namespace duelgate {

// Compares whole ids exactly and only reports presence; an empty list gives false.
bool MatchingInfo::TryGetPlayerId(const std::string& playerId) const {
    return std::ranges::find(matchedPlayerIds, playerId) != matchedPlayerIds.end();
}

// Gives one line per field and per player, without a newline at the end. The game session id is
// left out.
std::string MatchingInfo::GetLog() const {
    std::string log = "#### MatchingInfo Log ####\n";
    log += Format("# MatchType : {0}\n", matchType);
    log += Format("# TicketId : {0}\n", matchTicketId);
    log += Format("# ServerIp : {0}\n", serverIp);
    log += Format("# ServerPort : {0}\n", serverPort);
    log += Format("# CreationDate : {0}\n", creationDate);
    for (const std::string& playerId : matchedPlayerIds) log += Format("## MatchedPlayerId : {0}\n", playerId);
    log += "#########################";
    return log;
}

void MatchingInfo::Map(JsonFields& fields) {
    fields("matchType", matchType);
    fields("matchTicketId", matchTicketId);
    fields("gameSessionId", gameSessionId);
    fields("serverIp", serverIp);
    fields("serverPort", serverPort);
    fields("creationDate", creationDate);
    fields("matchedPlayerIds", matchedPlayerIds);
}

}  // namespace duelgate
