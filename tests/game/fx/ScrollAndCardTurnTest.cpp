/*
 * Checks two effects that move frame by frame: a scroller that shifts the texture offsets of one
 * renderer, and a glow that turns around a card. Each fixture owns a stage and builds its effect
 * from a short scene text. The tests then let the stage run and compare the offsets or angles with
 * speed times seconds. Both also cover the way back to the start, on deactivation or when the turn
 * ends.
 */
#include <gmock/gmock.h>

#include "game/fx/Fx_CardRotation.h"
#include "game/fx/fx_scrolling_uv.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/WorldShape.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

class TextureScrolling : public testing::Test {
protected:
    // Builds the object inactive so that the material, with or without a mask, is in place before
    // the scroller is first activated.
    Ref<fx_scrolling_uv> Scroller(bool withMask) {
        shared.texture.sprite = &picture;
        if (withMask) shared.mask.sprite = &picture;
        const Ref<Object> fx = stage.Build(
            "Fx: {active: false, components: {WorldShape: {shape: Box}, fx_scrolling_uv: {m_mainOffset: [0.5, 0],"
            " m_mainScrollSpeed: [1, 1], m_maskScrollSpeed: [2, 0]}}}");
        renderer = fx->FindComponent<WorldShape>();
        renderer->SetMaterial(&shared);
        fx->SetActive(true);
        return fx->FindComponent<fx_scrolling_uv>();
    }

    Stage stage;
    Sprite picture;
    Material shared;
    Ref<WorldShape> renderer;
};

TEST_F(TextureScrolling, TheMainPictureScrollsLeftAndUpOnTheRenderersOwnValues) {
    const auto scroller = Scroller(false);
    stage.Run(1);
    // The x offset falls from 0.5 by 1 a second, to -0.5, while y rises from 0 to 1.
    EXPECT_NEAR(scroller->MainOffset().x, 0.5f - 1, 0.05f);
    EXPECT_NEAR(scroller->MainOffset().y, 1, 0.05f);
    EXPECT_EQ(renderer->CurrentMaterial().texture.offset, scroller->MainOffset());
    // The material is shared, so writing the offset into it would move the picture of every
    // renderer that uses it.
    EXPECT_EQ(shared.texture.offset, Vec2(0));
    // Without a mask in the material, the mask stays.
    EXPECT_EQ(renderer->CurrentMaterial().mask.offset, Vec2(0));
}

TEST_F(TextureScrolling, AMaskScrollsTooAndARestartBeginsFromTheTemplatesOffsets) {
    const auto scroller = Scroller(true);
    stage.Run(0.5);
    // Half a second at a speed of 2 moves the mask by -1.
    EXPECT_NEAR(renderer->CurrentMaterial().mask.offset.x, -1, 0.05f);
    scroller->GetObject()->SetActive(false);
    // Deactivation alone resets both sides, with no frame needed: the scroller to its own 0.5 and
    // the renderer to the material's 0.
    EXPECT_EQ(scroller->MainOffset(), Vec2(0.5f, 0));
    EXPECT_EQ(renderer->CurrentMaterial().texture.offset, Vec2(0));
    scroller->GetObject()->SetActive(true);
    stage.Frame();
    // Less than three frames of movement away from 0.5. Going on from the earlier half second
    // would give about 0.
    EXPECT_GT(scroller->MainOffset().x, 0.5f - 3 * Stage::kFrameSeconds);
}

class CardTurn : public testing::Test {
protected:
    Ref<Fx_CardRotation> Glow() {
        return stage
            .Build(
                "Glow: {components: {Fx_CardRotation: {cardOpenPs: Open, cardOpenHaloPs: Halo}},"
                " children: {Open: {components: {ParticleEmitter: {}}}, Halo: {components: {ParticleEmitter: {}}}}}")
            ->FindComponent<Fx_CardRotation>();
    }
    // The turn is read from the Open child, not from the glow object itself.
    float Angle(const Ref<Fx_CardRotation>& glow) const { return glow->GetObject()->FindChild("Open")->Euler().y; }

    Stage stage;
};

TEST_F(CardTurn, HalfARoundThenItStopsAndSnapsBack) {
    const auto glow = Glow();
    const Ref<Object> card = stage.Build("Card: {position: [3, 0, 0]}");
    glow->SetParent(card, 90);
    // The place comes from SetParent, before Play has been called.
    EXPECT_EQ(glow->GetObject()->FindChild("Open")->LocalPosition(), Vec3(0, 0, -200));
    glow->Play();
    stage.Run(1);
    // At 90 degrees a second the turn stands near 90 after one second and has done its half round
    // after two. The next check, at 2.1 s, finds it stopped and back at 0.
    EXPECT_NEAR(Angle(glow), 90, 4);
    EXPECT_TRUE(glow->IsTurning());
    stage.Run(1.1);
    EXPECT_FALSE(glow->IsTurning());
    EXPECT_NEAR(Angle(glow), 0, 1e-3);
}

TEST_F(CardTurn, ABackwardSpeedStopsAtOnce) {
    const auto glow = Glow();
    // At +90 the half round takes two seconds; with the sign reversed the turn is over within two
    // frames.
    glow->SetParent(stage.Build("Card: {}"), -90);
    glow->Play();
    stage.Frames(2);
    EXPECT_FALSE(glow->IsTurning());
    EXPECT_NEAR(Angle(glow), 0, 1e-3);
}

}  // namespace
}  // namespace duelgate::test
