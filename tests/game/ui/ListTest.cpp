/*
 * Checks item lists, the item pool and the scroll calculations against sizes worked out by hand.
 * Lists and views are built from YAML with fixed measures, filled or scrolled, and then read back
 * through their content size and normalized position. That position runs from 0 at the bottom to 1
 * at the top, and reaches 1 at the right. Changing a size in one of the builders therefore changes
 * the expected numbers in the tests.
 */
#include <gmock/gmock.h>

#include "game/ui/InterfaceStage.h"
#include "game/ui/framework/CustomScrollItem.h"
#include "game/ui/framework/CustomScrollItemCreator.h"
#include "game/ui/framework/KeyboardScoller.h"
#include "game/ui/framework/Scroll.h"
#include "game/ui/framework/UIItemCreator.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

namespace duelgate::test {
namespace {

using enum EVerticalPosType;
// Named apart because CENTER without a qualifier already means the vertical enum brought in above.
constexpr EHorizontalPosType kMiddle = EHorizontalPosType::CENTER;

class ItemLists : public testing::Test {
protected:
    /// A frame of 600 × 500 for items of 270 × 220.
    Ref<CustomScrollItemCreator> MakeList(const std::string& type) {
        // The type is pasted in as the scrollType, so one frame serves grids, strips and columns.
        // The spacing of 10 and padding of 5 enter the expected content sizes.
        return stage.Place<CustomScrollItemCreator>(R"(List: {size: [600, 500],
            children: {Content: {components: {GridLayout: {spacing: 10, padding: 5}}}},
            components: {ScrollView: {content: Content}, CustomScrollItemCreator: {itemTemplate: {template: SampleItem}, itemCount: 2},
                         CustomScroll: {scrollType: )" +
                                                    type + "}}}");
    }

    /// A frame of 400 × 500 over content with a row of 100 at a distance from its top.
    Ref<ScrollView> MakeView(int contentHeight, int rowTop) {
        // The row's offset is negative because y points up while the distance is measured down
        // from the top. Doubled braces are literal ones for Format; {0} and {1} take the two
        // numbers.
        return stage.Place<ScrollView>(
            Format(R"(View: {{size: [400, 500], components: {{ScrollView: {{content: Content}}}},
            children: {{Content: {{anchor: top-left, size: [400, {0}],
                children: {{Row: {{anchor: top-left, size: [400, 100], offset: [0, -{1}]}}}}}}}}}})",
                   contentHeight, rowTop));
    }

    InterfaceStage stage;
};

TEST_F(ItemLists, AGridSizesItsContentAndAShorterFillOnlyHides) {
    const auto list = MakeList("VERTICAL");
    const auto scroll = list->scrollScript();
    list->SetItem(9, BUTTOM, kMiddle, true);
    // Nine items in two columns make 5 rows. Each row counts 220 plus a spacing of 10, the last
    // one included, and the padding adds 5 above and 5 below: 1160 in all.
    EXPECT_EQ(scroll->viewPortRtf()->Size(), Vec2(600, 5 * 230 + 10));
    EXPECT_TRUE(scroll->isCanScroll);
    EXPECT_NEAR(scroll->ScrollRect()->NormalizedPosition().y, 0, 0.001f);
    EXPECT_EQ(list->ItemDic().At(8)->FindComponent<ItemUIBase>()->itemIndex, 8);

    // One row fits the frame, so scrolling goes off. The seven surplus items stay in the
    // dictionary for later use and are merely inactive, which is why the search through the
    // children finds 2.
    list->SetItem(2, TOP, kMiddle, true);
    EXPECT_FALSE(scroll->isCanScroll);
    EXPECT_EQ(list->ItemDic().Count(), 9);
    EXPECT_EQ(list->GetObject()->FindAllInChildren<ItemUIBase>().size(), 2u);

    const auto strip = MakeList("HORIZONTAL");
    strip->SetItem(4, CENTER, EHorizontalPosType::RIGHT, true);
    EXPECT_NEAR(strip->scrollScript()->ScrollRect()->NormalizedPosition().x, 1, 0.001f);
}

TEST_F(ItemLists, AColumnGlidesToItsFocusUntilAFingerLands) {
    const auto list = MakeList("VARIABLE_VERTICAL");
    const auto scroll = list->scrollScript();
    list->SetItem(6, TOP, kMiddle, false);
    // Unlike the grid, a column puts spacing only between items: 1320 + 50 + 10 = 1380.
    EXPECT_EQ(scroll->viewPortRtf()->Height(), 6 * 220 + 5 * 10 + 10);
    // With false as the last argument the list moves over time instead of jumping, and it has
    // arrived within 1.1 s.
    stage.Run(1.1);
    EXPECT_NEAR(scroll->ScrollRect()->NormalizedPosition().y, 1, 0.01f);
    EXPECT_FALSE(scroll->isFocusing);

    Vec2 direction(0);
    // Item 5 starts 1155 down, far below a frame of 500. The second argument is filled with the
    // way to go, here downwards.
    EXPECT_FALSE(scroll->IsInsideMask(list->ItemDic().At(5)->GetRect(), direction));
    EXPECT_EQ(direction, Vec2(0, -1));
    scroll->SetFocus(list->ItemDic().At(5), BUTTOM, kMiddle, false);
    // Item 1 lies between 235 and 455 from the top, so it is in view to be pressed while the new
    // glide has just begun.
    stage.hand.Press(list->ItemDic().At(1));
    EXPECT_FALSE(scroll->isFocusing);
}

TEST_F(ItemLists, ThePoolGrowsAndClosesWhatIsLeftOver) {
    const auto original = stage.Place<UIBase>("Row: {active: false, size: [9, 9], components: {UIBase: }}");
    UIItemCreator<UIBase> pool;
    pool.SetData(stage.screen->GetRect(), original);
    // Three items are made first; the fills with -1 and 1 must neither shrink the pool nor fail.
    // Only the last fill's single item is left open, so item 1 is the first inactive one.
    for (const int count : {3, -1, 1}) pool.UpdateItems(count, [](int, Ref<UIBase> item) { item->Open(); });
    EXPECT_EQ(pool.ItemCount(), 3);
    EXPECT_EQ(pool.FindItem([](Ref<UIBase> item) { return !item->IsActive(); }), pool.GetItem(1));
    const auto first = pool.GetItem(0);
    pool.Release();
    // The reference taken before the release tests false as well, so holders must not go on using
    // an item after it.
    EXPECT_FALSE(first || pool.GetItem(0));
}

TEST_F(ItemLists, ScrollArithmetic) {
    const auto view = MakeView(1500, 800);
    const auto row = view->Content()->GetObject()->Child(0)->GetRect();
    // Content of 1500 in a view of 500 leaves 1000 to scroll. Putting the row at the top means
    // scrolling 800 of it, and 1 - 0.8 = 0.2.
    EXPECT_FLOAT_EQ(Scroll::ScrollToItemPage(view, row, true), 0.2f);
    EXPECT_FLOAT_EQ(Scroll::ScrollToItemPageCenter(view, row, true), 0.3875f);
    EXPECT_EQ(Scroll::ScrollToItem(view, row, true, true), Vec2(0, -1));
    // Moves just far enough to show the row's lower edge: 900 - 500 = 400 of 1000, so 0.6.
    EXPECT_NEAR(view->NormalizedPosition().y, 0.6f, 0.001f);
    view->SetVerticalPosition(0);
    // The view now shows 1000 to 1500, so the row lies above it. With both flags false the
    // direction is still answered, but nothing moves.
    EXPECT_EQ(Scroll::ScrollToItem(view, row, false, false), Vec2(0, 1));
    EXPECT_NEAR(view->NormalizedPosition().y, 0, 0.001f);

    // Content as high as the view, or lower, leaves 0 or -200 to scroll. Such a range can't be
    // divided by, so the answers are fixed: no direction, and position 1.
    for (const int height : {500, 300}) {
        const auto fitting = MakeView(height, 100);
        const auto item = fitting->Content()->GetObject()->Child(0)->GetRect();
        EXPECT_EQ(Scroll::ScrollToItem(fitting, item, true, true), Vec2(0));
        EXPECT_EQ(Scroll::ScrollToItemPage(fitting, item, true), 1);
        EXPECT_EQ(Scroll::ScrollToItemPageCenter(fitting, item, false), 1);
    }
}

TEST_F(ItemLists, WithoutASoftKeyboardAListScrollsAgainWhenTheFocusLeaves) {
    const auto field = stage.Place<TextField>(R"(
        Field: {components: {TextField: {label: Window/Text}}, children: {Window: {children: {Text: {components: {Label: }}}}}},
        View: {components: {ScrollView: {content: Content}, KeyboardScoller: {m_scrollRect: ., m_inputField: Field}}, children: {Content: }})");
    // Place answers only the text field, so the view built beside it is looked up in the scene.
    const auto view = Scenes::FindActive<ScrollView>();
    // Scrolling stops somewhere between 0.3 and 0.6 s after the focus arrives, and returns within
    // a frame of losing it. The second round shows that the delay starts afresh.
    for (int round = 0; round < 2; ++round) {
        field->TakeFocus();
        stage.Run(0.3);
        EXPECT_TRUE(view->vertical);
        stage.Run(0.3);
        EXPECT_FALSE(view->vertical);
        field->DropFocus();
        stage.Frame();
        EXPECT_TRUE(view->vertical);
    }
}

}  // namespace
}  // namespace duelgate::test
