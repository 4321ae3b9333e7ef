/*
 * Runs battle effects on a stepped stage and checks when they end, move, turn, call back and
 * disappear. Each test builds its effect from YAML, hands it its target, movement or callbacks,
 * then calls `On` or `PlayEffect` and lets time pass with `Run` or `Frame`. Times are differences
 * of `Clock::Now`, so callbacks are compared with the durations in the YAML. A `Ref` that turns
 * false is the sign that the effect's object is gone.
 */
#include <gtest/gtest.h>

#include "game/battle/units/ProjectileMovement.h"
#include "game/fx/FxBase.h"
#include "game/fx/Fx_Target.h"
#include "platform/time/Clock.h"
#include "support/Stage.h"
#include "support/TestTurn.h"

namespace duelgate::test {
namespace {

// Gives the component of type `T` on the object that the YAML describes. The returned `Ref` does
// not keep the effect alive: the tests below rely on its turning false once the effect is
// destroyed.
template <class T>
Ref<T> BuildEffect(Stage& stage, std::string_view yaml) {
    return stage.Build(yaml)->FindComponent<T>();
}

TEST(WorldEffects, AOneShotEndsByItsDurationOrItsParticles) {
    Stage stage;
    struct Case {
        std::string_view yaml;
        double endsAfter;  // Seconds after `On`; -1 for never.
    };
    // In order: a set duration ends at that time, -1 ends at the moment of `On`, and no duration
    // ends one frame later. A looping emitter named by `onPs` holds the effect for good. A
    // `destroyDelay` does not postpone the end callback, so the last case still ends at 0.5 and
    // not at 0.8.
    for (const Case& c : {
             Case{"Fx: {components: {Fx_OneTime: {fxKey: CFX_T, duration: 0.5}}}", 0.5},
             Case{"Fx: {components: {Fx_OneTime: {fxKey: CFX_T, duration: -1}}}", 0},
             Case{"Fx: {components: {Fx_OneTime: {fxKey: CFX_T}}}", Stage::kFrameSeconds},
             Case{"Fx: {components: {ParticleEmitter: {rate: 5, loop: true}, Fx_OneTime: {fxKey: CFX_T, onPs: .}}}",
                  -1},
             Case{"Fx: {components: {Fx_OneTime: {fxKey: CFX_T, duration: 0.5, destroyDelay: 0.3}}}", 0.5},
         }) {
        const Ref<Fx_OneTime> fx = BuildEffect<Fx_OneTime>(stage, c.yaml);
        const double start = Clock::Now();
        // Stays -1 if the callback does not come, which equals the `endsAfter` of the endless
        // case, so one comparison serves all cases.
        double ended = -1;
        fx->On([&] { ended = Clock::Now() - start; });
        // Two seconds outlast the longest finite case, 0.5 + 0.3 = 0.8 s, so an effect still there
        // is one that does not end by itself.
        stage.Run(2);
        EXPECT_NEAR(ended, c.endsAfter, 0.001) << c.yaml;
        EXPECT_EQ(static_cast<bool>(fx), c.endsAfter < 0) << c.yaml;  // Without a pool for its key it is destroyed.
    }
}

TEST(WorldEffects, AOneShotFollowsItsTargetFromTheFirstFrame) {
    Stage stage;
    const Ref<Object> target = stage.Build("Target: {position: [3, 0, 4]}");
    const Ref<Fx_OneTime> fx =
        BuildEffect<Fx_OneTime>(stage, "Fx: {components: {Fx_OneTime: {fxKey: CFX_T, duration: 1}}}");
    // The target is given before `On`, since the very next check wants the effect at the target's
    // place with no frame in between.
    fx->SetFollowTarget(target);
    fx->On(nullptr);
    EXPECT_EQ(fx->GetObject()->Position(), Vec3(3, 0, 4));
    target->SetPosition({5, 0, 4});
    // A later move of the target, unlike the first placing, needs a frame to reach the effect.
    stage.Frame();
    EXPECT_EQ(fx->GetObject()->Position(), Vec3(5, 0, 4));
}

TEST(WorldEffects, ADestroyDelayKeepsTheOneShotOutAfterItsEnd) {
    Stage stage;
    const Ref<Fx_OneTime> fx = BuildEffect<Fx_OneTime>(
        stage, "Fx: {components: {Fx_OneTime: {fxKey: CFX_T, duration: 0.5, destroyDelay: 0.3}}}");
    fx->On(nullptr);
    // The end comes at 0.5 s and the destruction at 0.5 + 0.3 = 0.8 s. The two runs stop on either
    // side of it, at 0.75 and 0.85 s.
    stage.Run(0.75);
    EXPECT_TRUE(fx);
    stage.Run(0.1);
    EXPECT_FALSE(fx);
}

TEST(WorldEffects, ATimeCallbackComesOnlyWhileTheOneShotIsOut) {
    Stage stage;
    int calls = 0;
    for (const auto& [yaml, expected] : {std::pair{"Fx: {components: {Fx_OneTime: {fxKey: CFX_T, duration: 1}}}", 1},
                                         {"Fx: {components: {Fx_OneTime: {fxKey: CFX_T, duration: 0.4}}}", 0}}) {
        calls = 0;
        // The second argument is the time of the callback, 0.6 s after `On`. An effect of 1 s is
        // still out then and calls once; one of 0.4 s is over, and its callback is dropped rather
        // than called early at the end.
        BuildEffect<Fx_OneTime>(stage, yaml)->On([&] { ++calls; }, 0.6f);
        stage.Run(1.5);
        EXPECT_EQ(calls, expected) << yaml;
    }
}

TEST(WorldEffects, ASwitchCallsBackAtEachOffAndNeverAtItsDestroy) {
    Stage stage;
    // Neither emitter plays on enable, so whatever `isPlayingOn` and `isPlayingOff` tell comes
    // from the calls to `On` and `Off`.
    const Ref<Fx_Switch> fx = BuildEffect<Fx_Switch>(stage, R"(
Fx:
  components: {Fx_Switch: {fxKey: CFX_S, onPs: On, offPs: Off}}
  children:
    On: {components: {ParticleEmitter: {rate: 5, loop: true, playOnEnable: false}}}
    Off: {components: {ParticleEmitter: {rate: 5, loop: true, playOnEnable: false}}}
)");
    int offs = 0;
    fx->On([&] { ++offs; });
    stage.Frame();
    EXPECT_TRUE(fx->isPlayingOn());
    EXPECT_FALSE(fx->isPlayingOff());
    fx->Off();
    // The callback is handed over anew with the second `On`. Two rounds of `On` and `Off` give two
    // calls.
    fx->On([&] { ++offs; });
    fx->Off();
    EXPECT_EQ(offs, 2);
    EXPECT_TRUE(fx->isPlayingOff());
    fx->Destroy();
    // The frame gives a callback from the destruction time to arrive before the count is compared
    // again.
    stage.Frame();
    EXPECT_EQ(offs, 2);
    EXPECT_FALSE(fx);

    const Ref<Fx_OneTime> oneShot = BuildEffect<Fx_OneTime>(stage, "Fx: {components: {Fx_OneTime: {fxKey: CFX_T}}}");
    // A one-shot has no off state. Calling `Off` on it is reported as a problem that names the
    // class and the function, and the test goes on.
    oneShot->Off();
    const auto problems = stage.TakeProblems();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_NE(problems[0].find("Fx_OneTime에서 사용되지 않은 함수(Off)를 호출함"), std::string::npos) << problems[0];
}

TEST(WorldEffects, ATravellingEffectLandsWhenItArrives) {
    Stage stage;
    TestTurn turn;
    turn = true;
    const Ref<Fx_NonTarget> fx = BuildEffect<Fx_NonTarget>(stage, R"(
Fx: {components: {Fx_NonTarget: {fxKey: KFX_T, movingValue: 10, startDelay: 0.2}}}
)");
    // Here the movement is set from code; the falling effect below takes its own from
    // `movementData` in the YAML.
    fx->SetMovementData(std::make_shared<StraightMovementData>());
    const double start = Clock::Now();
    double landed = -1;
    double ended = -1;
    Vec3 landedAt{0};
    // The landing callback gets the place of arrival, and `IsArrived` must already be true while
    // it runs.
    fx->SetFx({0, 0, 5}, [&](Vec3 at) {
        landed = Clock::Now() - start;
        landedAt = at;
        EXPECT_TRUE(fx->IsArrived());
    });
    fx->On([&] { ended = Clock::Now() - start; });

    // 5 units at 10 a second, after the wait of 0.2 s.
    stage.Run(0.6);
    EXPECT_EQ(landed, -1);
    stage.Run(0.2);
    // One frame of tolerance, because an arrival between two frames is noticed only at the later
    // one.
    EXPECT_NEAR(landed, 0.2 + 0.5, Stage::kFrameSeconds + 0.001);
    EXPECT_EQ(landedAt, Vec3(0, 0, 5));
    // Landing and end fall at the same clock time, and with no `destroyDelay` set the effect is
    // gone by the end of the run.
    EXPECT_EQ(ended, landed);
    EXPECT_FALSE(fx);
}

TEST(WorldEffects, AFallingEffectFliesByItsTemplateFromItsOffsetToWhereItWasSpawned) {
    Stage stage;
    TestTurn turn;
    turn = true;
    // The second value is the x offset expected from the spawn place, not a position. For SOUTH
    // the start is (1, 0, 1) + (2, 5, 0) = (3, 5, 1); for NORTH the x part changes sign and the
    // start is (-1, 5, 1). The height stays the same for both.
    for (const auto& [viewer, startX] : {std::pair{FieldType::SOUTH, 2.0f}, {FieldType::NORTH, -2.0f}}) {
        const Ref<Fx_NonTarget> fx = BuildEffect<Fx_NonTarget>(stage, R"(
Fx:
  position: [1, 0, 1]
  components:
    Fx_NonTarget:
      fxKey: KFX_F
      movingValue: 100
      startOffset: [2, 5, 0]
      useSpawnPosAsDestination: true
      reverseType: WORLDROT_REVERSE_Y
      movementData: {kind: StraightMovement}
)");
        Vec3 landedAt{0};
        // The zero vector is not where the effect lands: with `useSpawnPosAsDestination` it comes
        // down at its own `position`, (1, 0, 1).
        fx->SetFx(Vec3{0}, [&](Vec3 at) { landedAt = at; });
        // The viewer's side comes in with `On`, so `StartPos` is read after it and before the
        // first frame moves the effect.
        fx->On(nullptr, viewer);
        EXPECT_EQ(fx->StartPos(), Vec3(1 + startX, 5, 1)) << NameOf(viewer);
        // The path is about 5.4 units long, which at 100 a second takes some 0.05 s, so the run
        // has ample time for the landing.
        stage.Run(0.5);
        EXPECT_EQ(landedAt, Vec3(1, 0, 1));
    }
}

TEST(WorldEffects, AStunGunAimsAtItsTargetShootsAndEnds) {
    Stage stage;
    // Pairs the distance of the target with the particle speed expected from it. The near target
    // brings the speed down to 0.
    for (const auto& [distance, speed] : {std::pair{7.0f, 50.0f}, {3.0f, 0.0f}}) {
        const Ref<Fx_StunGun> gun = BuildEffect<Fx_StunGun>(stage, R"(
Gun:
  components: {Fx_StunGun: {fxKey: KFX_0016_1, aimingDuarion: 0.6, destroyDelay: 0.3, mainRangeParticle: Range}}
  children:
    Range: {components: {ParticleEmitter: {playOnEnable: false}}}
)");
        // Aiming sets the speed of the `mainRangeParticle` and turns the gun, both before `On`.
        // The target lies along x, so the gun must face `kRight`.
        gun->Aim({distance, 0, 0});
        const auto range = gun->GetObject()->FindChild("Range")->FindComponent<ParticleEmitter>();
        EXPECT_EQ(range->Settings().speed.from, speed) << distance;
        EXPECT_NEAR(AngleBetween(gun->GetObject()->Forward(), kRight), 0, 0.01);

        const double start = Clock::Now();
        double shot = -1;
        // The end callback is set apart from `On`, which gets null here. It marks the end of the
        // aim at 0.6 s and not the destruction.
        gun->SetEndCallback([&] { shot = Clock::Now() - start; });
        gun->On(nullptr);
        // The gun outlives its shot by the `destroyDelay`, until 0.6 + 0.3 = 0.9 s. It is checked
        // at 0.85 s, still there, and at 1 s, gone.
        stage.Run(0.85);
        EXPECT_NEAR(shot, 0.6, Stage::kFrameSeconds + 0.001);
        EXPECT_TRUE(gun);
        stage.Run(0.15);
        EXPECT_FALSE(gun);  // After the aim and the destroy delay.
    }
}

TEST(WorldEffects, TheStunSkillsAimStretchesToTheTarget) {
    Stage stage;
    const Ref<Fx_Skill_ST_0014> fx = BuildEffect<Fx_Skill_ST_0014>(stage, R"(
Aim:
  components: {Fx_Skill_ST_0014: {key: KFX_0014, aimingParticle: Beam, shotParticle: Shot}}
  children:
    Beam: {components: {ParticleEmitter: {playOnEnable: false}}}
    Shot: {components: {ParticleEmitter: {playOnEnable: false}}}
)");
    // The first value becomes the duration of the beam's emitter. The second sets its geometry:
    // for 10 the beam sits at 6 along z and is scaled to 6 along y, without a frame having passed.
    fx->SetData(0.8f, 10);
    const Ref<Object> beam = fx->GetObject()->FindChild("Beam");
    EXPECT_EQ(beam->LocalPosition(), Vec3(0, 0, 6));
    EXPECT_EQ(beam->LocalScale(), Vec3(1, 6, 1));
    EXPECT_EQ(beam->FindComponent<ParticleEmitter>()->Settings().duration, 0.8f);
    fx->PlayEffect();
    // The aim lasts 0.8 s. At 0.7 s the shot must not emit yet, at 0.9 s the effect must still be
    // there for the shot, and at 1.4 s it is gone.
    stage.Run(0.7);
    EXPECT_FALSE(fx->GetObject()->FindChild("Shot")->FindComponent<ParticleEmitter>()->IsEmitting());
    stage.Run(0.2);
    EXPECT_TRUE(fx);
    stage.Run(0.5);
    EXPECT_FALSE(fx);  // After the aim and the shot.
}

TEST(WorldEffects, ParticlesTurnForTheViewersSide) {
    Stage stage;
    const Ref<ParticleEmitter> ps =
        stage.Build("Ps: {rotation: [0, 45, 0], components: {ParticleEmitter: {}}}")->FindComponent<ParticleEmitter>();
    struct Case {
        EEffectReverseType type;
        FieldType viewer;
        Vec3 euler;
    };
    // NONE and WORLDROT_REVERSE_Y leave the 45 degrees alone. REVERSE_XY and REVERSE_Y replace the
    // rotation instead of adding to it, so the 45 degrees are lost even for SOUTH, where the
    // result is zero. A viewer of NONE is treated like SOUTH in the case shown.
    for (const Case& c : {Case{EEffectReverseType::NONE, FieldType::NORTH, {0, 45, 0}},
                          Case{EEffectReverseType::WORLDROT_REVERSE_Y, FieldType::NORTH, {0, 45, 0}},
                          Case{EEffectReverseType::REVERSE_XY, FieldType::NORTH, {-90, 180, 0}},
                          Case{EEffectReverseType::REVERSE_Y, FieldType::NORTH, {0, 180, 0}},
                          Case{EEffectReverseType::REVERSE_XY, FieldType::SOUTH, {0, 0, 0}},
                          Case{EEffectReverseType::REVERSE_Y, FieldType::NONE, {0, 0, 0}}}) {
        // All cases share one emitter, so the rotation left by the case before is put back first.
        ps->GetObject()->SetEuler({0, 45, 0});
        EffectHelper::Reverse(c.type, ps, c.viewer);
        // Compares the angle between the rotations, since different Euler triples can describe the
        // same rotation.
        EXPECT_NEAR(AngleBetween(ps->GetObject()->Rotation(), FromEuler(c.euler)), 0, 0.01)
            << NameOf(c.type) << " " << NameOf(c.viewer);
    }
}

TEST(WorldEffects, AReturnCastsParticlesLastItsDurationAndItsShotFollows) {
    Stage stage;
    const Ref<Fx_OneTime_ReturnCast> fx = BuildEffect<Fx_OneTime_ReturnCast>(stage, R"(
Fx:
  components: {Fx_OneTime_ReturnCast: {fxKey: KFX_R, duration: 0.7, castPs: [Cast], shotPs: [Shot]}}
  children:
    Cast: {components: {ParticleEmitter: {playOnEnable: false}}}
    Shot: {components: {ParticleEmitter: {playOnEnable: false}}}
)");
    fx->On(nullptr);
    const auto& cast = fx->GetObject()->FindChild("Cast")->FindComponent<ParticleEmitter>()->Settings();
    // The cast emitter gets twice the effect's duration, 2 * 0.7 = 1.4, with a particle lifetime
    // of 0.7. The shot is delayed by the same 0.7 and so begins when that time is over.
    EXPECT_EQ(cast.duration, 1.4f);
    EXPECT_EQ(cast.lifetime.from, 0.7f);
    EXPECT_EQ(fx->GetObject()->FindChild("Shot")->FindComponent<ParticleEmitter>()->Settings().delay, 0.7f);
}

}  // namespace
}  // namespace duelgate::test
