// Effects that their owners drive: the mirror shield's loop, which bursts when the shield ends, and the blizzard's
// shrinking ring of orbs and its burst.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "game/fx/Fx_MirrorShield_Loop.h"
#include "game/fx/SCR_BlizzardStarter.h"
#include "platform/text/Format.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

/// A mirror shield whose mirror emitter makes `mirrors` mirrors, each turned by 30 degrees.
std::string MirrorShield(int mirrors) {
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

TEST(StayingEffects, AMirrorShieldArrivesShowsItsMirrorsAndBurstsAtMostThreeOfThem) {
    struct Case {
        int mirrors;
        int explosions;
    };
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
        EXPECT_EQ(fx->ShieldRevolution, Vec3(-1.8f, 0, 0));

        fx->On({});
        EXPECT_TRUE(fx->PS_MirrorShield_Arrive->IsPlaying());
        stage.Run(0.35);
        EXPECT_FALSE(fx->PS_MirrorShield_Mirror->IsEmitting()) << "the arrival's 0.3 s and 0.1 s more";
        stage.Run(0.1);
        EXPECT_TRUE(fx->PS_MirrorShield_Mirror->IsEmitting());
        EXPECT_EQ(static_cast<int>(fx->PS_MirrorShield_Mirror->Particles().size()), c.mirrors);

        fx->Off();
        int playing = 0;
        for (const Ref<ParticleEmitter>& explode : fx->PS_MirrorExplodes) {
            if (!explode->IsPlaying()) continue;
            ++playing;
            // Turned to where its mirror stood: the mirror's 30 degrees and 45 more.
            const Vec3 forward = explode->GetObject()->Forward();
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
    yaml.replace(yaml.find("PS_MirrorExplode: Explode"), 25, "PS_MirrorExplode: Explode, ShieldRadius: 2");
    const Ref<Fx_MirrorShield_Loop> fx = stage.Build(yaml)->FindComponent<Fx_MirrorShield_Loop>();
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->PS_MirrorShield_Mirror->Settings().pivot, Vec3(-3.6f, 0, 0));
    EXPECT_EQ(fx->PS_MirrorShield_AmbRing->GetObject()->LocalScale(), Vec3(2));
}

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
    int arrived = 0;
    blizzard->PlayEffect([&] { ++arrived; });
    stage.Run(0.05);
    EXPECT_FALSE(blizzard->TornadoOrbPs->IsPlaying()) << "its start delay";
    ASSERT_TRUE(stage.RunUntil([&] { return blizzard->TornadoOrbPs->IsPlaying(); }, 0.1));
    // Each orbit frame puts the orbs, which face 90 degrees, at the radius, and then takes a hundredth off it.
    stage.Frame();
    ASSERT_FALSE(blizzard->TornadoOrbPs->Particles().empty());
    for (const Particle& orb : blizzard->TornadoOrbPs->Particles()) {
        EXPECT_NEAR(orb.position.x, blizzard->Radius() + 0.01f, 1e-4);
        EXPECT_NEAR(orb.position.z, 0, 1e-4);
    }
    float last = blizzard->Radius();
    EXPECT_LT(last, 0.05f);
    for (int frame = 0; frame < 8; ++frame) {
        stage.Frame();
        const float now = blizzard->Radius();
        if (last > 0) {
            EXPECT_NEAR(now, last - 0.01f, 1e-5);
        } else {
            EXPECT_EQ(now, last) << "it stays once it is no longer above 0";
        }
        last = now;
    }
    EXPECT_LE(last, 0);
    EXPECT_EQ(arrived, 0);
    ASSERT_TRUE(stage.RunUntil([&] { return arrived > 0; }, 0.5));
    EXPECT_TRUE(blizzard->TornadoExplodePs->IsPlaying());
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
    stage.Run(0.3);
    EXPECT_TRUE(blizzard->TornadoOrbPs->IsPlaying());
    blizzard->GetObject()->SetActive(false);
    EXPECT_FALSE(blizzard->TornadoOrbPs->IsPlaying());
    blizzard->GetObject()->SetActive(true);
    blizzard->PlayEffect([&] { ++second; });
    stage.Run(0.05);
    EXPECT_FALSE(blizzard->TornadoOrbPs->IsPlaying()) << "from the start delay again";
    ASSERT_TRUE(stage.RunUntil([&] { return second > 0; }, 1));
    EXPECT_EQ(first, 0);
}

}  // namespace
}  // namespace duelgate::test
