/*
 * Hooks scripted placements into the normal turn graph of a test match. A routine at the beginning
 * of the Allocateable state takes the asset from the AI-test network layer, looks up the current
 * turn for north and then for south, and spawns the scripted characters straight through
 * NetworkSpawner. The end of the match runs apart from this: it raises EndServerProcess after a
 * short wait.
 */
#include "game/match/devmodes/NormalGameTurn_AITest.h"

#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/PlayerField.h"
#include "game/core/GlobalGameData.h"
#include "game/match/GameManagerBase.h"
#include "game/match/devmodes/IngameNetworkLayer_PersonalMatch_AITest.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/log/Log.h"

namespace duelgate {

REGISTER_COMPONENT(NormalGameTurn_AITest);

void NormalGameTurn_AITest::Initialize() {
    NormalGameTurn::Initialize();
    turnStateMachine->AddBeginProcess(EStateType::Allocateable, [this] { return StandbyPhaseAIProc(); });
}

Routine NormalGameTurn_AITest::StandbyPhaseAIProc() {
    co_await NextFrame();
    IngameNetworkLayer_PersonalMatch_AITest* layer = nullptr;
    // Without the AI-test layer or its asset there is nothing to place: the routine logs and ends,
    // and the turn goes on without scripted units.
    if (!GameNetworkManagerBase::TryGetNetworkLayer(layer) || !layer->AIGameData) {
        Log::Error("{0} : StandbyPhaseAIProc, NetworkLayer is null reference.", "NormalGameTurn_AITest");
        co_return;
    }
    const AITest::AIGameData& game = layer->AIGameData->gameData;
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    for (const auto& [side, script] :
         {std::pair{FieldType::NORTH, game.northPlayerAIData}, std::pair{FieldType::SOUTH, game.southPlayerAIData}}) {
        if (!script) continue;
        // A turn that the script does not mention skips the side without using a frame.
        const std::optional<AITest::AllocateTurnAIData> turn = script->playerAIData.TryGetAllocateTurnAIData(NowTurn());
        if (!turn) continue;
        for (const AITest::AllocateTurnAIData::ActionData& action : turn->datas) {
            const ECardType type = GlobalGameData::GetCardType(action.cardKey);
            const bool isCharacter = type == ECardType::BuildingCharacter || type == ECardType::Character;
            if (action.actionType == AITest::EAllocateActionType::AllocateCard && isCharacter) {
                // The script counts columns from one lower than the grid while the row is taken as
                // it is: a scripted (0, 2) becomes column 1, row 2.
                const int column = action.pos.x + 1;
                const int row = action.pos.y;
                const Vec3 at = FieldArea::GetAllocatePosFromGridPos(column, row, side);
                const Ref<PlayerField> field =
                    root && root->ingameMapGroup ? root->ingameMapGroup->GetField(side) : Ref<PlayerField>();
                const Ref<Character> spawned =
                    NetworkSpawner::SpawnCharacter(side, action.cardKey, kScriptedLevel, at,
                                                   field ? field->FieldRot : kNoRotation, EPositionState::Standby);
                // An empty result is only logged, so the remaining actions of the turn still run.
                if (!spawned && side == FieldType::NORTH) {
                    Log::Error("{0} : CardKey({1}) GridPos({2},{3})APos({4},{5}) Already allocated.",
                               "NormalGameTurn_AITest", action.cardKey, column, row, at.x, at.y);
                } else if (!spawned) {
                    Log::Error("AllocateUnit :: {0}/{1} 위치에 유닛이 이미 배치되어 있음.", column, row);
                }
            }
            // The wait follows an action that spawns nothing too, such as a spell card: six
            // actions take six frames.
            co_await NextFrame();
        }
    }
}

void NormalGameTurn_AITest::QueueEndOfMatch(EMatchType /*matchType*/, int /*turn*/, FieldType /*winField*/,
                                            const std::string& /*northId*/, const std::string& /*southId*/) {
    // A test match tells the backend nothing of its end.
    StartRoutine(EndServerLater());
}

// EndServerProcess is raised a second after the end was queued, not in the same call.
Routine NormalGameTurn_AITest::EndServerLater() {
    co_await Seconds(1);
    EndServerProcess = true;
}

}  // namespace duelgate
