// The commands that report the outcome of a match: the finished-match record, the reward confirmation, the record
// update, the per-match quest statistics, and a player's recorded play as opponent data for a rank.
#include "game/backend/BackendCommand.h"
#include "game/backend/FriendMatchRecord.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/lobby/data/CS_Reward.h"
#include "game/lobby/data/GameRecordData.h"
#include "game/lobby/data/UserQuestData.h"
#include "game/match/ai/IngameRecordData.h"

namespace duelgate {
namespace {

// The keys data and ingameRecordData carry JSON written out as text, not nested objects. The
// senders below turn both records into strings before they are put into the request.
const BackendCommand kSendGameRecordData{.path = "Ingame/SendGameRecordData",
                                         .keys = {"blueID", "redID", "data", "ingameRecordData"},
                                         .counting = ECounting::AsCallerSays,
                                         .endsOn = EEndWords::GenericAndMismatch,
                                         .notesEveryReply = true,
                                         .onReply = OnlyNote};
// Differs from the command above only in its path. Both the member function and the free function
// that takes a callback use it, so a change to its keys affects the two.
const BackendCommand kSendFriendGameRecordData{.path = "Ingame/SendFriendGameRecordData",
                                               .keys = {"blueID", "redID", "data", "ingameRecordData"},
                                               .counting = ECounting::AsCallerSays,
                                               .endsOn = EEndWords::GenericAndMismatch,
                                               .notesEveryReply = true,
                                               .onReply = OnlyNote};
// It names no handler, because the answer goes to the callback that the caller passes to
// Ingame_ConfirmRewardData_New.
const BackendCommand kConfirmRewardDataNew{
    .path = "Ingame/ConfirmRewardData_New",
    .keys = {"lID", "lRankScore", "lAvgLevel", "lWinningStreak", "rAvgLevel", "type", "result", "endTurnCount"},
    .counting = ECounting::AsCallerSays};

/// The rewards are only logged: nothing is applied.
void OnConfirmedRewards(NodeJSRestfulManager&, const BackendReply& reply) {
    const auto rewards = reply.Read<std::vector<CS_Reward::RewardData>>();
    if (!rewards) return;
    for (const CS_Reward::RewardData& reward : *rewards) {
        Log::Info("Type({0}), Contents({1})", reward.type, reward.contents);
    }
}

// Its order of keys is not the parameter order of Ingame_ConfirmRewardData: endTurnCount comes
// last here and third there.
const BackendCommand kConfirmRewardData{.path = "Ingame/ConfirmRewardData",
                                        .keys = {"myID", "opponentID", "type", "result", "endTurnCount"},
                                        .counting = ECounting::AsCallerSays,
                                        .endsOn = EEndWords::GenericAndMismatch,
                                        .notesEveryReply = true,
                                        .onReply = OnConfirmedRewards};
const BackendCommand kUpdateRecordData{.path = "Ingame/UpdateRecordData",
                                       .keys = {"ID"},
                                       .counting = ECounting::AsCallerSays,
                                       .endsOn = EEndWords::GenericAndMismatch,
                                       .notesEveryReply = true,
                                       .onReply = OnlyNote};

void OnQuestData(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.Is("ERR_NOT_HAVE_QUEST")) return;
}

const BackendCommand kSendIngameUserQuestData{.path = "Ingame/SendIngameUserQuestData",
                                              .keys = {"ID", "data"},
                                              .counting = ECounting::AsCallerSays,
                                              .notesEveryReply = true,
                                              .onReply = OnQuestData};
const BackendCommand kSetAIDataPerRank{.path = "Ingame/SetAIDataPerRank",
                                       .keys = {"ID", "GameSettingName", "AIData"},
                                       .counting = ECounting::AsCallerSays,
                                       .notesEveryReply = true,
                                       .onReply = OnlyNote};

}  // namespace

void NodeJSRestfulManager::Ingame_SendGameRecordData(const std::string& blueID, const std::string& redID,
                                                     const GameRecordData& data,
                                                     const IngameRecordData& ingameRecordData, bool isCount) {
    // The record is first turned into a Json value and then written as text, so the backend
    // receives a string under data.
    Send(kSendGameRecordData, {blueID, redID, ToJson(Json(data)), ingameRecordData.ToJson()}, isCount);
}

void NodeJSRestfulManager::Ingame_SendFriendGameRecordData(const std::string& blueID, const std::string& redID,
                                                           const GameRecordData& data,
                                                           const IngameRecordData& ingameRecordData, bool isCount) {
    Send(kSendFriendGameRecordData, {blueID, redID, ToJson(Json(data)), ingameRecordData.ToJson()}, isCount);
}

// Does the work of the member function of nearly the same name, but builds the request and its
// handler by hand so that the caller gets the text of the answer.
void SendFriendGameRecordData(NodeJSRestfulManager& client, const std::string& blueID, const std::string& redID,
                              const GameRecordData& data, const IngameRecordData& ingameRecordData,
                              TextCallback answered) {
    // The reference leads to a constant that lives as long as the program, so the handler below
    // may still use its path after this function has returned.
    const BackendCommand& command = kSendFriendGameRecordData;
    // There must be at least one value for each key, in the same order. The loop below runs over
    // the keys and indexes the values without a check, so a key added to the command needs its
    // value here too.
    const std::vector<Json> values{blueID, redID, ToJson(Json(data)), ingameRecordData.ToJson()};
    Json request = Json::Object();
    for (size_t index = 0; index < command.keys.size(); ++index) request.Set(command.keys[index], values[index]);
    // The handler owns a copy of the request and the caller's callback, since the answer may come
    // after this function's locals are gone.
    TextCallback handler = [sent = request, answered = std::move(answered)](const std::string& text) {
        // The reply is put together from the same three parts that a registered handler would see,
        // and it is noted before the caller hears of it.
        BackendReply{.command = command.path, .text = text, .request = sent}.Note();
        // An empty callback is allowed; the answer is then only noted.
        if (answered) answered(text);
    };
    client.SecurePostRequest(command.path, request, std::move(handler), false);
}

void NodeJSRestfulManager::Ingame_ConfirmRewardData_New(const std::string& lID, int lRankScore, int lAvgLevel,
                                                        int lWinningStreak, int rAvgLevel, int endTurnCount,
                                                        EMatchType type, EGameResult result, TextCallback callback,
                                                        bool isCount) {
    Log::Info("{0} : {1}, LID({2}) LAvgLv({3}) RAvgLv({4}) EndTurn({5}) MType({6}) Result({7})", "NodeJSRestfulManager",
              "Ingame_ConfirmRewardData_New", lID, lAvgLevel, rAvgLevel, endTurnCount, type, result);
    // The values follow the command's keys and not the parameters: type and result come before
    // endTurnCount. The two enums are sent as their numbers, so a changed enumerator value would
    // change what the backend reads.
    Send(kConfirmRewardDataNew,
         {lID, lRankScore, lAvgLevel, lWinningStreak, rAvgLevel, static_cast<int>(type), static_cast<int>(result),
          endTurnCount},
         isCount, std::move(callback));
}

void NodeJSRestfulManager::Ingame_ConfirmRewardData(const std::string& myID, const std::string& opponentID,
                                                    int endTurnCount, EMatchType type, EGameResult result,
                                                    bool isCount) {
    // endTurnCount moves behind type and result to match the keys. As all three are sent as plain
    // numbers, a wrong order here would go unnoticed by the compiler.
    Send(kConfirmRewardData, {myID, opponentID, static_cast<int>(type), static_cast<int>(result), endTurnCount},
         isCount);
}

void NodeJSRestfulManager::Ingame_UpdateRecordData(const std::string& ID, bool isCount) {
    Send(kUpdateRecordData, {ID}, isCount);
}

void NodeJSRestfulManager::Ingame_SendIngameUserQuestData(const std::string& ID, const UserQuestData& data,
                                                          bool isCount) {
    // The quest data are sent as JSON text under one key, as the match records are.
    Send(kSendIngameUserQuestData, {ID, ToJson(Json(data))}, isCount);
}

void NodeJSRestfulManager::Ingame_SetAIDataPerRank(const std::string& ID, const std::string& GameSettingName,
                                                   const std::string& AIData, bool isCount) {
    // AIData is passed on as it is: the caller has to have written it as text already.
    Send(kSetAIDataPerRank, {ID, GameSettingName, AIData}, isCount);
}

}  // namespace duelgate
