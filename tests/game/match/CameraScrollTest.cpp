#include <string>

#include <gtest/gtest.h>

#include "game/assets/ResourceManager.h"
#include "game/battle/units/FieldType.h"
#include "game/match/CameraScroll.h"
#include "game/match/MatchWorld.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scenes.h"
#include "support/LoadedStage.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A screen up to 16:9 in portrait keeps the plain views; a taller one raises both views and pulls them back.
TEST(match_camera, taller_screens_raise_and_pull_back_both_views) {
    struct Case {
        float width, height;
        Vec3 standby, battle;
    };
    for (const Case& c : {Case{540, 960, {0, 75, 51}, {0, 91, 79}}, Case{1080, 1080, {0, 75, 51}, {0, 91, 79}},
                          Case{1080, 2340, {0, 91.3f, 54.6f}, {0, 106.8f, 92.7f}}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const CameraScroll::Views views = CameraScroll::ComputeViews(c.height / c.width);
        ExpectNear(views.standbyPhasePos, c.standby, 0.1f);
        ExpectNear(views.battlePhasePos, c.battle, 0.1f);
        EXPECT_LT(AngleBetween(views.standbyPhaseRot, FromEuler({62, -180, 0})), 0.01f);
        EXPECT_LT(AngleBetween(views.battlePhaseRot, FromEuler({45, -180, 0})), 0.01f);
    }
}

/// A camera on a rig over the two halves of the field.
struct CameraRig {
    CameraRig() {
        world.stage.Build(kTwoNexusMap);
        rig = world.stage.Build(R"(
Rig:
  children:
    Eye:
      position: [0, 10, 10]
      components:
        Camera: {main: true}
        CameraScroll: {root: ..}
)");
        eye = rig->FindChild("Eye");
        scroll = eye->FindComponent<CameraScroll>();
        world.stage.Frame();
    }

    MatchWorld world;
    Ref<Object> rig;
    Ref<Object> eye;
    Ref<CameraScroll> scroll;
};

// Each player looks at the field from behind their own half: the south player from the south end, toward the north.
TEST(match_camera, each_side_sees_the_field_from_its_own_end) {
    for (const FieldType side : {FieldType::SOUTH, FieldType::NORTH}) {
        SCOPED_TRACE(std::string(NameOf(side)));
        CameraRig camera;
        camera.scroll->InitCameraPostion(side);
        ASSERT_TRUE(camera.world.stage.RunUntil([&] { return !camera.scroll->IsChangingView(); }));
        const float ownEnd = side == FieldType::SOUTH ? 1.0f : -1.0f;
        EXPECT_GT(camera.eye->Position().z * ownEnd, 27) << "behind the own half's back edge";
        EXPECT_LT(camera.eye->Forward().z * ownEnd, 0) << "looking toward the other half";
        EXPECT_LT(camera.eye->Forward().y, 0);
        ExpectNear(camera.eye->LocalPosition(), camera.scroll->CurrentViews().battlePhasePos, 0.001f);
    }
}

// Asking again for the view that is already the target keeps its wait, and the change starts over: the full 1.5 s
// run again from the second request.
TEST(match_camera, asking_again_for_the_same_view_keeps_its_wait_and_starts_it_over) {
    CameraRig camera;
    const Vec3 start = camera.eye->LocalPosition();
    camera.scroll->ShowStandbyPhaseView(1.5f);
    camera.world.stage.Run(1.0);
    camera.scroll->ShowStandbyPhaseView(0);
    EXPECT_FLOAT_EQ(camera.scroll->Delay(), 1.5f);
    camera.world.stage.Run(1.4);
    ExpectNear(camera.eye->LocalPosition(), start, 0.0001f);
    camera.world.stage.Run(0.3);
    EXPECT_GT(Distance(camera.eye->LocalPosition(), start), 0.5f);
}

// At 3.4 a second and 30 frames a second, each frame covers about 11 % of the way that is left; a new request stops
// the change where it is and blends from there.
TEST(match_camera, a_change_covers_the_same_share_of_the_way_each_frame) {
    CameraRig camera;
    camera.scroll->ShowBattlePhaseView(0);
    camera.world.stage.Frames(2);
    const Vec3 target = camera.scroll->TargetPosition();
    const float before = Distance(camera.eye->LocalPosition(), target);
    camera.world.stage.Frame();
    const float after = Distance(camera.eye->LocalPosition(), target);
    EXPECT_NEAR(1 - after / before, 3.4f / 30, 0.005f);

    const Vec3 midway = camera.eye->LocalPosition();
    camera.scroll->ShowStandbyPhaseView(0);
    camera.world.stage.Frame();
    ExpectNear(camera.eye->LocalPosition(), midway, 0.0001f);
    camera.world.stage.Frames(2);
    EXPECT_LT(Distance(camera.eye->LocalPosition(), camera.scroll->CurrentViews().standbyPhasePos),
              Distance(midway, camera.scroll->CurrentViews().standbyPhasePos));
    ASSERT_TRUE(camera.world.stage.RunUntil([&] { return !camera.scroll->IsChangingView(); }));
    ExpectNear(camera.eye->LocalPosition(), camera.scroll->CurrentViews().standbyPhasePos, 0.0001f);
}

// The match scene's own rig: its camera turns to whichever side the local player has.
TEST(match_camera, the_match_scenes_rig_follows_the_local_side) {
    for (const FieldType side : {FieldType::SOUTH, FieldType::NORTH}) {
        SCOPED_TRACE(std::string(NameOf(side)));
        LoadedStage stage;
        stage.Finish(ResourceManager::Instance().LoadIngameResourcesAsync(stage.host));
        Scenes::Load("InGameIntro");
        stage.Frames(2);
        const Ref<CameraScroll> scroll = CameraScroll::Instance();
        ASSERT_TRUE(scroll);
        scroll->InitCameraPostion(side);
        ASSERT_TRUE(stage.RunUntil([&] { return !scroll->IsChangingView(); }));
        const float ownEnd = side == FieldType::SOUTH ? 1.0f : -1.0f;
        EXPECT_GT(Camera::Main()->GetObject()->Position().z * ownEnd, 27);
        EXPECT_LT(Camera::Main()->GetObject()->Forward().z * ownEnd, 0);
        stage.TakeProblems();
        GameManagerBase::Release();
    }
}

}  // namespace
}  // namespace duelgate::test
