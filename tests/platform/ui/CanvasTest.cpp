/*
 * Checks the layout, drawing order and touch hits of canvases that are described in YAML and built
 * on a Stage. DrawnFrame shows what is drawn and HitsAt names what lies under a window point, and
 * many tests compare the two so that drawing and touching agree. Tests that change the window or
 * the camera run a frame before they look. Sizes in the YAML are canvas units, while points and
 * drawn bounds are in window units, two canvas units to one unless a test resizes the window.
 */
#include <gmock/gmock.h>

#include "DrawnFrame.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/WidgetGroup.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The middle of a window of 540 by 960. A centred box of 100 canvas units reaches 25 from here.
constexpr Vec2 kMiddle{270, 480};

// Keeps the order of HitTest, frontmost first, so that the tests can check the order as well as
// the names.
std::vector<std::string> HitsAt(Vec2 point) {
    std::vector<std::string> names;
    for (const Ref<Graphic> graphic : Canvas::HitTest(point)) names.push_back(graphic->Name());
    return names;
}

TEST(Canvas, TheWholeReferenceFitsAnyWindow) {
    Stage stage;
    const auto root = stage.Build("Root: {components: {Canvas: {}}}");
    // The smaller of the two ratios to 1080 by 1920 sets the scale. For 960 by 480 these are 0.89
    // and 0.25, so the canvas is 480 / 0.25 = 1920 high and 3840 wide.
    const std::pair<Vec2i, Vec2> cases[] = {
        {{540, 960}, {1080, 1920}}, {{540, 1200}, {1080, 2400}}, {{960, 480}, {3840, 1920}}};
    for (const auto& [window, canvas] : cases) {
        Screen::SetSize(window);
        stage.Frame();
        EXPECT_EQ(root->GetRect()->Size(), canvas);
        EXPECT_EQ(Canvas::ScreenBounds(root), (Rect{Vec2(0), window}));
    }
}

TEST(Canvas, InCameraSpaceItFollowsTheCameraAndLiesUnderScreenCanvases) {
    Stage stage;
    const auto camera = stage.Build("Eye: {position: [3, 20, -9], rotation: [55, 20, 0], components: {Camera: {}}}");
    stage.Build("Overlay: {components: {Canvas: {sortingOrder: -5}, TouchArea: {}}}");
    const auto spot = stage
                          .Build(R"(
Root:
  components: {Canvas: {space: Camera, sortingOrder: 9}}
  children:
    Spot: {anchor: bottom-left, offset: [100, 200], size: [200, 100], components: {Image: {touchTarget: true}}}
)")
                          ->Child(0);
    // The camera moves after the canvas was built, so the checks hold only if the canvas follows
    // it.
    camera->SetPosition({-4, 11, 2});
    stage.Frame();

    // Offset and size are halved: the corner is at 50, 100 and the far one at 150, 150.
    EXPECT_EQ(DrawnFrame().Bounds(), (Rect{{50, 100}, {150, 150}}));
    // Ten window units from the corner are 20 canvas units. The tolerance allows for rounding on
    // the way through the camera.
    EXPECT_LT(Distance(Canvas::ScreenToLocal(spot, {60, 110}), Vec2(20, 20)), 0.1f);
    EXPECT_LT(Distance(Vec2(Camera::Main()->WorldToScreen(spot->Position())), Vec2(50, 100)), 0.1f);
    // The overlay comes first despite its order of -5 against 9, because sorting orders do not
    // compare across the two spaces.
    EXPECT_THAT(HitsAt({60, 110}), ElementsAre("Overlay", "Spot"));
    EXPECT_THAT(HitsAt({40, 110}), ElementsAre("Overlay"));
}

TEST(Canvas, HitsComeInTheReverseOfTheDrawingOrder) {
    Stage stage;
    // Raised and Other set a sorting order and are ranked by it, 2 over 1. The nested canvas of
    // First sets none, so it keeps its place among its siblings, below Second.
    const auto root = stage.Build(R"(
Root:
  components: {Canvas: {}}
  children:
    Raised: {components: {Canvas: {sortingOrder: 2}, Image: {color: "#FF0000", touchTarget: true}}}
    First: {components: {Canvas: {}, Image: {color: "#00FF00", touchTarget: true}}}
    Second: {components: {Image: {color: "#0000FF", touchTarget: true}}}
    Off: {active: false, components: {Image: {touchTarget: true}}}
    Disabled: {components: {Image: {enabled: false, touchTarget: true}}}
Other: {components: {Canvas: {sortingOrder: 1}, Image: {color: "#000000", touchTarget: true}}}
)");
    EXPECT_THAT(HitsAt(kMiddle), ElementsAre("Raised", "Other", "Second", "First"));
    EXPECT_THAT(DrawnFrame().QuadColors(),
                ElementsAre(Vec4(0, 1, 0, 1), Vec4(0, 0, 1, 1), Vec4(0, 0, 0, 1), Vec4(1, 0, 0, 1)));

    // This also takes away Raised, although that canvas sorts itself.
    root->FindComponent<Canvas>()->SetEnabled(false);
    EXPECT_THAT(HitsAt(kMiddle), ElementsAre("Other"));
    EXPECT_EQ(DrawnFrame().QuadColors().size(), 1u);
}

TEST(Canvas, ARootThatGetsAParentCoversIt) {
    Stage stage;
    const auto outer = stage.Build("Outer: {components: {Canvas: {}}}");
    const auto inner = stage.Build("Inner: {components: {Canvas: {}}}");
    inner->SetParent(outer);
    // No frame runs in between, so the new parent must count at once.
    EXPECT_EQ(Canvas::ScreenBounds(inner), Canvas::ScreenBounds(outer));
}

TEST(Canvas, OnlyTouchAreasAndTheGraphicsOfHandlersTakeTouchesUnasked) {
    // The handler does nothing; having it on an object is what makes that object's image take
    // touches.
    struct Clickable : Component, PointerClickHandler {
        void OnPointerClick(const PointerEvent&) override {}
    };
    Stage stage;
    const auto root = stage.Build(R"(
Root:
  components: {Canvas: {}}
  children:
    Area: {size: [100, 100], components: {TouchArea: {reach: 20}}}
    Face: {size: [100, 100], components: {Image: {}}, children: {Caption: {components: {Label: {text: Go}}}}}
)");
    EXPECT_THAT(HitsAt(kMiddle), ElementsAre("Area"));
    root->FindChild("Face")->AddComponent<Clickable>();
    EXPECT_THAT(HitsAt(kMiddle), ElementsAre("Face", "Area"));
    // The image ends 25 from the middle, so 30 misses it. The area's reach of 20 units adds 10,
    // which takes it to 35.
    EXPECT_THAT(HitsAt(kMiddle + 30.0f), ElementsAre("Area"));
}

TEST(Canvas, HitsFollowTurningAndScaling) {
    Stage stage;
    const auto bar = stage
                         .Build(R"(
Root: {components: {Canvas: {}}, children: {Bar: {size: [400, 20], rotation: 45, components: {TouchArea: {}}}}}
)")
                         ->Child(0);
    // The bar is 200 by 10 in the window. This point lies about 71 along its turned axis, within
    // the 100 of its half length; the next one is 71 to the side, far beyond the half width of 5.
    EXPECT_THAT(HitsAt(kMiddle + Vec2(50, 50)), ElementsAre("Bar"));
    EXPECT_THAT(HitsAt(kMiddle + Vec2(50, -50)), IsEmpty());
    // A scale of zero cannot be inverted to bring the point into local space, and must simply give
    // no hit.
    bar->SetLocalScale(0);
    EXPECT_THAT(HitsAt(kMiddle + Vec2(50, 50)), IsEmpty());
}

TEST(WidgetGroup, GroupsAddUpAndReachIntoNestedCanvases) {
    Stage stage;
    const auto root = stage.Build(R"(
Root:
  components: {Canvas: {}, WidgetGroup: {alpha: 0.5}}
  children:
    Inner: {components: {Canvas: {sortingOrder: 1}, WidgetGroup: {alpha: 0.5}, Image: {touchTarget: true}}}
)");
    const auto group = root->FindComponent<WidgetGroup>();
    // The two alphas multiply to 0.25. All four components carry it, so the colour is scaled along
    // with the alpha.
    EXPECT_THAT(DrawnFrame().QuadColors(), ElementsAre(Vec4(0.25f)));

    // An invisible group that refuses interaction is not drawn but still catches touches; only
    // turning off its blocking lets them through.
    group->SetAlpha(0);
    group->SetInteractable(false);
    EXPECT_THAT(DrawnFrame().QuadColors(), IsEmpty());
    EXPECT_THAT(HitsAt(kMiddle), ElementsAre("Inner"));
    EXPECT_FALSE(WidgetGroup::AllowsInteraction(root->Child(0)));

    group->SetBlocksTouches(false);
    EXPECT_THAT(HitsAt(kMiddle), IsEmpty());
}

TEST(RectMask, ClipsDrawingAndTouchesExceptInACanvasThatSortsItself) {
    Stage stage;
    const auto root = stage.Build(R"(
Root:
  components: {Canvas: {}}
  children:
    Window:
      size: [220, 220]
      components: {RectMask: {padding: 10}}
      children:
        Large: {size: [400, 400], components: {Canvas: {}, Image: {touchTarget: true}}}
)");
    // The window of 220 less 10 on each side leaves 200 units, which is 50 to either side of the
    // middle.
    EXPECT_EQ(DrawnFrame().Bounds(), (Rect{kMiddle - 50.0f, kMiddle + 50.0f}));
    EXPECT_THAT(HitsAt(kMiddle + 45.0f), ElementsAre("Large"));
    // 53 is still inside the window's own edge at 55, so it is the padding that keeps this touch
    // out.
    EXPECT_THAT(HitsAt(kMiddle + 53.0f), IsEmpty());

    // With a sorting order of its own the canvas leaves the mask, and the full 400 units show, 100
    // to each side.
    root->FindChild("Window/Large")->FindComponent<Canvas>()->SetSortingOrder(1);
    EXPECT_EQ(DrawnFrame().Bounds(), (Rect{kMiddle - 100.0f, kMiddle + 100.0f}));
    EXPECT_THAT(HitsAt(kMiddle + 53.0f), ElementsAre("Large"));
}

TEST(CutOutMask, TheWindowIsOpenWhileItsObjectIsActive) {
    Stage stage;
    const auto root = stage.Build(R"(
Root:
  components: {Canvas: {}}
  children:
    Dimmer: {components: {Image: {touchTarget: true}, CutOutMask: {hole: Hole}}}
    Hole: {size: [200, 200]}
)");
    EXPECT_THAT(HitsAt(kMiddle), IsEmpty());
    // The hole reaches 50 from the middle, so at 60 the dimmer takes touches again.
    EXPECT_THAT(HitsAt(kMiddle + 60.0f), ElementsAre("Dimmer"));
    const DrawnFrame frame;
    EXPECT_NEAR(Distance(frame.Corner(0), kMiddle - 50.0f), 0, 0.01);
    // The hole is drawn first, and the second batch then covers only the places where the tested
    // stencil bit is 0.
    EXPECT_EQ(frame.list.Passes().back().batches.at(1).state.stencil, (StencilUse{.testedBits = 1, .value = 0}));

    // Without the hole the dimmer is whole again: it takes the touch in the middle and needs a
    // single draw call.
    root->FindChild("Hole")->SetActive(false);
    EXPECT_THAT(HitsAt(kMiddle), ElementsAre("Dimmer"));
    EXPECT_EQ(DrawnFrame().list.DrawCallCount(), 1);
}

}  // namespace
}  // namespace duelgate::test
