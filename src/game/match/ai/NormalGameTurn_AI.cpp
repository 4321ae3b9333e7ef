/*
 * Ends a computer match by queueing its closing steps on the network manager, and calls InvokeNA
 * once the last is queued. Other match types are logged and queue nothing.
 */
#include "game/match/ai/NormalGameTurn_AI.h"

#include "game/backend/NodeJSRestfulManager.h"
#include "game/net/NetworkManager.h"
#include "platform/log/Log.h"

namespace duelgate {

REGISTER_COMPONENT(NormalGameTurn_AI);

void NormalGameTurn_AI::QueueEndOfMatch(EMatchType matchType, int turn, FieldType winField, const std::string& northId,
                                        const std::string& /*southId*/) {
    if (matchType != EMatchType::PERSONAL_AI) {
        Log::Error("{0} : EndGameBegin, MatcthType({1}) is not implemented.", "NormalGameTurn_AI", NameOf(matchType));
        return;
    }
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    if (!hub) return;
    QueueSettlement(matchType, turn);
    // Captures copies and not this object, so the step does not depend on the turn driver still
    // existing.
    hub->EnqueueNA([turn, winField, northId] {
        RecordAiDataEnd(turn, winField);
        const Ref<NetworkManager> current = NetworkManager::Instance();
        if (const Ref<NodeJSRestfulManager> requester = current ? current->CommonRequester() : nullptr) {
            requester->Ingame_RemoveMatchingInfo(northId, true);
        }
    });
    hub->EnqueueNA([] {});
    // This step writes to a member, hence the WhileAlive guard.
    hub->EnqueueNA(WhileAlive(this, [this] { EndServerProcess = true; }));
    hub->InvokeNA();
}

}  // namespace duelgate
