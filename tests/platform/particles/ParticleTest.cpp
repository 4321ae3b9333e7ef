/*
 * Plays particle emitters for set times and checks how many particles are born, how they move and
 * which pixels they cover. Play builds an emitter from template fields and starts it; the tests
 * then advance the stage and read the live particle list, or compose a frame and measure its
 * vertices. Expected values follow from rates, lifetimes and scales, and must not depend on how
 * time is cut into frames.
 */
#include <gmock/gmock.h>

#include "platform/object/UiRect.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/render/Compositor.h"
#include "platform/render/DrawList.h"
#include "platform/scene/Template.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

struct ParticleTest : testing::Test {
    Ref<ParticleEmitter> Play(const std::string& fields, const std::string& objectKeys = "") {
        const auto emitter = stage.Build("Fx: {components: {ParticleEmitter: {" + fields + "}}, " + objectKeys + "}")
                                 ->FindComponent<ParticleEmitter>();
        emitter->Play();
        return emitter;
    }

    Stage stage;
};

TEST_F(ParticleTest, BearsTheSameNumberAtAnyFrameRate) {
    // Counts after 2.4 seconds, with a lifetime long enough that none dies. With the delay of
    // 0.55, 1.85 seconds remain and births at 0, 0.1 up to 1.8 make 19. Rounds of 0.11 begin 22
    // times, with 2 particles each: 44. At half speed only 1.2 seconds pass, less than the delay
    // of 2.
    const std::pair<const char*, size_t> cases[] = {
        {"rate: 10", 10},
        {"rate: 10, loop: true, delay: 0.55", 19},
        {"burst: 3, bursts: {0.5: 4}", 7},
        {"burst: 2, duration: 0.11, loop: true", 44},
        {"rate: 1000, max: 25", 25},
        {"burst: 5, delay: 2, timeScale: 0.5", 0},
    };
    // Eight frames last 0.3 seconds each, so one frame has to catch up on several rounds of 0.11.
    for (const int frames : {8, 100}) {
        for (const auto& [fields, count] : cases) {
            const auto emitter = Play(std::string("lifetime: 9, ") + fields);
            for (int i = 0; i < frames; ++i) stage.Frame(2.4 / frames);
            EXPECT_EQ(emitter->Particles().size(), count) << fields << " in " << frames;
        }
    }
}

TEST_F(ParticleTest, EmitsThenPlaysOutThenLivesOnlyInItsChild) {
    const auto emitter = Play("burst: 1, delay: 0.2, duration: 0.3, lifetime: 0.8",
                              "children: {Smoke: {components: {ParticleEmitter: {burst: 1, lifetime: 2}}}}");
    EXPECT_TRUE(emitter->IsEmitting());
    // Emission ends at 0.2 + 0.3 = 0.5 and the particle dies at 0.2 + 0.8 = 1. The checks at 0.6,
    // 1.2 and 2.2 fall between these ends and after that of the child, whose particle lives for 2.
    stage.Run(0.6);
    EXPECT_FALSE(emitter->IsEmitting());
    EXPECT_TRUE(emitter->IsPlaying());
    stage.Run(0.6);
    EXPECT_FALSE(emitter->IsPlaying());
    EXPECT_TRUE(emitter->IsAlive());
    stage.Run(1);
    EXPECT_FALSE(emitter->IsAlive());
}

TEST_F(ParticleTest, StoppingSparesOrClearsParticlesAndDeactivationClears) {
    const auto emitter = Play("burst: 4, loop: true, lifetime: 5, playOnEnable: true");
    stage.Frame();
    // Playing again while it plays must not add a second burst to the 4.
    emitter->Play();
    emitter->Stop();
    stage.Run(2);
    EXPECT_EQ(emitter->Particles().size(), 4u);
    EXPECT_FALSE(emitter->IsPlaying());
    emitter->Stop(ParticleStop::Clear);
    EXPECT_FALSE(emitter->IsAlive());

    const auto copy = MakeCopy(emitter->GetObject())->FindComponent<ParticleEmitter>();
    stage.Frame();
    EXPECT_EQ(copy->Particles().size(), 4u);
    copy->SetActive(false);
    // Playing an inactive emitter brings nothing to life.
    copy->Play();
    EXPECT_FALSE(copy->IsAlive());
}

TEST_F(ParticleTest, ParticlesFlyFallAndObeyWhatCodeWrites) {
    const auto emitter = Play(
        "burst: 4, shape: Ring, radius: 2, onEdge: true, even: true, rotation: [0, 360], "
        "speed: 3, gravity: 10, lifetime: 5",
        "rotation: [0, 30, 0]");
    stage.Run(1);
    const Particle second = emitter->Particles()[1];
    // The second of four on the ring starts at x = 2 and flies outward at 3, to 5; the fall is 10
    // / 2 = 5. The object's yaw of 30 does not show, as positions are local here.
    EXPECT_LT(Distance(second.position, {5, -5, 0}), 0.001);
    EXPECT_EQ(second.rotation, 90);
    EXPECT_NEAR(second.Age(), 1, 0.001);

    // No time left means removal in the next frame. The others keep their order, so the second
    // particle moves up to index 0.
    emitter->Particles()[0].remaining = 0;
    emitter->Particles()[1].position.z = 7;
    stage.Frame();
    ASSERT_EQ(emitter->Particles().size(), 3u);
    EXPECT_NEAR(emitter->Particles()[0].position.z, 7, 0.001);
}

TEST_F(ParticleTest, InWorldSpaceAMovingEmitterLeavesAnEvenTrail) {
    const auto emitter = Play("rate: 16, worldSpace: true", "scale: 2");
    stage.Frame(0.25);
    emitter->SetPosition({8, 0, 0});
    stage.Frame(0.25);
    std::vector<float> places;
    for (const Particle& particle : emitter->Particles()) places.push_back(particle.position.x);
    // Four births fall in each frame. In the second they are spread over the move from 0 to 8, a
    // quarter of the way apart: 0, 2, 4, 6.
    EXPECT_THAT(places, testing::ElementsAre(0, 0, 0, 0, 0, 2, 4, 6));
    EXPECT_EQ(emitter->Particles()[0].size, 2);
}

/// The extent of all that a frame draws, in screen pixels.
Rect DrawnExtent() {
    DrawList list;
    Compositor::Compose(list);
    // Starts inside out, so that the first vertex sets both corners.
    Rect extent{Vec2(1e6f), Vec2(-1e6f)};
    for (const DeviceVertex& vertex : list.Vertices()) {
        const Vec2 pixel = glm::round((Vec2(vertex.position) / vertex.position.w + 1.0f) / 2.0f * Vec2(540, 960));
        extent = {glm::min(extent.min, pixel), glm::max(extent.max, pixel)};
    }
    return extent;
}

TEST_F(ParticleTest, IsDrawnInTheWorldAsItFaces) {
    // From straight above, with ten pixels to the unit.
    stage.Build(
        "Eye: {position: [0, 50, 0], rotation: [90, 0, 0], components: {Camera: {orthographic: true, halfHeight: "
        "48}}}");
    // A particle is 2 units wide through the scale, 20 pixels, and the stretch makes it 60 long.
    // Upright ones are seen edge-on from above and have no height. The tiny speed gives a
    // direction to face without moving the particle visibly.
    const std::pair<const char*, Vec2> cases[] = {
        {"facing: Camera", {20, 60}},
        {"facing: Ground, rotation: 90", {60, 20}},
        {"facing: Upright", {20, 0}},
        {"facing: Motion, direction: [1, 0, 0], speed: 0.001", {60, 20}},
        {"sizeOverLife: 2, worldSpace: true", {40, 120}},
    };
    for (const auto& [fields, size] : cases) {
        const auto emitter = Play(std::string("burst: 1, stretch: 3, ") + fields, "scale: 2, position: [3, 0, 0]");
        stage.Frame();
        EXPECT_EQ(DrawnExtent().Size(), size) << fields;
        EXPECT_EQ(DrawnExtent().PointAt(Vec2(0.5f)), Vec2(300, 480)) << fields;
        // Otherwise the next case would measure this particle too.
        emitter->GetObject()->DestroyNow();
    }
}

TEST_F(ParticleTest, IsDrawnInACanvasInItsUnits) {
    for (const bool staysBehind : {false, true}) {
        const auto canvas = stage.Build("Screen: {components: {Canvas: {}}}");
        const auto emitter =
            Play(Format("burst: 1, size: 80, worldSpace: {0}", staysBehind ? "true" : "false"), "size: 0");
        emitter->GetObject()->SetParent(canvas);
        stage.Frames(2);
        emitter->GetRect()->SetAnchoredPosition({200, 0});
        stage.Frame();
        EXPECT_EQ(DrawnExtent().Size(), Vec2(40));
        // A canvas unit is half a pixel here, so 80 units draw as 40 pixels and the move of 200
        // shifts the particle by 100, unless it stays behind in world space at the center, 270.
        EXPECT_EQ(DrawnExtent().PointAt(Vec2(0.5f)), Vec2(staysBehind ? 270 : 370, 480));
        canvas->DestroyNow();
    }
}

}  // namespace
}  // namespace duelgate::test
