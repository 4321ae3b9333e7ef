// Effects that their owners drive: the orbs that show a stack count, the mirror shield's loop, which bursts when the
// shield ends, the blizzard's shrinking ring of orbs and its burst, and the path of flames along a straight attack.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/assets/ResourceManager.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/fx/Fx_FlamePath.h"
#include "game/fx/Fx_MirrorShield_Loop.h"
#include "game/fx/Fx_Orb.h"
#include "game/fx/SCR_BlizzardStarter.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"
#include "support/LoadedStage.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

/// A mirror shield whose mirror emitter makes `mirrors` mirrors, each turned by 30 degrees.
std::string MirrorShield(int mirrors) {
    // The text goes through Format, so doubled braces stand for single ones and {0} takes the
    // number of mirrors. Ring sits below Mirror, which lets the tests see whether stopping the
    // mirrors also ends the ring.
    return Format(R"(
Fx:
  components:
    Fx_MirrorShield_Loop: {{fxKey: KFX_T, PS_MirrorShield_Arrive: Arrive, PS_MirrorShield_Mirror: Mirror,
                           PS_MirrorShield_AmbRing: Mirror/Ring, PS_MirrorExplode: Explode}}
  children:
    Arrive: {{components: {{ParticleEmitter: {{burst: 1, duration: 0.3, lifetime: 0.3}}}}}}
    Mirror:
      components: {{ParticleEmitter: {{burst: {0}, max: 10, loop: true, duration: 1, lifetime: 3, rotation: 30}}}}
      children:
        Ring: {{components: {{ParticleEmitter: {{burst: 1, loop: true, duration: 1, lifetime: 1}}}}}}
    Explode: {{position: [0, 1, 0], components: {{ParticleEmitter: {{burst: 4, duration: 0.2, lifetime: 0.5}}}}}}
)",
                  mirrors);
}

/// Three orbs, each a glow that emits as long as it plays.
constexpr const char* kOrbs = R"(
Fx:
  components:
    Fx_Orb: {fxKey: KFX_T, orbPslist: [Orb1, Orb2, Orb3]}
  children:
    Orb1: {position: [1, 0, 0], components: {ParticleEmitter: {rate: 20, loop: true, lifetime: 2}}}
    Orb2: {position: [0, 0, 1], components: {ParticleEmitter: {rate: 20, loop: true, lifetime: 2}}}
    Orb3: {position: [-1, 0, 0], components: {ParticleEmitter: {rate: 20, loop: true, lifetime: 2}}}
)";

TEST(StayingEffects, OrbsShowTheirCountClampedToTheOrbsThereAreAndGoOnWithoutRestarting) {
    // A requested count and, for each of the three orbs, whether it should emit.
    struct Case {
        int count;
        std::vector<bool> emitting;
    };
    // Values outside the range are clamped: 5 lights all three orbs, and -1 counts as 0.
    for (const Case& c : {Case{5, {true, true, true}}, Case{2, {true, true, false}}, Case{0, {false, false, false}},
                          Case{-1, {false, false, false}}}) {
        SCOPED_TRACE(c.count);
        Stage stage;
        const Ref<Fx_Orb> orbs = stage.Build(kOrbs)->FindComponent<Fx_Orb>();
        ASSERT_TRUE(orbs);
        ASSERT_EQ(orbs->orbPosList.size(), 3u);
        // The positions are taken from the orbs themselves when the effect is built; entry 1 is
        // the place of Orb2.
        EXPECT_EQ(orbs->orbPosList[1].pos, Vec3(0, 0, 1));
        orbs->On({});
        orbs->NumberOfOrbs(c.count);
        EXPECT_EQ(orbs->NumberOfOrbs(), std::clamp(c.count, 0, 3));
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(orbs->orbPslist[i]->IsEmitting(), c.emitting[i]) << i;
    }

    // From one to two: the first keeps the particles of its run, the second starts, both turned to face up.
    Stage stage;
    // A fresh stage, so that the first orb's run starts here and nothing is left over from the
    // cases above.
    const Ref<Fx_Orb> orbs = stage.Build(kOrbs)->FindComponent<Fx_Orb>();
    orbs->NumberOfOrbs(1);
    // At 20 particles a second, half a second gives the first orb particles whose age can be
    // compared.
    stage.Run(0.5);
    const float oldest = orbs->orbPslist[0]->Particles().front().Age();
    orbs->NumberOfOrbs(2);
    // No frame has run since the age was read, so it must match exactly; a restarted emitter would
    // have lost this particle.
    EXPECT_EQ(orbs->orbPslist[0]->Particles().front().Age(), oldest);
    EXPECT_TRUE(orbs->orbPslist[1]->IsEmitting());
    for (size_t i = 0; i < 2; ++i) {
        // Compares the rotations themselves, because several sets of Euler angles can describe the
        // same one.
        EXPECT_NEAR(AngleBetween(orbs->orbPslist[i]->GetObject()->Rotation(), FromEuler(Vec3{-90, 180, 0})), 0, 1e-2)
            << i;
    }
    EXPECT_FALSE(orbs->orbPslist[2]->IsEmitting());
}

TEST(StayingEffects, OrbsTurnTheirRingToTheViewersSideAndHaveNoOffLook) {
    struct Case {
        FieldType viewer;
        float yaw;
    };
    // Only SOUTH gives a yaw of 0; NONE is treated like NORTH and gets 180.
    for (const Case c : {Case{FieldType::SOUTH, 0}, Case{FieldType::NORTH, 180}, Case{FieldType::NONE, 180}}) {
        SCOPED_TRACE(NameOf(c.viewer));
        Stage stage;
        const Ref<Fx_Orb> orbs = stage.Build(kOrbs)->FindComponent<Fx_Orb>();
        // Starts at 90 degrees, which is neither result, so a SetFx that left the ring alone would
        // fail in each case.
        orbs->GetObject()->SetEuler({0, 90, 0});
        orbs->SetFx(c.viewer);
        stage.Frames(2);
        EXPECT_NEAR(AngleBetween(orbs->GetObject()->Rotation(), FromEuler(Vec3{0, c.yaw, 0})), 0, 1e-2);
        // For the orbs, Off only leaves a problem that names the call; it is no way to put them
        // out. Their count is what does that.
        orbs->Off();
        const std::vector<std::string> problems = stage.TakeProblems();
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("(Off)"), std::string::npos);
    }
}

TEST(StayingEffects, AMirrorShieldArrivesShowsItsMirrorsAndBurstsAtMostThreeOfThem) {
    struct Case {
        int mirrors;
        int explosions;
    };
    // There are three explosion emitters, so five mirrors still give three bursts, while two
    // mirrors give two and none gives none.
    for (const Case c : {Case{5, 3}, Case{3, 3}, Case{2, 2}, Case{0, 0}}) {
        SCOPED_TRACE(c.mirrors);
        Stage stage;
        const Ref<Fx_MirrorShield_Loop> fx =
            stage.Build(MirrorShield(c.mirrors))->FindComponent<Fx_MirrorShield_Loop>();
        ASSERT_TRUE(fx);
        // Three explosions, built once: the template's and two copies in its place.
        for (const Ref<ParticleEmitter>& explode : fx->PS_MirrorExplodes) {
            ASSERT_TRUE(explode);
            EXPECT_EQ(explode->GetObject()->LocalPosition(), Vec3(0, 1, 0));
            EXPECT_FALSE(explode->IsPlaying());
        }
        // The offset for the default radius; the wide shield further down has twice this value.
        EXPECT_EQ(fx->ShieldRevolution, Vec3(-1.8f, 0, 0));

        fx->On({});
        EXPECT_TRUE(fx->PS_MirrorShield_Arrive->IsPlaying());
        // The two looks at the mirrors fall at 0.35 and 0.45 s, on either side of the 0.4 s at
        // which they should start.
        stage.Run(0.35);
        EXPECT_FALSE(fx->PS_MirrorShield_Mirror->IsEmitting()) << "the arrival's 0.3 s and 0.1 s more";
        stage.Run(0.1);
        EXPECT_TRUE(fx->PS_MirrorShield_Mirror->IsEmitting());
        // The mirror emitter loops once a second, so only its first burst has come by now and the
        // count equals the burst size.
        EXPECT_EQ(static_cast<int>(fx->PS_MirrorShield_Mirror->Particles().size()), c.mirrors);

        fx->Off();
        // Counted straight after Off, with no frame between, so the bursts must start inside that
        // call.
        int playing = 0;
        for (const Ref<ParticleEmitter>& explode : fx->PS_MirrorExplodes) {
            if (!explode->IsPlaying()) continue;
            ++playing;
            // Turned to where its mirror stood: the mirror's 30 degrees and 45 more.
            const Vec3 forward = explode->GetObject()->Forward();
            // A yaw of 75 degrees turns the forward axis to (sin 75, 0, cos 75), about (0.97, 0,
            // 0.26).
            EXPECT_NEAR(forward.x, std::sin(glm::radians(75.0f)), 1e-4);
            EXPECT_NEAR(forward.z, std::cos(glm::radians(75.0f)), 1e-4);
        }
        EXPECT_EQ(playing, c.explosions);
        EXPECT_FALSE(fx->PS_MirrorShield_Mirror->IsPlaying());
        EXPECT_TRUE(fx->PS_MirrorShield_Mirror->Particles().empty());
        EXPECT_FALSE(fx->PS_MirrorShield_Mirror->IsAlive()) << "its ring goes with it";
    }
}

TEST(StayingEffects, AWideMirrorShieldWidensItsRingAndMovesItsMirrorsOut) {
    Stage stage;
    std::string yaml = MirrorShield(3);
    // Adds a field to the scene text by replacing the last entry of the component. The 25 is the
    // length of the text searched for, so the two must change together. If the text is not found,
    // replace throws because the position lies past the end.
    yaml.replace(yaml.find("PS_MirrorExplode: Explode"), 25, "PS_MirrorExplode: Explode, ShieldRadius: 2");
    const Ref<Fx_MirrorShield_Loop> fx = stage.Build(yaml)->FindComponent<Fx_MirrorShield_Loop>();
    ASSERT_TRUE(fx);
    // A radius of 2 doubles the default -1.8 to -3.6 and scales the ring by 2 on all axes.
    EXPECT_EQ(fx->PS_MirrorShield_Mirror->Settings().pivot, Vec3(-3.6f, 0, 0));
    EXPECT_EQ(fx->PS_MirrorShield_AmbRing->GetObject()->LocalScale(), Vec3(2));
}

// The radius starts at OrbitOffset and loses OrbitDisappearRate each frame, so 0.05 is used up
// after about five frames. The three remaining times are in seconds.
constexpr const char* kBlizzard = R"(
Fx:
  components:
    SCR_BlizzardStarter: {spellKey: CFX_T, TornadoOrbPs: Orbs, TornadoExplodePs: Burst, OrbitOffset: 0.05,
                          OrbitDisappearRate: 0.01, StartDelay: 0.1, BlizzardDelay: 0.5, BlizzardDuration: 0.5}
  children:
    Orbs: {components: {ParticleEmitter: {burst: 4, loop: true, duration: 1, lifetime: 5, speed: 0, rotation: 90}}}
    Burst: {components: {ParticleEmitter: {burst: 4, duration: 0.2, lifetime: 0.3}}}
)";

TEST(StayingEffects, ABlizzardsRingShrinksEachFrameUntilNothingIsLeftThenBurstsAndGoes) {
    Stage stage;
    const Ref<SCR_BlizzardStarter> blizzard = stage.Build(kBlizzard)->FindComponent<SCR_BlizzardStarter>();
    ASSERT_TRUE(blizzard);
    // Counts the calls instead of setting a flag, so that a second call would show in the last
    // check.
    int arrived = 0;
    blizzard->PlayEffect([&] { ++arrived; });
    stage.Run(0.05);
    EXPECT_FALSE(blizzard->TornadoOrbPs->IsPlaying()) << "its start delay";
    ASSERT_TRUE(stage.RunUntil([&] { return blizzard->TornadoOrbPs->IsPlaying(); }, 0.1));
    // Each orbit frame puts the orbs, which face 90 degrees, at the radius, and then takes a hundredth off it.
    stage.Frame();
    ASSERT_FALSE(blizzard->TornadoOrbPs->Particles().empty());
    for (const Particle& orb : blizzard->TornadoOrbPs->Particles()) {
        // The orbs were placed before the radius was reduced, so Radius() already holds the next
        // frame's value and 0.01 has to be added back. Facing 90 degrees puts them on the x axis,
        // with z at 0.
        EXPECT_NEAR(orb.position.x, blizzard->Radius() + 0.01f, 1e-4);
        EXPECT_NEAR(orb.position.z, 0, 1e-4);
    }
    float last = blizzard->Radius();
    EXPECT_LT(last, 0.05f);
    for (int frame = 0; frame < 8; ++frame) {
        stage.Frame();
        const float now = blizzard->Radius();
        // Rounding can leave a trace above 0 after five steps, and one more step then ends near
        // -0.01. The loop therefore asks only that the radius stops once it is no longer positive,
        // and the check after it accepts any value up to 0.
        if (last > 0) {
            EXPECT_NEAR(now, last - 0.01f, 1e-5);
        } else {
            EXPECT_EQ(now, last) << "it stays once it is no longer above 0";
        }
        last = now;
    }
    EXPECT_LE(last, 0);
    // The ring has closed, but the callback waits for the burst.
    EXPECT_EQ(arrived, 0);
    ASSERT_TRUE(stage.RunUntil([&] { return arrived > 0; }, 0.5));
    EXPECT_TRUE(blizzard->TornadoExplodePs->IsPlaying());
    // Two looks at the end of the burst's 0.5 s: the effect is still there at 0.45 s and gone at
    // 0.55 s. The reference turns false once its object is destroyed.
    stage.Run(0.45);
    EXPECT_TRUE(blizzard);
    stage.Run(0.1);
    EXPECT_FALSE(blizzard) << "without a pool for its key it is destroyed";
    EXPECT_EQ(arrived, 1);
}

TEST(StayingEffects, ABlizzardDisabledInItsOrbitStartsOverWithTheNewCallbackOnly) {
    Stage stage;
    const Ref<SCR_BlizzardStarter> blizzard = stage.Build(kBlizzard)->FindComponent<SCR_BlizzardStarter>();
    int first = 0, second = 0;
    blizzard->PlayEffect([&] { ++first; });
    // After 0.3 s the start delay of 0.1 s is over and the burst has not come yet, so the effect
    // is cut off in its orbit.
    stage.Run(0.3);
    EXPECT_TRUE(blizzard->TornadoOrbPs->IsPlaying());
    // Switching the object off stops the orbs at once, without waiting for a frame.
    blizzard->GetObject()->SetActive(false);
    EXPECT_FALSE(blizzard->TornadoOrbPs->IsPlaying());
    blizzard->GetObject()->SetActive(true);
    blizzard->PlayEffect([&] { ++second; });
    // The new run is only 0.05 s old here. If the old one had gone on, its orbs would already be
    // playing.
    stage.Run(0.05);
    EXPECT_FALSE(blizzard->TornadoOrbPs->IsPlaying()) << "from the start delay again";
    ASSERT_TRUE(stage.RunUntil([&] { return second > 0; }, 1));
    // The callback of the broken run is dropped, not called late or together with the new one.
    EXPECT_EQ(first, 0);
}

/// The game's own path of flames, with its flames, from the pool.
struct FlameStage : LoadedStage {
    // The base stage is complete before this body runs, so its host can be used to finish loading
    // the battle resources from which the path is spawned.
    FlameStage() { Finish(ResourceManager::Instance().LoadIngameResourcesAsync(host)); }

    // Hands back a path that has its attack but is not lit yet: SetFx has to come before On,
    // because On does nothing without the attack. Range is the reach in units and duration the
    // burn in seconds.
    Ref<Fx_FlamePath> Path(float range, float duration) {
        const Ref<Fx_FlamePath> path = SpawnMaster::SpawnEffect<Fx_FlamePath>("KFX_0008_1", Vec3{5, 0, 5});
        StraightRangeAttackData data;
        data.range = range;
        data.duration = duration;
        path->SetFx(data);
        return path;
    }
};

TEST(StayingEffects, AFlamePathLightsAFlameAUnitForEachWholeUnitOfReachBurnsAndPutsThemOutFromTheFarEnd) {
    struct Case {
        float range;
        size_t flames;
    };
    constexpr double kFrame = Stage::kFrameSeconds;
    // Reach is cut down to whole units, not rounded: 3.7 gives three flames and 0.5 gives none,
    // though the path must still end by itself.
    for (const Case c : {Case{4, 4}, Case{3.7f, 3}, Case{0.5f, 0}}) {
        SCOPED_TRACE(c.range);
        FlameStage stage;
        const Ref<Fx_FlamePath> path = stage.Path(c.range, 0.5f);
        ASSERT_TRUE(path);
        // The times below are worked out from this pace, so it is checked first.
        EXPECT_FLOAT_EQ(path->SpreadTime, 0.1f);
        const double start = Clock::Now();
        path->On({});

        // Lit at the pace of 0.1 s, the first at once, each a unit further along the path's forward axis.
        std::vector<double> lit;
        // Notes the time whenever the list has grown. The last flame ends the loop before its time
        // is noted, so that is done just after it: for four flames, three times come from the loop
        // and one from the line that follows. The limit of 1 s keeps a stuck path from hanging the
        // test.
        while (path->psGobjs.size() < c.flames && Clock::Now() - start < 1) {
            if (path->psGobjs.size() > lit.size()) lit.push_back(Clock::Now() - start);
            stage.Frame();
        }
        lit.push_back(Clock::Now() - start);
        ASSERT_EQ(path->psGobjs.size(), c.flames);
        // A copy, because the path's own list shrinks as the flames go out and the full order is
        // needed at the end.
        const std::vector<Ref<Object>> flames = path->psGobjs;
        for (size_t i = 0; i < flames.size(); ++i) {
            EXPECT_EQ(flames[i]->Parent(), path->GetObject());
            // Counting starts one unit away: the first flame stands at z 1 and not on the path's
            // own position.
            EXPECT_EQ(flames[i]->LocalPosition(), Vec3(0, 0, static_cast<float>(i + 1)));
            // Each wait can only end on a frame, so the lateness adds up: the first flame may be
            // off by one frame, the fourth, due at 0.3 s, by four.
            EXPECT_NEAR(lit[i], 0.1 * static_cast<double>(i), (static_cast<double>(i) + 1) * kFrame);
            EXPECT_TRUE(flames[i]->FindInChildren<ParticleEmitter>()->IsPlaying()) << "it burns as it comes";
        }

        // The burn of 0.5 s from the last; then out from the far end at the same pace.
        const double burning = Clock::Now() - start;
        std::vector<Ref<Object>> out;
        // Holds the list as it was before the latest change, so that when it gets shorter the
        // flame that left is its last entry.
        std::vector<Ref<Object>> before = path->psGobjs;
        while (!before.empty() && Clock::Now() - start < 3) {
            stage.Frame();
            if (path->psGobjs.size() < before.size()) {
                if (out.empty()) {
                    // Only the first flame to go out marks the end of the burn; the later ones
                    // follow at the spreading pace.
                    EXPECT_NEAR(Clock::Now() - start - burning, 0.5, 2 * kFrame);
                }
                out.push_back(before.back());
                // A flame must be detached when it goes back, or it would still hang below the
                // path while in the pool.
                EXPECT_EQ(out.back()->Parent(), nullptr);
                EXPECT_FALSE(out.back()->IsActive()) << "back in the pool";
                before = path->psGobjs;
            }
        }
        // The flames must leave in exactly the reverse of the order in which they were lit.
        EXPECT_EQ(out, std::vector<Ref<Object>>(flames.rbegin(), flames.rend()));
        const double gone = Clock::Now() - start;
        // For four flames this is 0.5 s of burning and three steps of 0.1 s, 0.8 s in all, with
        // one frame of tolerance for each flame.
        if (c.flames > 0) EXPECT_NEAR(gone - burning, 0.5 + 0.1 * static_cast<double>(c.flames - 1), c.flames * kFrame);

        // A second after the last flame the path returns itself.
        ASSERT_TRUE(stage.RunUntil([&] { return !path->GetObject()->IsActive(); }, 2));
        // Without flames there is no last one to count from, so the second is measured from the
        // end of the 0.5 s burn.
        EXPECT_NEAR(Clock::Now() - start - (c.flames > 0 ? gone : burning + 0.5), 1, 3 * kFrame);
        EXPECT_FALSE(path->refData) << "its attack goes when it is put away";
    }
}

TEST(StayingEffects, AFlamePathWithoutItsAttackStaysIdleAndHasNoOffLook) {
    FlameStage stage;
    // Spawned directly, not through the stage's Path, so SetFx is not called and the path has no
    // attack.
    const Ref<Fx_FlamePath> path = SpawnMaster::SpawnEffect<Fx_FlamePath>("KFX_0008_1", Vec3{0});
    ASSERT_TRUE(path);
    path->On({});
    path->Off();
    stage.Run(0.5);
    EXPECT_TRUE(path->psGobjs.empty());
    // With no attack the run does not start, so the path does not put itself away either and stays
    // active until someone else removes it.
    EXPECT_TRUE(path->GetObject()->IsActive());
    const std::vector<std::string> problems = stage.TakeProblems();
    // One problem from On, which misses the attack, and one from Off, in the order of the calls.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("SCR_FlamePath : refData"), std::string::npos);
    EXPECT_NE(problems[1].find("(Off)"), std::string::npos);
}

}  // namespace
}  // namespace duelgate::test
