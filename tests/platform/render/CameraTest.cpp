/*
 * Checks the conversions between world and screen, the view size in windows of different shapes,
 * and the choice of the main camera. MakeCamera builds an object from a line of fields, and the
 * tests compare what the camera answers with hand-worked points or with its own other conversions.
 * The camera tests share the size of the screen, which one of them changes.
 */
#include <gmock/gmock.h>

#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

// The tolerance serves pixels and world units alike, for points of two or three coordinates.
MATCHER_P(IsAt, point, "") {
    return Distance(arg, point) < 0.02f;
}

// The text goes inside the component's braces, so an empty string leaves the camera with its
// defaults.
Ref<Camera> MakeCamera(Stage& stage, const std::string& fields) {
    return stage.Build("Eye: {components: {Camera: {" + fields + "}}}")->FindComponent<Camera>();
}

TEST(Camera, PutsRightAndUpWhereTheScreenHasThem) {
    Stage stage;
    // At 90 degrees and depth 10 the view reaches 10 up, so this point is at the top edge, 960.
    // One unit is then 48 pixels, which puts x at 270 + 48. The third coordinate is the depth.
    EXPECT_THAT(MakeCamera(stage, "viewAngle: 90")->WorldToScreen({1, 10, 10}), IsAt(Vec3(318, 960, 10)));
    EXPECT_THAT(MakeCamera(stage, "orthographic: true")->WorldToScreen({-1, -5, -3}), IsAt(Vec3(174, 0, -3)));
    // The point is level with the eye, where a plain perspective division would divide by zero.
    EXPECT_TRUE(std::isfinite(MakeCamera(stage, "")->WorldToScreen({1, 1, 0}).x));
}

TEST(Camera, DrawsWhereItsConversionsAndRaysSay) {
    Stage stage;
    for (const char* fields :
         {"", "orthographic: true", "viewport: [0.5, 0.25, 1, 1]", "narrowestAspect: 1", "targetSize: [64, 32]"}) {
        SCOPED_TRACE(fields);
        const Ref<Camera> camera = MakeCamera(stage, fields);
        camera->SetPosition({3, 30, 25});
        camera->SetRotation(FromEuler({50, 170, 5}));
        // Lies at height 0, so that the ray at the end can find it again on the ground plane.
        const Vec3 ground{5, 0, 2};
        const Vec3 screen = camera->WorldToScreen(ground);

        const Vec4 clip = camera->ViewProjection() * Vec4(ground, 1);
        // Dividing by w gives -1 to 1 across the view. Halving and adding 0.5 turns that into a
        // share of the camera's pixel rectangle, so 0 lands in its middle.
        EXPECT_THAT(camera->PixelRect().PointAt(Vec2(clip) / clip.w / 2.0f + 0.5f), IsAt(Vec2(screen)));
        EXPECT_THAT(camera->ScreenToWorld(screen, screen.z), IsAt(ground));
        EXPECT_THAT(Plane().Intersect(camera->RayThrough(screen)).value(), IsAt(ground));
    }
}

TEST(Camera, CanKeepItsWidthInANarrowWindow) {
    Stage stage;
    const Ref<Camera> camera = MakeCamera(stage, "orthographic: true, halfHeight: 8, narrowestAspect: 0.5625");
    Screen::SetSize({400, 1200});
    // The width may not fall below 16 * 0.5625 = 9. The window is three times as high as wide, so
    // the height grows to 27. The square window is wide enough and keeps the plain height of 16.
    EXPECT_THAT(camera->ViewSizeAt(1), IsAt(Vec2(9, 27)));
    Screen::SetSize({800, 800});
    EXPECT_THAT(camera->ViewSizeAt(1), IsAt(Vec2(16, 16)));
}

TEST(Camera, TheMainOneIsEnabledAndPrefersTheScreen) {
    Stage stage;
    const Ref<Camera> side = MakeCamera(stage, "main: false, depth: 2");
    const Ref<Camera> hidden = MakeCamera(stage, "targetSize: [8, 8], depth: 5");
    const Ref<Camera> main = MakeCamera(stage, "");
    // The one that draws to the screen wins, although the one with a target has the greater depth.
    EXPECT_EQ(Camera::Main(), main);
    EXPECT_THAT(Camera::All(), testing::ElementsAre(hidden, main, side));
    main->GetObject()->DestroyNow();
    // With the screen's camera gone, the one with a target is taken. The one marked as not main is
    // never chosen, even when no other is left.
    EXPECT_EQ(Camera::Main(), hidden);
    hidden->SetEnabled(false);
    EXPECT_FALSE(Camera::Main());
}

}  // namespace
}  // namespace duelgate::test
