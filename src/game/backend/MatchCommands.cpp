// The commands about a player's match that the client sends: the matched session kept for a rejoin, the match
// against the computer and its opponent, and what a match server reads of its players.
#include "game/backend/BackendCommand.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/net/MatchingInfo.h"
#include "game/match/net/PersonalAIMatchInfo.h"
#include "game/ui/framework/UIManagerBase.h"
#include "game/ui/framework/UIManager_ForwardCanvas.h"

namespace duelgate {
namespace {

// No onReply is set, so the answer is left to the callback that Gamelift_CheckGameSessionActive
// passes along.
const BackendCommand kCheckGameSessionActive{
    .path = "Gamelift/CheckGameSessionActive", .keys = {"ID"}, .counting = ECounting::AsCallerSays};

// The seven keys stand in the same order as the values in Ingame_InsertMatchingInfo. Adding or
// moving a key here means changing that list as well.
const BackendCommand kInsertMatchingInfo{
    .path = "Ingame/InsertMatchingInfo",
    .keys = {"ID", "matchType", "matchTicketId", "gameSessionId", "serverIp", "serverPort", "playerIds"},
    .counting = ECounting::AsCallerSays,
    .notesEveryReply = true,
    .onReply = OnlyNote};

void OnMatchingInfo(NodeJSRestfulManager&, const BackendReply& reply) {
    // Having no kept match is an ordinary answer. It is noted and nothing is added, so dataDic
    // stays without the entry that Ingame_GetMatchingInfo removed before asking.
    if (reply.Is("ERR_NO_DATA")) return reply.Note();
    const std::optional<MatchingInfo> info = reply.Read<MatchingInfo>();
    if (!info) return;
    Log::Info(
        "Ingame/GetMatchingInfo MatchType({0}), TicketId({1}) GSID({2}) ServerIp({3}), ServerPort({4}), "
        "CreationDate({5})",
        info->matchType, info->matchTicketId, info->gameSessionId, info->serverIp, info->serverPort,
        info->creationDate);
    for (const std::string& id : info->matchedPlayerIds) Log::Info("Playerids : {0}", id);
    // This entry is the handler's only result: code that wants the kept match finds it in dataDic
    // under this key.
    UserInfo::Instance().dataDic.Add("MatchingInfo", *info);
}

const BackendCommand kGetMatchingInfo{
    .path = "Ingame/GetMatchingInfo", .keys = {"ID"}, .counting = ECounting::AsCallerSays, .onReply = OnMatchingInfo};

const BackendCommand kRemoveMatchingInfo{.path = "Ingame/RemoveMatchingInfo",
                                         .keys = {"ID"},
                                         .counting = ECounting::AsCallerSays,
                                         .notesEveryReply = true,
                                         .onReply = OnlyNote};

const BackendCommand kRemoveCurMatchingAIInfo{.path = "Ingame/RemoveCurMatchingAIInfo",
                                              .keys = {"ID"},
                                              .counting = ECounting::AsCallerSays,
                                              .notesEveryReply = true,
                                              .onReply = OnlyNote};

/// Every failure word, the generic ones included, becomes the status that the matchmaking client waits for.
void OnPersonalAIMatch(NodeJSRestfulManager&, const BackendReply& reply) {
    // Stays empty unless a failure word matches, and that emptiness is what later separates a
    // failure from a real answer.
    std::string status;
    // These seven words share one status, so the difference between them survives only in the log.
    // The two card problems below keep statuses of their own: ERR_LACK_CARD, for example, is
    // stored as FAILED_LACK_CARD.
    if (reply.IsAnyOf({"ERR_DB", "ERR_NO_RESPONSE", "ERR_INVALID_TOKEN", "ERR_NO_DATA", "ERR_FAILED_PLACEMENT",
                       "ERR_CANNOT_MATCHING", "ERR_HIGH_SCORE"})) {
        status = "FAILED";
    } else if (reply.Is("ERR_LACK_CARD")) {
        status = "FAILED_LACK_CARD";
    } else if (reply.Is("ERR_UNAVAILABLE_CARD_IN_DECK")) {
        status = "FAILED_UNAVAILABLE_CARD_IN_DECK";
    }
    UserInfo& user = UserInfo::Instance();
    // The failure path must return here, because the text is a bare error word and not the
    // document that is parsed below.
    if (!status.empty()) {
        Log::Info("Gamelift/RequestPersonalAIMatch Response : {0}", reply.text);
        user.dataDic.Add("PersonalAIMatchingStatus", status);
        return;
    }
    const std::optional<Json> answer = reply.Document();
    // An answer that gives no document adds neither a status nor match info to dataDic.
    if (!answer) return;
    const PersonalAIMatchInfo info = PersonalAIMatchInfo::Read(*answer);
    Log::Info(
        "Ingame/RequestPersonalAIMatch AINick({0}), AIMainCard({1}), AIRankScore({2}), AIDataGUID({3}), "
        "PlacementID({4}), CreationDate({5}) ",
        info.aiNickname, info.mainCardNo, info.aiRankScore, info.aiDataGUID, info.placementID, info.creationDate);
    // Success and failure use different keys: a found opponent appears under PersonalAIMatchInfo,
    // a failure under PersonalAIMatchingStatus.
    user.dataDic.Add("PersonalAIMatchInfo", info);
}

// endsOn is None because OnPersonalAIMatch has to see the generic error words itself in order to
// turn them into a status.
const BackendCommand kRequestPersonalAIMatch{
    .path = "Gamelift/RequestPersonalAIMatch",
    .keys = {"ID", "GameSessionQueueName", "GameSessionName", "PlayerLatencies"},
    .counting = ECounting::AsCallerSays,
    .endsOn = EEndWords::None,
    .onReply = OnPersonalAIMatch};

// Leaves counting at its default instead of AsCallerSays, in line with
// Ingame_GetCurMatchingAIInfo, which does not use its caller's flag.
const BackendCommand kGetCurMatchingAIInfo{.path = "Ingame/RequestGetCurMatchingAIInfo", .keys = {"ID"}};
const BackendCommand kDescribeGameSessionPlacement{
    .path = "Gamelift/DescribeGameSessionPlacement", .keys = {"PlacementId"}, .counting = ECounting::AsCallerSays};
const BackendCommand kGetInGamePlayerDataSingle{
    .path = "Ingame/GetInGamePlayerData_Single", .keys = {"ID"}, .counting = ECounting::AsCallerSays};
const BackendCommand kGetAIData{.path = "Ingame/GetAIData", .keys = {"AIKey"}, .counting = ECounting::AsCallerSays};
const BackendCommand kGetAIDataPerRank{
    .path = "Ingame/GetAIDataPerRank", .keys = {"ID"}, .counting = ECounting::AsCallerSays};
const BackendCommand kGetAIDataByGUID{.path = "Ingame/GetAIDataByGUID", .keys = {"AIDataGUID"}};

/// The computer match's queue and session names, by the backend that the hub talks to.
std::pair<std::string, std::string> PersonalAIMatchNames() {
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    // Without a hub the development server is assumed, so the function always has a target to
    // choose by.
    const EConnectTargetServer target = hub ? hub->connectTargetServer : EConnectTargetServer::DevServer;
    switch (target) {
        case EConnectTargetServer::LocalHost:
        case EConnectTargetServer::DevServer: return {"DEVQueueDefault", "DEVPersonalAIMatch"};
        case EConnectTargetServer::QAServer:
        // Both QA targets share one pair of names, while the two REAL servers each have their own.
        // QUIBRENNA_QAServer, for instance, gives QAQueueDefault and QAPersonalAIMatch.
        case EConnectTargetServer::QUIBRENNA_QAServer: return {"QAQueueDefault", "QAPersonalAIMatch"};
        case EConnectTargetServer::QUIBRENNA_REALServer_A: return {"REALAQueueDefault", "REALAPersonalAIMatch"};
        case EConnectTargetServer::QUIBRENNA_REALServer_B: return {"REALBQueueDefault", "REALBPersonalAIMatch"};
        // A target not listed above leaves the switch, is logged as an error and falls back to the
        // development names. A new server therefore needs its own case here, or its players would
        // ask for the development queue.
        default: break;
    }
    Log::Error("{0} : EConnectTargetServer({1}) is not implemented.(Default is DEVQueueDefault)",
               "NodeJSRestfulManager", target);
    return {"DEVQueueDefault", "DEVPersonalAIMatch"};
}

}  // namespace

void NodeJSRestfulManager::Gamelift_CheckGameSessionActive(const std::string& ID, TextCallback callback, bool isCount) {
    Send(kCheckGameSessionActive, {ID}, isCount, std::move(callback));
}

void NodeJSRestfulManager::Ingame_InsertMatchingInfo(const std::string& ID, const MatchingInfo& info, bool isCount) {
    // matchType goes out as its number, so renumbering that enum would change what is sent. The
    // player ids are written as JSON text, which makes the whole list a single value for the
    // playerIds key.
    Send(kInsertMatchingInfo,
         {ID, static_cast<int>(info.matchType), info.matchTicketId, info.gameSessionId, info.serverIp, info.serverPort,
          Json(info.matchedPlayerIds).Write()},
         isCount);
}

void NodeJSRestfulManager::Ingame_GetMatchingInfo(const std::string& ID, bool isCount) {
    // The old entry is removed before the request goes out. Otherwise a match kept from an earlier
    // query would still be there after an ERR_NO_DATA or unreadable reply and would look current.
    UserInfo::Instance().dataDic.Remove("MatchingInfo");
    Send(kGetMatchingInfo, {ID}, isCount);
}

void NodeJSRestfulManager::Ingame_RemoveMatchingInfo(const std::string& ID, bool isCount) {
    Log::Info("Ingame_RemoveMatchingInfo {0}", ID);
    Send(kRemoveMatchingInfo, {ID}, isCount);
}

void NodeJSRestfulManager::Gamelift_RequestPersonalAIMatch(const std::string& ID, bool isCount) {
    // The names are worked out on each call, so a change of connectTargetServer takes effect with
    // the next request.
    const auto [queueName, sessionName] = PersonalAIMatchNames();
    // Starts as an empty array, not null. If there is no canvas or it has measured no latency, the
    // request is still sent, with an empty PlayerLatencies.
    Json latencies = Json::Array();
    if (const Ref<UIManager_ForwardCanvas> canvas = UIManagerBase::GetManager<UIManager_ForwardCanvas>()) {
        for (const LatencyInfo& latency : canvas->LatencyInfos()) {
            // Adds one object per measured region. With two regions at 40 and 180 milliseconds the
            // array holds two objects, which differ only in LatencyInMilliseconds and
            // RegionIdentifier.
            latencies.Add({{"LatencyInMilliseconds", latency.latencyMs},
                           {"PlayerId", UserInfo::Instance().Id},
                           {"RegionIdentifier", latency.regionName}});
        }
    }
    // The array is passed as JSON, not as text like the player ids in Ingame_InsertMatchingInfo.
    // It is moved, so latencies must not be used afterwards.
    Send(kRequestPersonalAIMatch, {ID, queueName, sessionName, std::move(latencies)}, isCount);
}

// The caller's isCount has no effect: true is always passed. The parameter order also differs from
// most callback methods here, with the flag ahead of the callback.
void NodeJSRestfulManager::Ingame_GetCurMatchingAIInfo(const std::string& ID, bool /*isCount*/, TextCallback callback) {
    Send(kGetCurMatchingAIInfo, {ID}, true, std::move(callback));
}

void NodeJSRestfulManager::Ingame_RemoveCurMatchingAIInfo(const std::string& ID, bool isCount) {
    Log::Info("Ingame_RemoveCurMatchingAIInfo {0}", ID);
    Send(kRemoveCurMatchingAIInfo, {ID}, isCount);
}

void NodeJSRestfulManager::Gamelift_DescribeGameSessionPlacement(const std::string& PlacementId, TextCallback callback,
                                                                 bool isCount) {
    Send(kDescribeGameSessionPlacement, {PlacementId}, isCount, std::move(callback));
}

void NodeJSRestfulManager::Ingame_GetInGamePlayerData_Single(const std::string& ID, TextCallback callback,
                                                             bool isCount) {
    Send(kGetInGamePlayerDataSingle, {ID}, isCount, std::move(callback));
}

void NodeJSRestfulManager::Ingame_GetAIData(const std::string& AIKey, TextCallback callback, bool isCount) {
    Send(kGetAIData, {AIKey}, isCount, std::move(callback));
}

void NodeJSRestfulManager::Ingame_GetAIDataPerRank(const std::string& ID, bool isCount, TextCallback callback) {
    Send(kGetAIDataPerRank, {ID}, isCount, std::move(callback));
}

// As in Ingame_GetCurMatchingAIInfo, the flag is ignored and true is sent, and the command does
// not ask for AsCallerSays either.
void NodeJSRestfulManager::Ingame_GetAIDataByGUID(const std::string& AIDataGUID, bool /*isCount*/,
                                                  TextCallback callback) {
    Send(kGetAIDataByGUID, {AIDataGUID}, true, std::move(callback));
}

}  // namespace duelgate
