/*
 * Sets up and drives the motion-test match. The root creates the turns and listens for placements;
 * the first placement spawns the dummies in enemyChars, on which Warp and Return work. The turns
 * are a state machine that alternates between Allocateable and Battleable, steered by the battle
 * flag of the test UI and by the units left on the field. The begin and after routine of each
 * phase reports to the root through RaiseTurnChanged. These routines suspend several times, so
 * their order of steps and waits matters.
 */
#include "game/match/devmodes/MotionTestGameManager.h"

#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/PlayerField.h"
#include "game/battle/units/UnitStateController.h"
#include "game/match/AllocateHelper.h"
#include "game/match/CameraScroll.h"
#include "game/match/InputManager.h"
#include "game/match/NetworkGameTurnNotifier.h"
#include "game/match/devmodes/MotionTestGameNetworkManager.h"
#include "game/match/net/NetworkSpawner.h"
#include "game/ui/devmodes/UIManager_MotionTest.h"
#include "game/ui/match/InGameUI_BottomUI.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"

namespace duelgate {

REGISTER_COMPONENT(MotionTestGameManager);
REGISTER_COMPONENT(MotionTestGameTurn);

namespace {

constexpr std::string_view kWarpFx = "CFX_0031";

// Null counts as not standing, so callers can pass the result of Get() untested.
bool StandsAlive(const Unit* unit) {
    return unit && unit->isActive && !unit->isDie;
}

bool Fights(const Unit* unit) {
    return StandsAlive(unit) && unit->IsBattlePosState();
}

}  // namespace

// The match root

void MotionTestGameManager::Describe(Fields& fields) {
    GameManagerBase::Describe(fields);
    fields.Optional("spawnedUnitNo", spawnedUnitNo);
}

void MotionTestGameManager::Initialize() {
    GameManagerBase::Initialize();
    GameTurnBase::CreateGameTurn<MotionTestGameTurn>();
    Log::Info("Create MotionTestGameTurn");
    networkManager = GameNetworkManagerBase::GetGameNetworkManager<MotionTestGameNetworkManager>();
    if (allcateHelper) {
        // The callback captures this, which is why it is wrapped in WhileAlive.
        allcateHelper->OnAllocatedUnit =
            WhileAlive(this, [this](const std::string& unitKey, Vec3 allPos) { OnAllocatedUnit(unitKey, allPos); });
    }
}

void MotionTestGameManager::OnAllocatedUnit(const std::string& /*unitKey*/, Vec3 /*allPos*/) {
    // Which unit was placed, and where, does not matter: the first call spawns the row and later
    // ones stop here.
    if (isSpawned) return;
    // Without a network manager the dummies go to south, and without a field they stand unrotated.
    const FieldType aiSide = networkManager ? networkManager->aiFieldType : FieldType::SOUTH;
    const Ref<PlayerField> field = ingameMapGroup ? ingameMapGroup->GetField(aiSide) : nullptr;
    const Quat rotation = field ? field->FieldRot : kNoRotation;
    for (const int column : kDummyColumns) {
        enemyChars.push_back(NetworkSpawner::SpawnCharacter(
            aiSide, spawnedUnitNo, kDummyLevel, FieldArea::GetAllocatePosFromGridPos(column, kDummyRow, aiSide),
            rotation, EPositionState::Standby));
    }
    isSpawned = true;
}

Routine MotionTestGameManager::Warp() {
    co_await NextFrame();
    for (const Ref<Character>& each : enemyChars) {
        if (Character* character = each.Get(); StandsAlive(character)) {
            character->WarpToOffenceStayPosWithFx(std::string(kWarpFx), character->GetObject()->Position());
        }
    }
    // The warp has two stages: first to the offence waiting place, then half a second later to the
    // grid. Life is tested again in the second pass because a dummy may have died during the
    // pause.
    co_await Seconds(0.5f);
    const FieldType aiSide = networkManager ? networkManager->aiFieldType : FieldType::SOUTH;
    int counter = 0;
    for (const Ref<Character>& each : enemyChars) {
        Character* character = each.Get();
        if (!StandsAlive(character)) continue;
        // The counter advances only for living dummies, so they close up from the left: counters
        // 0, 1 and 2 give columns 1, 3 and 5. If the first dummy is dead, the second one takes
        // column 1.
        character->WarpWithFx(std::string(kWarpFx),
                              FieldArea::GetAllocatePosFromGridPos(2 * counter + 1, kWarpRow, aiSide));
        ++counter;
    }
}

Routine MotionTestGameManager::Return() {
    co_await NextFrame();
    for (const Ref<Character>& each : enemyChars) {
        Character* character = each.Get();
        // Dummies that are not in battle position, and buildings, stay where they are.
        if (character && !character->IsBuilding && character->IsBattlePosState()) character->ReturnOffencer();
    }
}

Routine MotionTestGameManager::Transform() {
    co_await NextFrame();
    for (const Ref<Character>& each : Unit::GetAllCharacters()) {
        Character* character = each.Get();
        // Characters are picked by the north side and not from enemyChars, so units that the
        // tester placed there are the ones transformed.
        if (!character || character->ownerFieldType != FieldType::NORTH || character->IsBuilding) continue;
        if (!character->IsBattlePosState() || !character->unitStateCon) continue;
        character->unitStateCon->ApplyCrowdControl(EUnitState::Transformation, kTransformSeconds, "");
    }
}

void MotionTestGameManager::ReturnGameLobby() {
    // The server is stopped first, while this scene's network manager can still be looked up.
    if (const Ref<GameNetworkManagerBase> network = GameNetworkManagerBase::Instance()) network->StopNetServer();
    GameManagerBase::ReturnGameLobby();
}

// The turns

void MotionTestGameTurn::Initialize() {
    networkManager = GameNetworkManagerBase::GetGameNetworkManager<MotionTestGameNetworkManager>();
    turnStateMachine = std::make_unique<StateMachine>(this, EStateType::Start);
    StateMachine& machine = *turnStateMachine;
    // The start state holds nothing back, so the first standby follows without any input.
    machine.AddTransition(EStateType::Start, EStateType::Allocateable, [] { return true; });

    machine.AddBeginProcess(EStateType::Allocateable, [this] { return StandbyBegin(); });
    machine.AddAfterProcess(EStateType::Allocateable, [this] { return StandbyAfter(); });
    machine.AddTransition(EStateType::Allocateable, EStateType::Battleable, [] { return IsReadyBattle(); });

    machine.AddBeginProcess(EStateType::Battleable, [this] { return BattleBegin(); });
    machine.AddIngProcess(EStateType::Battleable, [this] { BattleIng(); });
    machine.AddAfterProcess(EStateType::Battleable, [this] { return BattleAfter(); });
    // Battle ends when the flag is withdrawn or when both sides are empty, even if the flag is
    // still set. Standby then tests that same flag to move on.
    machine.AddTransition(EStateType::Battleable, EStateType::Allocateable,
                          [] { return !IsReadyBattle() || IsBattleOver(); });
}

void MotionTestGameTurn::StartGameTurn() {
    // The machine is made in Initialize, which therefore has to run before this.
    StartRoutine(turnStateMachine->LifeCycle());
}

bool MotionTestGameTurn::IsReadyBattle() {
    const Ref<UIManager_MotionTest> ui = UIManagerBase::GetManager<UIManager_MotionTest>();
    // A missing UI counts as not ready, which keeps standby going and ends a running battle.
    return ui && ui->IsReadyBattle;
}

bool MotionTestGameTurn::IsBattleOver() {
    // Both sides have to be empty: survivors on one side alone keep the battle running, so a
    // tester can go on watching them.
    return !Unit::IsExistFieldUnit(FieldType::NORTH) && !Unit::IsExistFieldUnit(FieldType::SOUTH);
}

void MotionTestGameTurn::RaiseTurnChanged(EStateType state, EStateTransitionType transition) {
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) {
        root->OnChangedGameTurn(state, NowTurn(), transition);
    }
}

Routine MotionTestGameTurn::StandbyBegin() {
    Log::Info("#### StandbyPhase {0} Begin ####", NowTurn());
    const Ref<UIManager_InGame> ui = UIManagerBase::GetManager<UIManager_InGame>();
    if (ui && ui->BottomUI()) ui->BottomUI()->Close();
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    if (root && root->ingameMapGroup) root->ingameMapGroup->GateWayClose(2);
    if (const Ref<CameraScroll> camera = CameraScroll::Instance()) camera->ShowStandbyPhaseView(1.5f);
    FieldArea::SetActiveGrid(true);
    co_await NextFrame();
    // The units start their standby one frame after the grid appears, and their standby skills
    // follow a second later. The Begin event is raised last, so its listeners run after both.
    Unit::AllUnitStandbyStart();
    co_await Seconds(1);
    Character::AllCharacterUseSkillAtStandbyStart();
    RaiseTurnChanged(EStateType::Allocateable, EStateTransitionType::Begin);
}

Routine MotionTestGameTurn::StandbyAfter() {
    Log::Info("#### StandbyPhase {0} After ####", NowTurn());
    const Ref<UIManager_InGame> ui = UIManagerBase::GetManager<UIManager_InGame>();
    if (ui && ui->BottomUI() && ui->BottomUI()->IsOpened()) ui->BottomUI()->Close();
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance(); root && root->allcateHelper) {
        // A placement still in progress is cancelled before the input state is reset and the grid
        // is hidden, so that it does not carry over into the battle.
        root->allcateHelper->CancelAllocate(true, true);
        if (const Ref<InputManager> input = InputManager::Instance()) input->InitializeState();
        root->allcateHelper->CloseAllUnitBtns();
    }
    FieldArea::SetActiveGrid(false);
    co_await NextFrame();
    RaiseTurnChanged(EStateType::Allocateable, EStateTransitionType::After);
}

Routine MotionTestGameTurn::BattleBegin() {
    Log::Info("#### BattlePhase {0} Begin ####", NowTurn());
    co_await NextFrame();
    if (const Ref<NetworkGameTurnNotifier> notifier = Notifier()) notifier->CallRpcBattlePhaseBegin();
    co_await Seconds(2);
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    // The unit AI stays locked while the units are sent out one after another, and is released for
    // all of them together half a second after the last delay. Two records with a delay of 0.25
    // each, for example, keep the lock for about 0.25 + 0.25 + 0.5 = 1 second.
    if (root) root->LockUnitBattleAI();
    Unit::AllUnitBattleStart();
    if (root && root->ingameMapGroup) {
        // This list and the records below are local copies because the loop suspends inside:
        // placements may change during a delay without upsetting the iteration.
        const std::vector<Ref<PlayerField>> fields = root->ingameMapGroup->PlayerFields();
        for (const Ref<PlayerField>& field : fields) {
            if (!field) continue;
            const std::vector<AlloctedCharacterInfo> records = field->GetAllocatedCharacters();
            for (const AlloctedCharacterInfo& record : records) {
                // The unit is tested when its turn comes, since it may have died or left during
                // earlier delays. Its own delay is waited out even if it is skipped.
                if (Fights(record.character.Get()) && record.onBattlePhase) record.onBattlePhase();
                co_await Seconds(record.delay);
            }
        }
    }
    co_await Seconds(0.5f);
    // The root is looked up afresh after the waits. Skills and the Begin event come after the
    // unlock.
    if (const Ref<GameManagerBase> current = GameManagerBase::Instance()) current->UnlockUnitBattleAI();
    Character::AllCharacterUseSkillAtBattleStart();
    RaiseTurnChanged(EStateType::Battleable, EStateTransitionType::Begin);
    if (const Ref<NetworkGameTurnNotifier> notifier = Notifier()) notifier->CallRpcBattlePhaseBeginEnd();
}

void MotionTestGameTurn::BattleIng() {
    const Ref<UIManager_MotionTest> ui = UIManagerBase::GetManager<UIManager_MotionTest>();
    if (!ui || !ui->IsOnImmotal) return;
    for (const Ref<Character>& each : Unit::GetAllCharacters()) {
        // Health is refilled on both sides at each call while the option is on. A unit that is
        // already dead fails the test and is not brought back.
        if (Character* character = each.Get(); Fights(character)) character->nowHp = character->GetMaxHp();
    }
}

Routine MotionTestGameTurn::BattleAfter() {
    Log::Info("#### BattlePhase {0} After ####", NowTurn());
    co_await Seconds(0.5f);
    RaiseTurnChanged(EStateType::Battleable, EStateTransitionType::After);
    co_await Seconds(1);
    if (const Ref<NetworkGameTurnNotifier> notifier = Notifier()) notifier->CallRpcMonsterBattlePhaseAfter();
    // The end processing comes last, so listeners of the After event and the notifier's call are
    // reached before it touches the units.
    Unit::ServerAllUnitsBattlePhaseEndProcess();
}

}  // namespace duelgate
