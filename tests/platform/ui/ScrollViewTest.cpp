/*
 * Checks scrolling by finger, wheel, bar and code on a vertical list nested in sideways pages. The
 * finger moves in pixels and the content in canvas units, so every pixel scrolls two units. A
 * normalized position of 1 is the top and 0 the bottom, while Scrolled() grows from 0 to 2000 on
 * the way down.
 */
#include "WidgetTest.h"
#include "platform/time/Clock.h"
#include "platform/ui/PointerRelay.h"
#include "platform/ui/ScrollView.h"

namespace duelgate::test {
namespace {

constexpr Vec2 kMiddle{270, 480};

/// A list that can travel 2000 units, on the first of three pages that scroll sideways.
class Scrolling : public WidgetTest {
protected:
    Scrolling() {
        Build(R"(
    Pages:
      size: [1000, 1000]
      components: {ScrollView: {content: Strip, horizontal: true, vertical: false}}
      children:
        Strip:
          anchor: left-edge
          size: [3000, 0]
          children:
            List:
              anchor: left-edge
              size: [1000, 0]
              components: {TouchArea: {}, ScrollView: {content: Rows, scrollBar: Bar}}
              children:
                Rows:
                  anchor: top-edge
                  components: {ColumnLayout: {widths: Fill}, SizeFitter: {}}
                  children: {Row: {size: 3000, components: {TouchArea: {}}}}
                Bar:
                  anchor: right-edge
                  size: 40
                  components: {TouchArea: {}, ScrollBar: {handle: Handle}}
                  children: {Handle: {}}
)");
        pages = Get<ScrollView>("Pages");
        list = Get<ScrollView>("Pages/Strip/List");
        row = At("Pages/Strip/List/Rows/Row");
        // Lets the layout give the rows their height before a test scrolls.
        stage.Frame();
    }

    float Scrolled() const { return list->Content()->AnchoredPosition().y; }

    // Releases right after the last of four moves, while the content still has speed.
    void Fling(float pixels) {
        hand.Press(kMiddle);
        hand.MoveBy({0, pixels}, 4);
        hand.Release();
    }

    Ref<ScrollView> pages, list;
    Ref<Object> row;
};

TEST_F(Scrolling, ContentFollowsTheFingerAndReportsOnlyChanges) {
    std::vector<float> reports;
    list->onScrolled.Add([&](Vec2 position) { reports.push_back(position.y); });
    EXPECT_EQ(list->NormalizedPosition().y, 1);
    hand.Drag(kMiddle, kMiddle + Vec2(20, 250));
    stage.Run(1);
    EXPECT_NEAR(Scrolled(), 500, 0.1f);
    // One report per step of the drag, and none from the idle second after it. 500 of 2000 units
    // leaves 1 - 0.25 = 0.75.
    ASSERT_EQ(reports.size(), 5u);
    EXPECT_NEAR(reports.back(), 0.75f, 0.001f);
    EXPECT_EQ(pages->NormalizedPosition().x, 0);
}

TEST_F(Scrolling, AFlingCoastsOnRealTimeUntilItIsCaught) {
    // Game time stands still, so whatever exceeds the finger's 200 units is coasting on real time.
    Clock::SetScale(0);
    Fling(100);
    stage.Frames(5);
    EXPECT_GT(Scrolled(), 350);
    hand.Tap(kMiddle);
    const float caught = Scrolled();
    stage.Frames(5);
    EXPECT_EQ(Scrolled(), caught);

    list->hasInertia = false;
    Fling(100);
    stage.Frames(5);
    EXPECT_NEAR(Scrolled(), caught + 200, 0.1f);
}

TEST_F(Scrolling, EndsStretchAndSpringBackOrHold) {
    hand.Press(kMiddle);
    hand.MoveBy({0, -200}, 4);
    // The finger pulls 400 units past the top, but the content gives way by less.
    EXPECT_LT(Scrolled(), -100);
    EXPECT_GT(Scrolled(), -300);
    hand.MoveBy({0, 250}, 3);
    // The finger is now 50 pixels above its start, which is 100 units. That holds only if the
    // stretch is worked out from the whole drag and not added up step by step.
    EXPECT_NEAR(Scrolled(), 100, 0.1f) << "the stretch must not shift the content under the finger";
    hand.Release();

    for (const ScrollEnds ends : {ScrollEnds::Elastic, ScrollEnds::Clamped}) {
        list->ends = ends;
        // Starts at 1800 and heads for the end at 2000. Elastic content overshoots it and Clamped
        // content does not, but both must come to rest there with no speed left.
        list->SetVerticalPosition(0.1f);
        list->SetVelocity({0, 5000});
        stage.Frames(3);
        EXPECT_EQ(Scrolled() > 2001, ends == ScrollEnds::Elastic);
        stage.Run(1.5);
        EXPECT_NEAR(Scrolled(), 2000, 0.1f);
        EXPECT_EQ(list->Velocity(), Vec2(0));
    }
}

TEST_F(Scrolling, ADragAcrossTheListMovesThePagesAndTellsTheirHandlers) {
    At("Pages")->AddComponent<PointerRelay>()->onEndDrag.Add([this] { heard.push_back("end"); });
    hand.Drag(kMiddle, kMiddle + Vec2(-200, 50));
    // Mostly sideways, so the drag passes the nearer list by. 400 units of the pages' 2000 is 0.2.
    EXPECT_NEAR(pages->NormalizedPosition().x, 0.2f, 0.001f);
    EXPECT_EQ(Scrolled(), 0);
    EXPECT_EQ(TakeHeard(), Lines{"end"});
}

TEST_F(Scrolling, ARowMayForwardDragsAndNeverEndThem) {
    const Ref<PointerRelay> relay = row->AddComponent<PointerRelay>();
    // The relay takes the row's drags, so the list gets just what is forwarded: two begins and no
    // end. It must neither jump at the second begin nor wait for an end before it springs back.
    relay->onDown.Add(list.Get(), &ScrollView::OnBeginDrag);
    relay->onBeginDrag.Add(list.Get(), &ScrollView::OnBeginDrag);
    relay->onDrag.Add(list.Get(), &ScrollView::OnDrag);
    hand.Drag(kMiddle, kMiddle + Vec2(0, 100));
    EXPECT_NEAR(Scrolled(), 200, 0.1f);

    hand.Drag(kMiddle, kMiddle + Vec2(0, -300));
    stage.Run(1.5);
    EXPECT_NEAR(Scrolled(), 0, 0.1f);
}

TEST_F(Scrolling, TheWheelAndTheBarStayWithinTheEnds) {
    hand.TurnWheel(kMiddle, -2);
    // One notch is 120 units. The 5 notches back would be 600, and stop at 0.
    EXPECT_NEAR(Scrolled(), 240, 0.1f);
    hand.TurnWheel(kMiddle, 5);
    EXPECT_EQ(Scrolled(), 0);

    const Ref<Object> handle = At("Pages/Strip/List/Bar/Handle");
    EXPECT_NEAR(handle->GetRect()->Height(), 1000 / 3.0f, 0.1f);
    const Vec2 grip = Hand::PointOf(handle);
    hand.Drag(grip, grip - Vec2(0, 100));
    // The handle has 1000 - 333.3 = 666.7 units of free travel. 100 pixels are 200 of them, or
    // 0.3, and 0.3 * 2000 is 600.
    EXPECT_NEAR(Scrolled(), 600, 0.1f);
    EXPECT_NEAR(Hand::PointOf(handle).y, grip.y - 100, 0.1f);
}

TEST_F(Scrolling, APositionCountsRowsThatJustChanged) {
    row->GetRect()->SetHeight(5000);
    // No frame has run since the resize, so the rows must be laid out first: the bottom is at 5000
    // - 1000 = 4000, not at the old 2000.
    list->SetNormalizedPosition({0, 0});
    EXPECT_EQ(Scrolled(), 4000);

    row->GetRect()->SetHeight(300);
    stage.Run(2);
    EXPECT_NEAR(Scrolled(), 0, 0.1f) << "short content rests at its pivot's edge";
    EXPECT_EQ(list->NormalizedPosition(), Vec2(0, 1));
    // Content shorter than the view leaves nothing to scroll, so the handle is hidden.
    EXPECT_FALSE(At("Pages/Strip/List/Bar/Handle")->IsActive());
}

}  // namespace
}  // namespace duelgate::test
