#include <gmock/gmock.h>

#include "game/battle/units/Character.h"
#include "game/battle/units/Monster.h"
#include "game/battle/units/SubCharacter.h"
#include "game/match/PlayerInfo.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

constexpr Vec3 kOnField{3, 0, 3};

/// A unit of a kind on the field, which counts how often it was destroyed.
template <class Kind>
struct Dying {
    Ref<Kind> unit;
    int destroys = 0;

    Dying(Stage& stage, const char* kind, EPositionState state) {
        unit = stage.Build(Format("Unit:\n  components:\n    {0}: {{}}\n", kind))->template FindComponent<Kind>();
        unit->SetPosition(kOnField);
        unit->isActive = true;
        unit->positionState = state;
        unit->skillEvents.OnUseSkillAtDestory.Add([this] { ++destroys; });
    }

    /// Dies twice; answers whether the second death refreshed it again, which parks it anew: between the two the
    /// test puts it back in battle.
    bool DiesTwice(bool isCompleteDie, bool showFx) {
        unit->OnDie(isCompleteDie, showFx);
        const EPositionState parked = unit->positionState.Get();
        EXPECT_NE(parked, EPositionState::Battle);
        unit->positionState = EPositionState::Battle;
        unit->OnDie(isCompleteDie, showFx);
        const bool refreshedAgain = unit->positionState.Get() != EPositionState::Battle;
        unit->positionState = parked;
        return refreshedAgain;
    }
};

// Some skills end a unit inside a hit, which then ends it again.
TEST(UnitDeath, ASecondDeathInOneLifeChangesNothing) {
    Stage stage;
    Dying<Character> character(stage, "Character", EPositionState::Battle);
    EXPECT_FALSE(character.DiesTwice(true, true));
    EXPECT_EQ(character.unit->positionState.Get(), EPositionState::Die);
    EXPECT_EQ(character.destroys, 0);

    // One in standby is destroyed, once.
    Dying<Character> placed(stage, "Character", EPositionState::Standby);
    EXPECT_FALSE(placed.DiesTwice(true, false));
    EXPECT_EQ(placed.unit->positionState.Get(), EPositionState::Stop);
    EXPECT_EQ(placed.destroys, 1);

    Dying<Monster> monster(stage, "Monster", EPositionState::Battle);
    EXPECT_FALSE(monster.DiesTwice(true, true));
    EXPECT_EQ(monster.unit->positionState.Get(), EPositionState::Stop);
    EXPECT_EQ(monster.destroys, 1);

    Dying<SubCharacter> sub(stage, "SubCharacter", EPositionState::Battle);
    EXPECT_FALSE(sub.DiesTwice(false, true));
    EXPECT_EQ(sub.unit->positionState.Get(), EPositionState::Stop);
    EXPECT_EQ(sub.destroys, 1);

    // The destroyed character's free locks are reset with a client call, which these objects cannot send.
    for (const auto& problem : stage.TakeProblems()) EXPECT_THAT(problem, testing::HasSubstr("called on client"));
}

// The battle's start takes a living character out of standby and counts it for its side; a dead one stays.
TEST(UnitDeath, OnlyALivingCharacterLeavesStandbyForTheBattleAndCountsForItsSide) {
    Stage stage;
    PlayerInfo::Release();
    const Ref<PlayerInfo> south =
        stage.Build("South: {components: {PlayerInfo: {fieldType: SOUTH}}}")->FindComponent<PlayerInfo>();
    Dying<Character> living(stage, "Character", EPositionState::Standby);
    Dying<Character> dead(stage, "Character", EPositionState::Standby);
    living.unit->ownerFieldType = FieldType::SOUTH;
    dead.unit->ownerFieldType = FieldType::SOUTH;
    dead.unit->isDie = true;

    living.unit->OnServerBattleReady();
    dead.unit->OnServerBattleReady();
    EXPECT_EQ(living.unit->positionState.Get(), EPositionState::Battle);
    EXPECT_EQ(dead.unit->positionState.Get(), EPositionState::Standby);
    EXPECT_EQ(south->userQuestData.UnlockIncomeCount, 1);

    // Already in battle, it is not counted again.
    living.unit->OnServerBattleReady();
    EXPECT_EQ(south->userQuestData.UnlockIncomeCount, 1);
    PlayerInfo::Release();
}

TEST(UnitDeath, ALockedCharacterWaitsOffTheFieldAndAnUnlockedOneDies) {
    Stage stage;
    struct Case {
        bool locked;
        EPositionState parked;
    };
    for (const auto& [locked, parked] : {Case{true, EPositionState::Die_Locked}, Case{false, EPositionState::Die}}) {
        Dying<Character> character(stage, "Character", EPositionState::Battle);
        character.unit->isLocked = locked;
        character.unit->OnDie(true, true);
        EXPECT_EQ(character.unit->positionState.Get(), parked) << locked;
        EXPECT_EQ(character.destroys, 0) << locked;
    }
    stage.TakeProblems();
}

}  // namespace
}  // namespace duelgate::test
