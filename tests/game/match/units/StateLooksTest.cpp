#include <gmock/gmock.h>

#include "game/assets/ResourceManager.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/UnitStateController.h"
#include "game/fx/FxBase.h"
#include "platform/animation/Animator.h"
#include "platform/replication/ReplicationManager.h"
#include "platform/scene/Scenes.h"
#include "support/LoadedStage.h"
#include "support/TestTurn.h"

namespace duelgate::test {

/// Server and client in one process, as the tutorial's match: the state's hooks run where the server sets it.
class LooksHost : public ReplicationManager {
protected:
    void OnConnected() override { BecomeReady(); }
};
REGISTER_COMPONENT(LooksHost);

namespace {

/// A character in battle on a host, with the match's effects and objects at hand.
struct LooksStage : LoadedStage {
    LooksStage() {
        Finish(ResourceManager::Instance().LoadIngameResourcesAsync(host));
        AddAsset("AnimationController", "LooksMotion", "states: {Idle: {}}");
        unitObject = Build(R"(
Unit:
  components:
    NetObject: {}
    Character: {unitStateCon: ., animator: ., unitHeight: 2}
    UnitStateController: {refUnit: ., originUnitObjs: [Model]}
    Animator: {controller: LooksMotion}
  children:
    Model: {}
)");
        Build("Host: {components: {LooksHost: {}}}")->FindComponent<LooksHost>()->StartHost();
        Frames(2);
        Replication::Spawn(unitObject);
        Frames(2);
        unit = unitObject->FindComponent<Character>();
        unit->isActive = true;
        unit->positionState = EPositionState::Battle;
        turn = true;
    }

    ~LooksStage() {
        Unit::Release();
        GameTurnBase::ReleaseStatics();
    }

    /// The effect or object of that key that hangs on the unit and is switched on or shown, if any.
    Ref<Object> Shown(std::string_view key) const {
        for (const Ref<Object>& child : unitObject->Children()) {
            if (!child->IsActive()) continue;
            if (const Ref<Fx_Switch> fx = child->FindComponent<Fx_Switch>()) {
                if (fx->FxKey() == key && fx->isPlayingOn()) return child;
            } else if (child->Name().starts_with(key)) {
                return child;
            }
        }
        return nullptr;
    }

    float AnimatorSpeed() const { return unit->animator->Speed(); }

    TestTurn turn;
    Ref<Object> unitObject;
    Ref<Character> unit;
};

// A freeze puts the unit in a block of ice in a tenth of a second and holds its animation; a stun that replaces it
// melts the ice as fast, lets the animation go on and shows its own effect.
TEST(StateLooks, TheIceGrowsAndMeltsWithTheFreezeAndAStunShowsInItsPlace) {
    LooksStage stage;
    UnitStateController& states = *stage.unit->unitStateCon;
    states.ApplyCrowdControl(EUnitState::Frozen, 10, "");
    stage.Frame();
    EXPECT_EQ(stage.AnimatorSpeed(), 0);
    const Ref<Object> ice = stage.Shown("FrozenIce");
    ASSERT_TRUE(ice);
    stage.Run(0.15);
    EXPECT_EQ(ice->LocalScale(), Vec3(0.8f));  // half the unit's height of 2, × 0.8

    states.ApplyCrowdControl(EUnitState::Stun, 10, "");
    stage.Frame();
    EXPECT_TRUE(stage.Shown("CFX_0002"));
    stage.Run(0.15);
    EXPECT_FALSE(stage.Shown("FrozenIce"));
    EXPECT_EQ(stage.AnimatorSpeed(), 1);

    // The end of the battle clears the states, and with them the effects.
    states.ClearUnitState();
    stage.Frame();
    EXPECT_FALSE(stage.Shown("CFX_0002"));
    stage.TakeProblems();
}

// Status visuals follow their bits; a shield shows while it stands.
TEST(StateLooks, EachStatusAndTheShieldShowWhileTheyLast) {
    LooksStage stage;
    UnitStateController& states = *stage.unit->unitStateCon;
    states.ApplyStatusEffect("slow", EUnitStatusEffectState::Slow, EUnitStatusEffectApplyType::Percent, 10, 0.5f, false,
                             "", "");
    states.AddShield(EShieldType::Normal, 30, 10, EApplyRange::AllUnit, 0);
    stage.Frame();
    EXPECT_TRUE(stage.Shown(UnitStateController::SlowFxKey));
    EXPECT_TRUE(stage.Shown("CFX_0018"));
    EXPECT_FALSE(stage.Shown(UnitStateController::HasteFxKey));

    EXPECT_EQ(states.DamegeToShield(40), 10);
    stage.Frame();
    EXPECT_FALSE(stage.Shown("CFX_0018"));
    EXPECT_TRUE(stage.Shown(UnitStateController::SlowFxKey));
    stage.TakeProblems();
}

}  // namespace
}  // namespace duelgate::test
