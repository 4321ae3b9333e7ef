/*
 * Checks how positions, rotations and scales pass from parent to child, and how anchored
 * rectangles are laid out. Objects are built from template text, moved or given a new parent, and
 * then read back in world or local terms, with expected values that can be worked out by hand.
 */
#include <gmock/gmock.h>

#include "platform/object/UiRect.h"
#include "platform/scene/Template.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

MATCHER_P(IsAbout, expected, "") {
    return glm::distance(arg, expected) < 1e-3f;
}

Rect WorldRect(Ref<Object> object) {
    const auto corners = object->GetRect()->WorldCorners();
    // Opposite corners serve as minimum and maximum, which holds only for a rectangle that is not
    // rotated.
    return {corners[0], corners[2]};
}

TEST(Poses, ChildrenFollowTheirParentAndCanKeepTheirPlaceInTheWorld) {
    Stage stage;
    const auto parent =
        stage.Build("P: {position: [10, 0, 0], rotation: [0, 90, 0], scale: 2, children: {C: {position: [0, 0, 1]}}}");
    const auto child = parent->Child(0);
    // The yaw of 90 turns the child's forward offset of 1 into +x and the scale doubles it: 10 + 2
    // = 12.
    EXPECT_THAT(child->Position(), IsAbout(Vec3(12, 0, 0)));
    parent->SetLocalPosition({0, 5, 0});
    EXPECT_THAT(child->Position(), IsAbout(Vec3(2, 5, 0)));
    child->SetPosition({0, 5, -4});
    // The parent's right points to -z in the world, so -4 there is 4 / 2 = 2 along local x.
    EXPECT_THAT(child->LocalPosition(), IsAbout(Vec3(2, 0, 0)));

    child->SetParent(nullptr, KeepPose::World);
    EXPECT_THAT(child->LocalPosition(), IsAbout(Vec3(0, 5, -4)));
    EXPECT_THAT(child->Forward(), IsAbout(kRight));
    EXPECT_THAT(child->LocalScale(), IsAbout(Vec3(2)));

    parent->SetLocalScale(0);
    // A scale of zero cannot be inverted; the answer is zero instead of an infinity.
    EXPECT_EQ(parent->ToLocal({1, 2, 3}), Vec3(0));
}

TEST(Rectangles, ArePlacedByTheKeysOfATemplate) {
    // Margins run left, top, right, bottom. Without a pivot key the pivot follows the anchor, and
    // an edge anchor stretches along its edge, so the width of 999 does not count: 200 - 2 * 8 =
    // 184.
    const std::pair<std::string, Rect> cases[] = {
        {"{}", {{0, 0}, {200, 100}}},
        {"{size: [20, 10]}", {{90, 45}, {110, 55}}},
        {"{margin: [1, 2, 3, 4]}", {{1, 4}, {197, 98}}},
        {"{anchor: top-right, size: [20, 10], offset: [-5, -5]}", {{175, 85}, {195, 95}}},
        {"{anchor: bottom-edge, size: [999, 10], margin: 8}", {{8, 0}, {192, 10}}},
        {"{anchor: left, pivot: center, size: [20, 10]}", {{-10, 45}, {10, 55}}},
        {"{anchor: [0.5, 0, 1, 1], pivot: top-left, margin: [10, 0]}", {{110, 0}, {190, 100}}},
    };
    Stage stage;
    for (const auto& [keys, expected] : cases) {
        const auto parent = stage.Build("P: {size: [200, 100], pivot: bottom-left, children: {C: " + keys + "}}");
        EXPECT_EQ(WorldRect(parent->Child(0)), expected) << keys;
    }
}

TEST(Rectangles, StayAnchoredWhenMovedResizedCopiedOrInactive) {
    Stage stage;
    const auto parent = stage.Build(R"(
        P: {size: [200, 100], pivot: bottom-left, active: false, children: {C: {anchor: top-right, size: [20, 10]}}})");
    const auto child = parent->Child(0);
    child->SetPosition({190, 100, 0});
    EXPECT_EQ(child->GetRect()->AnchoredPosition(), Vec2(-10, 0));
    parent->GetRect()->SetWidth(300);
    EXPECT_EQ(WorldRect(child).max, Vec2(290, 100));

    const auto other = stage.Build("Q: {size: [50, 50], pivot: bottom-left}");
    EXPECT_EQ(WorldRect(MakeCopy(child, other)).max, Vec2(40, 50));
    child->SetParent(other, KeepPose::World);
    // The top right corner stays at (290, 100) in the world; measured from the new anchor at (50,
    // 50) that is (240, 50).
    EXPECT_EQ(child->GetRect()->AnchoredPosition(), Vec2(240, 50));
}

}  // namespace
}  // namespace duelgate::test
