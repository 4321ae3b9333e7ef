/*
 * Checks interface effects that SpawnMaster hands out by key: a one-shot that ends by itself, a
 * card glow that stays until it is destroyed, and the spawn that answers whether the wanted
 * component was found. The callback given to On marks the end, which a one-shot reaches in its own
 * time and a switch only through Off. Pooling shows in the same reference coming back from a
 * second spawn.
 */
#include <gtest/gtest.h>

#include "game/battle/units/SpawnMaster.h"
#include "game/core/UICardData.h"
#include "game/fx/UIFx_OneTime.h"
#include "game/fx/UIFx_Switch.h"
#include "platform/render/Sprite.h"
#include "platform/time/Clock.h"
#include "support/LoadedStage.h"

namespace duelgate::test {
namespace {

TEST(InterfaceEffects, AOneShotEndsWithItsEmissionOrItsDurationAndIsPooled) {
    LoadedStage stage;
    for (const auto& [key, seconds] : {std::pair{"TestFlash", 0.5}, {"TestTimedNotice", 0.8}}) {
        const auto effect = SpawnMaster::SpawnEffect<UIFx_OneTime>(key, Vec3(0));
        const double start = Clock::Now();
        double lasted = 0;
        // If the callback does not run, lasted stays 0 and the comparison fails.
        effect->On([&] { lasted = Clock::Now() - start; });
        // One second outlasts both effects, so each is back in the pool when the same key is
        // spawned again.
        stage.Run(1);
        EXPECT_NEAR(lasted, seconds, 0.07) << key;
        EXPECT_EQ(SpawnMaster::SpawnEffect<UIFx_OneTime>(key, Vec3(0)), effect);
    }
}

TEST(InterfaceEffects, ASwitchStaysUntilItIsDestroyedAndKeepsItsOwnPicture) {
    LoadedStage stage;
    const auto spawn = [](ECardClass cardClass) {
        const auto glow = SpawnMaster::SpawnEffect<UIFx_Card_Switch>("TestCardGlow", Vec3(0));
        UICardData card;
        card.cardClass = cardClass;
        glow->SetData(card);
        return glow;
    };
    const auto glow = spawn(ECardClass::ECardClass_Rare);
    // A later glow of another class must not repaint the first, which would happen if the sprite
    // were written to settings that both share.
    spawn(ECardClass::ECardClass_Hero);
    const auto particles = glow->FindComponent<ParticleEmitter>();
    EXPECT_EQ(particles->Settings().sprite->Name(), "frame_card_rare");

    int ends = 0;
    glow->On([&] { ++ends; });
    stage.Run(3);
    EXPECT_TRUE(particles->IsEmitting());
    // Off stops the emission and runs the callback at once, with no frame in between.
    glow->Off();
    EXPECT_FALSE(particles->IsEmitting());
    EXPECT_EQ(ends, 1);
    glow->Destroy();
    // Destroy does not take the object away at once: it is still active after 0.4 s and gone by
    // 0.6 s.
    stage.Run(0.4);
    EXPECT_TRUE(glow->IsActive());
    stage.Run(0.2);
    EXPECT_FALSE(glow->IsActive());
}

TEST(InterfaceEffects, ATrySpawnAnswersWhetherTheEffectHasThePartAskedFor) {
    LoadedStage stage;
    Ref<UIFx_OneTime> flash;
    EXPECT_TRUE(SpawnMaster::TrySpawnEffect("TestFlash", Vec3(1, 0, 0), kNoRotation, flash));
    ASSERT_TRUE(flash);
    EXPECT_EQ(flash->GetObject()->Position(), Vec3(1, 0, 0));

    // A flash is no card glow: the answer is false, and the object is out all the same.
    Ref<UIFx_Card_Switch> glow;
    EXPECT_FALSE(SpawnMaster::TrySpawnEffect("TestFlash", Vec3(0), kNoRotation, glow));
    EXPECT_FALSE(glow);
    // flash still holds the effect of the first call, so a failed spawn has to clear it, not just
    // answer false.
    EXPECT_FALSE(SpawnMaster::TrySpawnEffect("NoSuchEffect", Vec3(0), kNoRotation, flash));
    EXPECT_FALSE(flash);
    stage.TakeProblems();
}

}  // namespace
}  // namespace duelgate::test
