/*
 * Drives toggles, a slider and a drop-down with a simulated hand. Listeners write each change to
 * `heard`, and comparing whole lists makes an unwanted event fail like a missing one. Hand
 * positions are screen pixels, template sizes are canvas units, two to a pixel here.
 */
#include "WidgetTest.h"
#include "platform/ui/Button.h"
#include "platform/ui/DropDown.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace duelgate::test {
namespace {

using Controls = WidgetTest;

TEST_F(Controls, TogglesFlipAloneAndExcludeEachOtherInAGroup) {
    Build(R"(
    Group: {components: {ToggleGroup: {}}}
    A: {size: 100, anchor: left, components: {Image: {}, Toggle: {group: Group, isOn: true, mark: Mark}}, children: {Mark: {}}}
    B: {size: 100, anchor: right, components: {Image: {}, Toggle: {group: Group}}}
    Alone: {size: 100, components: {Image: {}, Toggle: {}}}
)");
    for (const char* name : {"A", "B", "Alone"}) {
        Get<Toggle>(name)->onChanged.Add([this, name](bool isOn) { heard.push_back(Format("{0} {1}", name, isOn)); });
    }
    // A is already on and a group keeps its lit toggle on, so the tap on A and the second tap on B
    // report nothing. Alone has no group and flips both ways.
    for (const char* name : {"A", "B", "B", "Alone", "Alone"}) hand.Tap(At(name));
    EXPECT_EQ(TakeHeard(), (Lines{"A False", "B True", "Alone True", "Alone False"}));
    EXPECT_FALSE(At("A/Mark")->IsActive());
    EXPECT_EQ(Get<ToggleGroup>("Group")->Current(), Get<Toggle>("B"));
}

TEST_F(Controls, ASliderFollowsThePointerInWholeSteps) {
    Build(R"(
    Count:
      size: [800, 100]
      components: {Image: {}, Slider: {min: 1, max: 5, wholeNumbers: true, fill: Fill, handle: Handle}}
      children: {Fill: {}, Handle: {size: [300, 100]}}
)");
    const Ref<Slider> slider = Get<Slider>("Count");
    slider->onChanged.Add([this](float value) { heard.push_back(Format("{0}", value)); });
    // The bar spans x 70 to 470, so 380 means 1 + 4 * 310 / 400 = 4.1, rounded to 4. Fill and
    // handle show the rounded value: 3/4 of 800 is 600.
    hand.Tap(Vec2(380, 480));
    EXPECT_EQ(RectAt("Count/Fill")->Width(), 600);
    EXPECT_EQ(Hand::PointOf(At("Count/Handle")), Vec2(370, 480));

    hand.Press(Vec2(305, 480));
    // The grip is 65 left of the handle's centre, so 285 counts as 350, or 3.8, and stays 4.
    // Without that offset it would be 3.15 and report 3.
    hand.MoveBy({-20, 0});
    EXPECT_EQ(slider->Value(), 4) << "a handle that is taken by its edge must not jump";
    hand.MoveBy({900, 300});
    hand.Release();
    slider->SetRange(1, 3);
    slider->SetInteractable(false);
    hand.Tap(Vec2(80, 480));
    EXPECT_EQ(TakeHeard(), (Lines{"4", "5", "3"}));
}

TEST_F(Controls, ADropDownListsItsOptionsOverEverythingElse) {
    Build(R"(
    Sort:
      size: [400, 100]
      components: {Image: {}, DropDown: {options: [Cost, Name, Level], caption: Caption, list: List, item: List/Item}}
      children:
        Caption: {components: {Label: {}}}
        List:
          active: false
          anchor: bottom-edge
          pivot: top
          components: {ColumnLayout: {widths: Fill}, SizeFitter: {}}
          children: {Item: {size: 100, components: {Label: {}, Button: {}}}}
    Later: {anchor: [0, 0, 1, 0.45], components: {Image: {}, Button: {}}}
)");
    const Ref<DropDown> sort = Get<DropDown>("Sort");
    sort->onChanged.Add([this](int index) { heard.push_back(Format("{0}", index)); });
    Get<Button>("Later")->onClick.Add([this] { heard.push_back("later"); });
    EXPECT_EQ(Get<Label>("Sort/Caption")->Text(), "Cost");

    hand.Tap(At("Sort"));
    // Closes the open list without clicking Later, so no "later" is heard before the "2".
    hand.Tap(At("Later"));
    EXPECT_FALSE(sort->IsOpen());
    hand.Tap(At("Sort"));
    EXPECT_EQ(RectAt("Sort/List")->Height(), 300);
    // The hidden template row comes first, so #4 is the third option, index 2. It hangs over
    // Later, which must not get the tap.
    hand.Tap(At("Sort/List/Item#4"));
    EXPECT_EQ(Get<Label>("Sort/Caption")->Text(), "Level");
    hand.Tap(At("Later"));
    sort->SetOptions({});
    EXPECT_EQ(TakeHeard(), (Lines{"2", "later", "0"}));
}

}  // namespace
}  // namespace duelgate::test
