// What the lobby asks for as it starts.
#include "game/backend/NodeJSRestfulManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/ui/lobby/MainLobbyUI_TimeBox.h"

namespace duelgate {
namespace {

// PENDING: the other requests of the lobby's start, and the box of a confirmed timed quest on the reward screen; these
// bodies only let the time box tile ask for its box until they come.

void OnMyTimeQuest(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.Is("ERR_NO_SUCCEED")) return reply.Note();
    const std::optional<Json> answer = reply.Document();
    const Ref<LobbyDataManager> lobby = LobbyDataManager::Instance();
    if (!answer || !lobby) return;
    lobby->SetTimeQuestData(reply.Need<TimeQuestData>(*answer, "TimeQuestInfo"));
    if (const auto tile = FindRegistered<Ref<MainLobbyUI_TimeBox>>("TimeQuest"); tile && *tile) {
        (*tile)->RequestTimeQuestResult(true);
    }
}

const BackendCommand kMyTimeQuest{.path = "RequestMyTimeQuest",
                                  .keys = {"ID", "IsConfirm"},
                                  .counting = ECounting::AsCallerSays,
                                  .onReply = OnMyTimeQuest};

}  // namespace

void NodeJSRestfulManager::RequestMyTimeQuest(const std::string& ID, bool IsConfirm, bool isCount) {
    Send(kMyTimeQuest, {ID, IsConfirm}, isCount);
}

}  // namespace duelgate
