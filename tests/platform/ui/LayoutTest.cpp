/*
 * Checks rows, columns, grids and size fitters by the boxes they give their children, and counts
 * how often layouts run. Templates are built and then compared as text; later changes take effect
 * when the stage runs a frame or a run is requested. All numbers are canvas units.
 */
#include "WidgetTest.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/LineLayout.h"

namespace duelgate::test {
namespace {

class Layouting : public WidgetTest {
protected:
    /// "x y width height" of each active child, from the parent's top left corner with y down.
    Lines Boxes(std::string_view path) const {
        Lines boxes;
        for (const Ref<Object> child : At(path)->Children()) {
            const UiRect& rect = *child->GetRect();
            if (!child->IsActive()) continue;
            // Edges are read instead of positions, so a child's pivot does not matter. Subtracting
            // from 0 keeps a zero from being printed as "-0".
            boxes.push_back(
                Format("{0} {1} {2} {3}", rect.OffsetMin().x, 0 - rect.OffsetMax().y, rect.Width(), rect.Height()));
        }
        return boxes;
    }
};

TEST_F(Layouting, ARowSizesAndAlignsItsChildren) {
    // Off takes neither room nor spacing. Centred with spacing 100, the children need 100 + 100 +
    // 200 = 400 of 600 and start at 100. With spacing 400 they need 700, and the row starts at 0
    // and overflows to the right instead of starting at -50. Fill shares (600 - 20) / 2 = 290
    // each.
    const std::pair<std::string, Lines> cases[] = {
        {"{}", {"0 0 100 40", "100 0 200 60"}},
        {"{padding: [10, 20, 30, 0], spacing: 5}", {"10 20 100 40", "115 20 200 60"}},
        {"{align: BottomRight}", {"300 60 100 40", "400 40 200 60"}},
        {"{align: Center, spacing: 100}", {"100 30 100 40", "300 20 200 60"}},
        {"{align: Center, spacing: 400}", {"0 30 100 40", "500 20 200 60"}},
        {"{widths: Fill, heights: Fill, spacing: 20}", {"0 0 290 100", "310 0 290 100"}},
    };
    for (const auto& [fields, boxes] : cases) {
        Build(R"(
    Row:
      size: [600, 100]
      children: {A: {size: [100, 40], pivot: top-right}, Off: {size: 500, active: false}, B: {size: [200, 60]}}
      components:
        RowLayout: )" +
              fields);
        EXPECT_EQ(Boxes("Row"), boxes) << fields;
    }
}

TEST_F(Layouting, ChildrenOverruleTheirLayout) {
    Build(R"(
    Row:
      size: [600, 100]
      components: {RowLayout: {heights: Fill}}
      children:
        Fixed: {components: {LayoutSize: {width: 200, height: 30}}}
        Back: {anchor: top-left, size: 7, components: {LayoutSize: {ignored: true}}}
        One: {components: {LayoutSize: {grow: 1, maxHeight: 50}}}
        Three: {components: {LayoutSize: {grow: 3}}}
)");
    // Fixed takes 200, and One and Three split the other 400 by 1 to 3. Own heights of 30 and 50
    // beat the row's Fill, and the ignored Back keeps its place and takes no room.
    EXPECT_EQ(Boxes("Row"), (Lines{"0 0 200 30", "0 0 7 7", "200 0 100 50", "300 0 300 100"}));
}

TEST_F(Layouting, AGridFillsRowsFromItsCorner) {
    Build(R"(
    Grid:
      size: [330, 0]
      components: {GridLayout: {cell: [100, 50], spacing: 10, padding: 5}, SizeFitter: {}}
      children: {A: {}, B: {}, C: {}, D: {}}
)");
    // Inside the padding 320 units remain, exactly 3 * 100 + 2 * 10, so D wraps. The height is 5 +
    // 50 + 10 + 50 + 5 = 120.
    EXPECT_EQ(Boxes("Grid"), (Lines{"5 5 100 50", "115 5 100 50", "225 5 100 50", "5 65 100 50"}));
    EXPECT_EQ(RectAt("Grid")->Height(), 120);

    const Ref<GridLayout> grid = Get<GridLayout>("Grid");
    grid->SetFixedRows(2);
    grid->SetStartCorner(GridCorner::BottomLeft);
    grid->SetAlignment(Alignment::Top);
    stage.Frame();
    // Two rows make two columns, 210 wide, centred at 5 + (320 - 210) / 2 = 60. From the bottom
    // left corner, A and B fill the lower row.
    EXPECT_EQ(Boxes("Grid"), (Lines{"60 65 100 50", "170 65 100 50", "60 5 100 50", "170 5 100 50"}));

    for (const Ref<Object> child : At("Grid")->Children()) child->Destroy();
    stage.Frame();
    // The padding above and below is all that remains.
    EXPECT_EQ(RectAt("Grid")->Height(), 10);
}

// The list's height depends on the row's, which depends on how the words wrap, so one text change
// has to travel through three nested layouts.
constexpr const char* kChat = R"(
    List:
      size: [400, 0]
      components: {ColumnLayout: {widths: Fill, heights: Preferred}, SizeFitter: {}}
      children:
        Message:
          components: {RowLayout: {widths: Preferred, heights: Preferred}}
          children:
            Face: {size: [100, 10]}
            Words: {components: {Label: {text: Hi}}}
        Rule: {size: [0, 4]}
)";
constexpr const char* kLongText = "A message that is far too long for one line of this list";

TEST_F(Layouting, WrappedTextGrowsNestedLayoutsInOneRunAndAStillScreenRunsNone) {
    Build(kChat);
    const Ref<Label> words = Get<Label>("List/Message/Words");
    // Measured so wide that nothing wraps, which gives the height of one line.
    const float lineHeight = words->PreferredHeight(10000);
    EXPECT_NEAR(RectAt("List")->Height(), lineHeight + 4, 0.01f);

    const int64_t before = Layouts::RunCount();
    words->SetText("Hi");
    stage.Frames(5);
    EXPECT_EQ(Layouts::RunCount(), before);

    words->SetText("Hello");
    words->SetText(kLongText);
    stage.Frames(5);
    // Two texts and five frames still cost one run per layout. The words wrap at 300, the list's
    // 400 less the face's 100.
    EXPECT_EQ(Layouts::RunCount(), before + 3) << "the fitter, the column and the row";
    EXPECT_NEAR(words->GetRect()->Width(), 300, 0.01f);
    EXPECT_GT(words->GetRect()->Height(), 2 * lineHeight);
    EXPECT_NEAR(RectAt("List")->Height(), words->PreferredHeight(300) + 4, 0.01f);

    // Resized directly through its rect, which the column must notice as well.
    RectAt("List/Rule")->SetHeight(50);
    stage.Frame();
    EXPECT_NEAR(RectAt("List")->Height(), words->PreferredHeight(300) + 50, 0.01f);
}

TEST_F(Layouting, AHiddenScreenIsLaidOutOnDemandOrWhenShown) {
    Build(kChat);
    const Ref<Label> words = Get<Label>("List/Message/Words");
    const float shortHeight = RectAt("List")->Height();
    canvas->SetActive(false);
    words->SetText(kLongText);
    // Lays out the inactive canvas at once, without a frame.
    Layouts::RunNow(canvas);
    EXPECT_GT(RectAt("List")->Height(), 2 * shortHeight);

    // Changed while hidden and not laid out, so the first frame after showing has to catch up.
    words->SetText("Hi");
    canvas->SetActive(true);
    stage.Frame();
    EXPECT_EQ(RectAt("List")->Height(), shortHeight);
}

}  // namespace
}  // namespace duelgate::test
