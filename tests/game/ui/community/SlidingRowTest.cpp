#include <gmock/gmock.h>

#include "game/ui/InterfaceStage.h"
#include "game/ui/community/SlidingRow.h"
#include "platform/device/Screen.h"
#include "platform/object/Component.h"
#include "platform/ui/Canvas.h"

namespace duelgate {

/// The row that the page has selected, on a screen without a list to scroll.
class SelectedSlidingRow : public SlidingRow {
public:
    SelectedSlidingRow() : SlidingRow(-160, -260, 100) {}
    void OnPointerDown(const PointerEvent&) override { isScroll = false; }
    void OnPointerClick(const PointerEvent&) override {}

protected:
    bool IsSelected() const override { return true; }
    Ref<ScrollRectChild> ScrollChild() const override { return nullptr; }
};
REGISTER_COMPONENT(SelectedSlidingRow);

namespace test {
namespace {

// The slide follows the finger in canvas units, so the same gesture opens a row on a small window as on a large one;
// a row let go short of the open position springs back, one let go past it rests there however long the frames, and one
// that is moved more upright than sideways stays.
TEST(SlidingRow, ASidewaysDragOpensTheRowAtAnyWindowSize) {
    struct Case {
        Vec2i window;
        Vec2 drag;  // canvas units
        double frameSeconds;
        float rest;
    };
    // A frame of a tenth of a second or more settles the row in one step, exactly at the open position.
    const Case cases[] = {
        {{540, 960}, {-450, 0}, 1.0 / 30, -160}, {{1080, 1920}, {-450, 0}, 1.0 / 30, -160},
        {{540, 960}, {-450, 0}, 0.15, -160},     {{540, 960}, {-350, 0}, 1.0 / 30, 0},
        {{540, 960}, {-900, 0}, 1.0 / 30, -160}, {{540, 960}, {-100, -400}, 1.0 / 30, 0},
    };
    for (const Case& each : cases) {
        InterfaceStage stage;
        Screen::SetSize(each.window);
        const Ref<SelectedSlidingRow> row = stage.Place<SelectedSlidingRow>(
            "Row: {size: [980, 150], components: {SelectedSlidingRow: {baseRtf: Base}},"
            " children: {Base: {anchor: fill, components: {Image: {touchTarget: true}}}}}");
        stage.Frame();
        const Vec2 from = Hand::PointOf(row->GetObject()) + Vec2(300, 0) * Canvas::Scale();
        stage.hand.Press(from);
        stage.hand.MoveTo(from + each.drag * Canvas::Scale(), 5);
        EXPECT_GE(row->Position(), -260) << each.drag.x;
        stage.hand.Release();
        for (int frame = 0; frame < 300; ++frame) stage.Frame(each.frameSeconds);
        EXPECT_NEAR(row->Position(), each.rest, 1)
            << each.window.x << " " << each.drag.x << "," << each.drag.y << " " << each.frameSeconds;
    }
}

}  // namespace
}  // namespace test
}  // namespace duelgate
