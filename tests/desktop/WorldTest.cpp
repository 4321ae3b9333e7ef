/*
 * Renders small scenes offscreen and compares single pixels with expected colours. The fixture's
 * helper projects a world point through the main camera and reads that pixel from a new
 * screenshot, so each check sees the scene as it stands at that moment. Scenes are built from
 * short texts or, for the field, copied from a template, and the tests move, reorder or destroy
 * objects between checks.
 */
#include "desktop/Offscreen.h"
#include "platform/assets/Assets.h"
#include "platform/render/Camera.h"
#include "platform/render/Compositor.h"
#include "platform/render/DrawList.h"
#include "platform/render/Ribbon.h"
#include "platform/scene/Template.h"
#include "platform/storage/Files.h"

namespace duelgate::test {
namespace {

class World : public Offscreen {
protected:
    int Seen(Vec3 point) { return ColorAt(window.Screenshot(), Camera::Main()->WorldToScreen(point)); }
};

TEST_F(World, ShowsAField) {
    stage.OpenContent();
    const Ref<Object> field = MakeCopy(Assets::Find<Template>("render/Field")->Root());
    const Ref<Object> shot = field->FindChild("Shot");
    for (int frame = 0; frame < 10; ++frame) {
        // The turn comes before the step because Forward() follows it. Ten steps of 1.2 units,
        // with the angle going from 0 to -27, make a curved path.
        shot->SetEuler({0, -3.0f * static_cast<float>(frame), 0});
        shot->SetPosition(shot->Position() + shot->Forward() * 1.2f);
        stage.Frame();
    }
    EXPECT_TRUE(window.SaveScreenshot(InstallFolder() / "shots/field.png"));

    EXPECT_THAT(Seen({11, 0, -26}), IsAbout(0x66B268));
    EXPECT_THAT(Seen({9, 0, -26}), IsAbout(0x58A85C));
    EXPECT_THAT(Seen({-10, 0, 0}), IsAbout(0xC9B27C));
    EXPECT_THAT(ColorAt(window.Screenshot(), {0, 959}), IsAbout(0x1B2350));

    DrawList list;
    Compositor::Compose(list);
    EXPECT_LE(list.DrawCallCount(), 6);
}

TEST_F(World, SolidsHideWhatIsBehindAndBlendedThingsGoFromFarToNear) {
    const Ref<Object> top = stage.Build(R"(
Top:
  children:
    Eye: {position: [0, 0, -10], components: {Camera: {}}}
    Near: {position: [0, 0, -1], components: {WorldPicture: {color: "#FF000080", pose: Fixed, height: 4}}}
    Far: {position: [0, 0, 1], components: {WorldPicture: {color: "#0000FF", pose: Fixed, height: 4}}}
    Wall: {position: [1, 0, 0], components: {WorldShape: {shape: Box, color: "#00FF00", shading: 0}}}
)");
    // Near's alpha of 0x80 keeps about 128 of its red and lets about 127 of the blue through, so
    // Far must be drawn first.
    EXPECT_THAT(Seen({-1, 0, 0}), IsAbout(0x800080));
    EXPECT_THAT(Seen({1, 0, 0}), IsAbout(0x808000));

    // A higher sorting order outweighs distance: Far is now drawn after Near, and its opaque blue
    // covers the red.
    top->FindChild("Far")->FindComponent<Renderer>()->SetSortingOrder(1);
    EXPECT_THAT(Seen({-1, 0, 0}), IsAbout(0x0000FF));
}

TEST_F(World, EveryShapeShowsItsOutsideFromAllSides) {
    const Ref<Object> eye = stage.Build("Eye: {components: {Camera: {}}}");
    for (const std::string shape : {"Box", "Cylinder", "Cone", "Sphere"}) {
        const Ref<Object> body =
            stage.Build("Body: {components: {WorldShape: {color: '#FF0000', shading: 0, shape: " + shape + "}}}");
        // If a shape showed its inner faces, the far side would still look red. The small box in
        // the middle would then stand in front of that side and give the fault away.
        const Ref<Object> core = stage.Build("Core: {components: {WorldShape: {shape: Box, size: 0.2}}}");
        for (const Vec3 place : {Vec3(0.1f, 4, 1), Vec3(3, -2, 1), Vec3(-1, 0.2f, -4)}) {
            eye->SetPosition(place);
            eye->LookAt(Vec3(0));
            EXPECT_EQ(Seen(Vec3(0)), 0xFF0000) << shape;
        }
        // No frame runs inside this loop, so both objects have to go at once or they would overlap
        // the next shape.
        body->DestroyNow();
        core->DestroyNow();
    }
}

TEST_F(World, ATrailFollowsItsObjectAndFadesAway) {
    stage.Build("Eye: {position: [0, 0, -20], components: {Camera: {}}}");
    const Ref<Object> shot = stage.Build("Shot: {components: {WorldTrail: {seconds: 0.5, width: 1}}}");
    // The first frame lets the trail take in the old position, the second the new one, which
    // leaves a stretch between them.
    const auto fly = [&](float x) {
        stage.Frame();
        shot->SetPosition({x, 0, 0});
        stage.Frame();
    };
    fly(4);
    EXPECT_EQ(Seen({2, 0, 0}), 0xFFFFFF);
    stage.Run(0.6);
    EXPECT_EQ(Seen({2, 0, 0}), 0);

    // Flying back from 4 to 0 crosses x = 2 again, so Clear() has a fresh stretch to remove there.
    fly(0);
    shot->FindComponent<WorldTrail>()->Clear();
    EXPECT_EQ(Seen({2, 0, 0}), 0);
}

TEST_F(World, CamerasShareTheScreenAndDrawIntoTargets) {
    const Ref<Object> top = stage.Build(R"(
Top:
  children:
    Inset: {components: {Camera: {depth: 1, viewport: [0, 0, 0.5, 0.25], background: "#00FF00", layers: []}}}
    Whole: {components: {Camera: {background: "#0000FF", layers: []}}}
    Hidden: {components: {Camera: {targetSize: [8, 4], orthographic: true, background: "#00000000"}}}
    Upper: {position: [0, 0, 5], components: {WorldPicture: {color: "#FF0000", height: 50}}}
)");
    const Bitmap shot = window.Screenshot();
    // The inset takes half the width and a quarter of the height of a 540 by 960 screen: x up to
    // 269 and y up to 239. Its depth of 1 puts it over Whole.
    EXPECT_EQ(ColorAt(shot, {269, 239}), 0x00FF00);
    EXPECT_EQ(ColorAt(shot, {269, 240}), 0x0000FF);
    EXPECT_EQ(ColorAt(shot, {270, 700}), 0x0000FF);

    const Bitmap picture = Compositor::Capture(*top->FindChild("Hidden")->FindComponent<Camera>()).value();
    EXPECT_EQ(picture.Size(), Vec2i(8, 4));
    EXPECT_EQ(picture.At(4, 0), Pixel(255, 0, 0, 255));
    EXPECT_EQ(picture.At(4, 3), Pixel());
    EXPECT_FALSE(Compositor::Capture(*Camera::Main()));
}

}  // namespace
}  // namespace duelgate::test
