#include <gmock/gmock.h>

#include "game/battle/units/Character.h"
#include "game/battle/units/UnitStateController.h"
#include "game/core/StorageMaster.h"
#include "game/match/GameManagerBase.h"
#include "game/match/PlayerInfo.h"
#include "platform/render/Renderer.h"
#include "platform/replication/ReplicationManager.h"
#include "platform/scene/Template.h"
#include "support/Stage.h"
#include "support/TestTurn.h"

namespace duelgate::test {
namespace {

/// Characters of one side on a bench without a network: their client calls only log that they went nowhere.
struct Bench {
    Stage stage;
    TestTurn turn;
    const Ref<Component> host = Object::Create("Host")->AddComponent<Component>();

    ~Bench() {
        Unit::Release();
        GameTurnBase::ReleaseStatics();
    }

    Ref<Character> Place(EPositionState state, Vec3 origin = {0, 0, 20}) {
        const auto character = stage
                                   .Build(
                                       "Unit:\n  components:\n    Character: {unitStateCon: .}\n"
                                       "    UnitStateController: {refUnit: .}\n")
                                   ->FindComponent<Character>();
        character->isActive = true;
        character->ownerFieldType = FieldType::SOUTH;
        character->positionState = state;
        character->SetOriginPos(origin);
        return character;
    }

    /// The standby start of a normal turn: the unlock pass with its delay, then the free-lock pass.
    void StandbyStart() {
        const auto passes = []() -> Routine {
            co_await Character::AllUnlockCharacterStandbyStart(2.8f);
            co_await Character::AllFreeLockCharacterStandbyStart();
        };
        const RoutineHandle handle = host->StartRoutine(passes());
        ASSERT_TRUE(stage.RunUntil([&] { return !handle.IsRunning(); }));
    }

    /// Free-lock counts that went to the clients, as the log shows the calls that this bench cannot send.
    int UnsentCalls() {
        int calls = 0;
        for (const std::string& problem : stage.TakeProblems()) {
            EXPECT_THAT(problem, testing::HasSubstr("RpcSetFreeLockCount called on client"));
            ++calls;
        }
        return calls;
    }
};

TEST(Character, AStandbyStartRemovesOnlyTheCharactersThatNothingKeeps) {
    Bench bench;
    const Ref<Character> locked = bench.Place(EPositionState::Standby);
    locked->isLocked = true;
    const Ref<Character> freed = bench.Place(EPositionState::Standby);
    freed->SyncSetFreeLockCount(2, false);
    const Ref<Character> marked = bench.Place(EPositionState::StandBy_SignOfDeath);
    marked->isLocked = true;
    const Ref<Character> loose = bench.Place(EPositionState::Standby);
    const Ref<Character> fighting = bench.Place(EPositionState::Battle);
    bench.UnsentCalls();

    // The unlocked one and the one marked for death go, the marked one although it is locked.
    bench.StandbyStart();
    EXPECT_FALSE(loose->isActive.Get());
    EXPECT_FALSE(marked->isActive.Get());
    EXPECT_TRUE(locked->isActive.Get() && freed->isActive.Get() && fighting->isActive.Get());
    EXPECT_EQ(freed->FreeLockCount(), 1);
    // Each removal resets the free locks, and the free lock that is used up is sent too.
    EXPECT_EQ(bench.UnsentCalls(), 3);

    bench.StandbyStart();
    EXPECT_TRUE(freed->isActive.Get());
    EXPECT_EQ(freed->FreeLockCount(), 0);
    EXPECT_EQ(bench.UnsentCalls(), 1);

    // Its free locks used up, it goes at the third.
    bench.StandbyStart();
    EXPECT_FALSE(freed->isActive.Get());
    EXPECT_TRUE(locked->isActive.Get());
    EXPECT_EQ(bench.UnsentCalls(), 1);
}

TEST(Character, OneReturnedByASpellComesBackOnceAndGoesAtTheNextStandbyStart) {
    Bench bench;
    const Ref<Character> returned = bench.Place(EPositionState::Battle);
    bench.turn = true;
    returned->ReturnOffencer();
    EXPECT_EQ(returned->positionState.Get(), EPositionState::Die_Returned);
    EXPECT_TRUE(returned->IsCanReallcate());

    returned->OnServerStandbyReady();
    EXPECT_EQ(returned->positionState.Get(), EPositionState::Standby);
    bench.turn = false;
    bench.StandbyStart();
    EXPECT_TRUE(returned->isActive.Get());
    EXPECT_FALSE(returned->IsReturned());

    bench.StandbyStart();
    EXPECT_FALSE(returned->isActive.Get());
    bench.stage.TakeProblems();
}

TEST(Character, TheUnitLimitCountsLockedCharactersOnTheFieldAndThoseWaitingLocked) {
    Bench bench;
    struct Case {
        EPositionState state;
        bool locked;
        bool counted;
    };
    using enum EPositionState;
    for (const auto& [state, locked, counted] :
         {Case{Standby, true, true}, Case{Battle, true, true}, Case{Die_Locked, false, true},
          Case{Standby, false, false}, Case{Die_FreeLocked, true, false}, Case{Die_Returned, false, false}}) {
        const Ref<Character> character = bench.Place(state);
        character->isLocked = locked;
        EXPECT_EQ(Character::GetAllocateCharacterCount(FieldType::SOUTH), counted ? 1 : 0) << NameOf(state);
        EXPECT_EQ(Character::GetAllocateCharacterCount(FieldType::NORTH), 0);
        character->isActive = false;
    }
}

TEST(Character, APlacedCharacterIsFoundWithinOneOfItsOrigin) {
    Bench bench;
    const Ref<Character> character = bench.Place(EPositionState::Standby, {4, 0, 20});
    EXPECT_EQ(Character::GetCharacterFromPos({4.99f, 0, 20}), character);
    EXPECT_EQ(Character::GetCharacterFromPos({4, 0, 21.01f}), nullptr);
}

// The standby sequence of a client puts the characters' look back; what the server holds on them is not its to clear.
TEST(Character, ResettingTheLookOfTheRestingCharactersLeavesTheirStates) {
    Bench bench;
    bench.turn = true;
    const Ref<Character> resting = bench.Place(EPositionState::Battle);
    resting->unitStateCon->ApplyCrowdControl(EUnitState::Stun, 10, "");
    ASSERT_EQ(resting->UnitState(), EUnitState::Stun);
    resting->positionState = EPositionState::Standby;

    Character::InitAllState();
    EXPECT_EQ(resting->UnitState(), EUnitState::Stun);
    bench.stage.TakeProblems();
}

// The renderers that have materials of their own for the invisible look are not among the model's general ones, in a
// copy of the template too.
TEST(Character, TheModelsRenderersLeaveOutThoseWithMaterialsOfTheirOwn) {
    Bench bench;
    const Ref<Object> original = bench.stage.Build(R"(
Unit:
  components:
    UnitStateController:
      originUnitObjs: [Model]
      renderMatInfos: [{renderer: Model/Cape}]
  children:
    Model:
      components: {WorldShape: {shape: Box}}
      children: {Body: {components: {WorldShape: {shape: Box}}}, Cape: {components: {WorldShape: {shape: Box}}}}
)");
    for (const Ref<Object>& unit : {original, MakeCopy(original)}) {
        const auto controller = unit->FindComponent<UnitStateController>();
        const auto model = unit->Child(0);
        ASSERT_EQ(controller->RenderMatInfos().size(), 1u);
        EXPECT_EQ(controller->RenderMatInfos()[0].renderer, model->Child(1)->FindComponent<Renderer>());
        EXPECT_EQ(
            controller->GetOriginModelRenderers(),
            (std::vector<Ref<Renderer>>{model->FindComponent<Renderer>(), model->Child(0)->FindComponent<Renderer>()}));
    }
}

/// Server and client in one process: a synchronised variable's hook runs within its assignment.
class LockHost : public ReplicationManager {
protected:
    void OnConnected() override { BecomeReady(); }
};
REGISTER_COMPONENT(LockHost);

class LockRoot final : public GameManagerBase {
public:
    EMatchType MatchType() const override { return EMatchType::PERSONAL; }
    void SetMatchType(EMatchType /*type*/) override {}
    EGameManagerType ManagerType() const override { return EGameManagerType::InGameManager; }
};

// The income shown for the coming turns counts the placed characters that are not kept: a lock that a client learns
// of takes its character out of that count at once, and an unlock puts it back.
TEST(Character, TheForecastOfAHostFollowsALockAsItArrives) {
    Stage stage;
    TestTurn turn;
    turn = false;
    CharacterData row;
    row.cost = 4;
    StorageMaster::Instance().characterStorage.AddData("C9001", row);
    const Ref<LockRoot> root = Object::Create("Root")->AddComponent<LockRoot>();
    root->IngameSetting().IncomeCostRatio = 2;
    const Ref<Object> side = stage.Build("South: {components: {NetObject: {}, PlayerInfo: {fieldType: SOUTH}}}");
    const Ref<Object> unit = stage.Build("Unit: {components: {NetObject: {}, Character: {unitKey: C9001}}}");
    stage.Build("Host: {components: {LockHost: {}}}")->FindComponent<LockHost>()->StartHost();
    stage.Frames(2);
    Replication::Spawn(side);
    Replication::Spawn(unit);
    stage.Frames(2);
    const Ref<PlayerInfo> south = side->FindComponent<PlayerInfo>();
    const Ref<Character> character = unit->FindComponent<Character>();
    character->isActive = true;
    character->ownerFieldType = FieldType::SOUTH;
    character->positionState = EPositionState::Standby;
    character->level = 1;

    const auto forecast = [&] { return south->GetClientIncomeByTurn(GameTurnBase::NowTurn() + 1); };
    character->isLocked = true;
    EXPECT_EQ(forecast(), 0);
    character->isLocked = false;
    EXPECT_GT(forecast(), 0);
    character->isLocked = true;
    EXPECT_EQ(forecast(), 0);

    Unit::Release();
    PlayerInfo::Release();
    GameManagerBase::Release();
    GameTurnBase::ReleaseStatics();
    StorageMaster::Instance().characterStorage.Clear();
    stage.TakeProblems();
}

}  // namespace
}  // namespace duelgate::test
