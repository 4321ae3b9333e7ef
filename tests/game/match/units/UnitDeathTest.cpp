#include <gmock/gmock.h>

#include "UnitStandIns.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/Monster.h"
#include "game/battle/units/SubCharacter.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;

template <class Kind>
Ref<Kind> Spawned(Stage& stage, const char* kind) {
    return stage.Build(Format("Unit:\n  components:\n    {0}: {{}}\n", kind))->template FindComponent<Kind>();
}

// Some skills end a unit inside a hit, which then ends it again.
TEST(UnitDeath, ASecondDeathInOneLifeChangesNothing) {
    UnitStandIns::answers.clear();
    Stage stage;
    const auto character = Spawned<Character>(stage, "Character");
    character->positionState = EPositionState::Battle;
    character->OnDie(true, true);
    character->OnDie(true, true);
    EXPECT_THAT(UnitStandIns::Of(character.Get()).refreshes, ElementsAre(EPositionState::Die));
    EXPECT_EQ(character->positionState.Get(), EPositionState::Die);

    // One in standby is destroyed, once.
    const auto placed = Spawned<Character>(stage, "Character");
    placed->positionState = EPositionState::Standby;
    placed->OnDie(true, false);
    placed->OnDie(true, false);
    EXPECT_THAT(UnitStandIns::Of(placed.Get()).refreshes, ElementsAre(EPositionState::Stop));
    EXPECT_EQ(UnitStandIns::Of(placed.Get()).destroys, 1);

    const auto monster = Spawned<Monster>(stage, "Monster");
    monster->positionState = EPositionState::Battle;
    monster->OnDie(true, true);
    monster->OnDie(true, true);
    EXPECT_THAT(UnitStandIns::Of(monster.Get()).refreshes, ElementsAre(EPositionState::Stop));
    EXPECT_EQ(UnitStandIns::Of(monster.Get()).destroys, 1);

    const auto sub = Spawned<SubCharacter>(stage, "SubCharacter");
    sub->positionState = EPositionState::Battle;
    sub->OnDie(false, true);
    sub->OnDie(false, true);
    EXPECT_THAT(UnitStandIns::Of(sub.Get()).refreshes, ElementsAre(EPositionState::Stop));
    EXPECT_EQ(UnitStandIns::Of(sub.Get()).destroys, 1);

    // The destroyed character's free locks are reset with a client call, which these objects cannot send.
    for (const auto& problem : stage.TakeProblems()) EXPECT_THAT(problem, testing::HasSubstr("called on client"));
    UnitStandIns::answers.clear();
}

TEST(UnitDeath, ALockedCharacterWaitsOffTheFieldAndAnUnlockedOneDies) {
    UnitStandIns::answers.clear();
    Stage stage;
    struct Case {
        bool locked;
        EPositionState parked;
    };
    for (const auto& [locked, parked] : {Case{true, EPositionState::Die_Locked}, Case{false, EPositionState::Die}}) {
        const auto character = Spawned<Character>(stage, "Character");
        character->positionState = EPositionState::Battle;
        character->isLocked = locked;
        character->OnDie(true, true);
        EXPECT_THAT(UnitStandIns::Of(character.Get()).refreshes, ElementsAre(parked)) << locked;
        EXPECT_EQ(UnitStandIns::Of(character.Get()).destroys, 0) << locked;
    }
    stage.TakeProblems();
    UnitStandIns::answers.clear();
}

}  // namespace
}  // namespace duelgate::test
