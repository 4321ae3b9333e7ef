#include <gmock/gmock.h>

#include "game/assets/ResourceManager.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/UnitStateController.h"
#include "game/fx/FxBase.h"
#include "game/fx/Fx_MirrorShield_Loop.h"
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

// A unit away from the middle and turned about: each look that hangs on it stands where the unit stands, not where its
// place would be if it were counted from the unit a second time.
TEST(StateLooks, TheLooksHangingOnAUnitStandWhereItStands) {
    LooksStage stage;
    stage.unitObject->SetPosition({6, 0, 9});
    stage.unitObject->SetEuler({0, 180, 0});
    UnitStateController& states = *stage.unit->unitStateCon;
    states.ApplyStatusEffect("haste", EUnitStatusEffectState::Haste, EUnitStatusEffectApplyType::Percent, 10, 0.5f,
                             false, "", "");
    states.AddShield(EShieldType::Normal, 30, 10, EApplyRange::AllUnit, 0);
    states.ApplyCrowdControl(EUnitState::Frozen, 10, "");
    stage.Frame();
    for (const char* key : {UnitStateController::HasteFxKey, "CFX_0018", "FrozenIce"}) {
        SCOPED_TRACE(key);
        const Ref<Object> look = stage.Shown(key);
        ASSERT_TRUE(look);
        const Vec3 at = look->Position();
        EXPECT_NEAR(at.x, 6, 1e-3);
        EXPECT_NEAR(at.z, 9, 1e-3);
    }
    stage.TakeProblems();
}

// A mirror shield's loop arrives, shows its mirrors while the shield stands and bursts when it breaks; the next
// mirror shield uses the same loop again.
TEST(StateLooks, AMirrorShieldArrivesShowsItsMirrorsAndBurstsWhenItBreaks) {
    LooksStage stage;
    UnitStateController& states = *stage.unit->unitStateCon;
    const auto loop = [&]() -> Ref<Fx_MirrorShield_Loop> {
        for (const Ref<Object>& child : stage.unitObject->Children()) {
            if (const Ref<Fx_MirrorShield_Loop> fx = child->FindComponent<Fx_MirrorShield_Loop>()) return fx;
        }
        return nullptr;
    };
    EXPECT_FALSE(loop());
    states.AddShield(EShieldType::Mirror, 30, 10, EApplyRange::AllUnit, 0.5f);
    stage.Frame();
    const Ref<Fx_MirrorShield_Loop> fx = loop();
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->FxKey(), "KFX_0012");
    EXPECT_TRUE(fx->PS_MirrorShield_Arrive->IsPlaying());
    stage.Run(0.6);
    EXPECT_TRUE(fx->PS_MirrorShield_Mirror->IsEmitting());
    const size_t mirrors = fx->PS_MirrorShield_Mirror->Particles().size();
    EXPECT_EQ(mirrors, 3u);

    states.DamegeToShield(100);
    stage.Frame();
    EXPECT_FALSE(fx->PS_MirrorShield_Mirror->IsPlaying());
    int bursting = 0;
    for (const Ref<ParticleEmitter>& explode : fx->PS_MirrorExplodes) bursting += explode && explode->IsPlaying();
    EXPECT_EQ(bursting, 3);

    states.AddShield(EShieldType::Mirror, 30, 10, EApplyRange::AllUnit, 0.5f);
    stage.Frame();
    EXPECT_EQ(loop(), fx);
    EXPECT_TRUE(fx->PS_MirrorShield_Arrive->IsPlaying());
    stage.TakeProblems();
}

}  // namespace
}  // namespace duelgate::test
