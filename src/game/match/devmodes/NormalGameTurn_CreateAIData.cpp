/*
 * Records a match so that it can be replayed as AI data. An extra edge lets the turn graph go from
 * Start to EndGame as soon as the game counts as ended. At the end, the recorder is stamped with
 * the last turn and the winner, north's hand is rebuilt from its placements and the log is
 * written, and then EndServerProcess is raised.
 */
#include "game/match/devmodes/NormalGameTurn_CreateAIData.h"

#include "game/match/GameManagerBase.h"
#include "game/net/NetworkManager.h"
#include "platform/log/Log.h"

namespace duelgate {

REGISTER_COMPONENT(NormalGameTurn_CreateAIData);

namespace {

constexpr int kHandSlots = 5;

}  // namespace

void NormalGameTurn_CreateAIData::Initialize() {
    NormalGameTurn::Initialize();
    // Without a game manager the test is false, and the match goes on.
    turnStateMachine->AddTransition(EStateType::Start, EStateType::EndGame, [] {
        const Ref<GameManagerBase> root = GameManagerBase::Instance();
        return root && root->IsGameEnd();
    });
}

void NormalGameTurn_CreateAIData::RebuildHandCardDatas(NormalGameAIDataRecorder::PlayerData& data) {
    std::vector<NormalGameAIDataRecorder::AIHandCardData>& hand = data.handCardDatas;
    hand.clear();
    for (const auto& [turn, placements] : data.allocatedCardDatas) {
        for (const NormalGameAIDataRecorder::AllocatedCardData& placement : placements) {
            if (placement.action != NormalGameAIDataRecorder::EAllocateCardAction::Allocate) continue;
            // The count is taken before the entry is added, so the slots run -1, 0, 1, 2, 3, 4.
            // From the seventh entry on, the slot six entries back is repeated: at count 6 the
            // index is 6 - 5 - 1 = 0, the first valid one.
            const int count = static_cast<int>(hand.size());
            // Readers take only the keys; the slots follow the recording's own numbering.
            const int slot = count <= kHandSlots ? count - 1 : hand[count - kHandSlots - 1].handIdx;
            hand.emplace_back(slot, placement.cardKey);
        }
    }
}

void NormalGameTurn_CreateAIData::QueueEndOfMatch(EMatchType /*matchType*/, int turn, FieldType winField,
                                                  const std::string& /*northId*/, const std::string& /*southId*/) {
    // Turn and winner are captured by value, because the hub may run this after the call has
    // returned.
    const auto recordEnd = [turn, winField] {
        const Ref<GameManagerBase> root = GameManagerBase::Instance();
        auto* normal = root ? dynamic_cast<InGameManager*>(root.Get()) : nullptr;
        if (!normal) return;
        NormalGameAIDataRecorder& recorder = normal->AiDataRecorder();
        recorder.SetEndGameData(turn, winField);
        // The hand must be rebuilt before GetLog, or the log would hold the old list.
        if (NormalGameAIDataRecorder::PlayerData* north = recorder.TryGetPlayerData(FieldType::NORTH)) {
            RebuildHandCardDatas(*north);
        }
        Log::Info("{0}", recorder.GetLog());
    };
    const auto close = WhileAlive(this, [this] { EndServerProcess = true; });
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    // Without a hub both steps run at once, in the same order.
    if (!hub) {
        recordEnd();
        close();
        return;
    }
    // The recording is queued ahead of the closing, so that the log is written before the server
    // is told to end.
    hub->EnqueueNA(recordEnd);
    hub->EnqueueNA(close);
    hub->InvokeNA();
}

}  // namespace duelgate
