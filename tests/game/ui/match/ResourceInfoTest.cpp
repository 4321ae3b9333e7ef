/*
 * Checks the texts that the match's resource display writes into its labels, and the income text
 * of its cost details. The first test builds a small object tree from YAML, calls the display's
 * update methods and reads the labels back; the second needs no stage, since the income text comes
 * from a static function.
 */
#include <gtest/gtest.h>

#include "game/ui/InterfaceStage.h"
#include "game/ui/match/InGameUI_ResourceInfo.h"
#include "game/ui/match/InGameUI_ResourceInfo_CostInfo.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

template <class T>
Ref<T> OnScreen(InterfaceStage& stage, std::string_view yaml) {
    const Ref<Object> object = stage.Build(yaml);
    object->SetParent(stage.screen);
    return object->FindComponent<T>();
}

// The component's fields name child objects, so each value must match a key under children. The
// label sizes matter to the expected texts: the small parts are 15 below them, 60 giving 45 and 48
// giving 33.
constexpr std::string_view kResources = R"(
Resources:
  components:
    InGameUI_ResourceInfo: {costIcon: Icon, costTxt: Cost, unitCountTxt: Units, remainCardTxt: Deck}
  children:
    Icon: {components: {Image: {}}}
    Cost: {components: {Label: {size: 60}}}
    Units: {components: {Label: {size: 48}}}
    Deck: {components: {Label: {size: 48}}}
)";

// The cost shows its whole points large and its tenths small, after a white point; the counts follow the same look.
TEST(match_resources, the_cost_shows_whole_points_large_and_tenths_small) {
    InterfaceStage stage;
    const Ref<InGameUI_ResourceInfo> info = OnScreen<InGameUI_ResourceInfo>(stage, kResources);
    struct Case {
        int tenths;
        std::string text;
    };
    // Costs come in tenths: 57 is 5 whole points and 7 tenths. One display serves all cases, so
    // each update must replace the earlier text entirely.
    for (const Case& c : {Case{0, "0<size=45><color=white>.</color><color=grey>0</color></size>"},
                          Case{57, "5<size=45><color=white>.</color><color=grey>7</color></size>"},
                          Case{105, "10<size=45><color=white>.</color><color=grey>5</color></size>"}}) {
        info->UpdateCost(c.tenths, c.tenths, false);
        EXPECT_EQ(info->CostTxt()->Text(), c.text);
    }
    info->UpdateUnitCount(3, 8);
    EXPECT_EQ(info->UnitCountTxt()->Text(), "3<size=33><color=white> / </color><color=grey>8</color></size>");
    // A negative count shows as 0.
    info->UpdateRemainCardCount(-1);
    EXPECT_EQ(info->RemainCardTxt()->Text(), "0");
    info->UpdateRemainCardCount(19);
    EXPECT_EQ(info->RemainCardTxt()->Text(), "19");
}

// Each round's income is the base income and that round's returns, in points with one decimal.
TEST(match_resources, a_rounds_income_adds_the_returns_to_the_base) {
    struct Case {
        int base, extra;
        std::string text;
    };
    // Both amounts are tenths, added before the split into points: 35 + 12 = 47 gives "+4.7". Zero
    // keeps its sign and decimal.
    for (const Case& c : {Case{20, 5, "+2.5"}, Case{30, 0, "+3.0"}, Case{0, 0, "+0.0"}, Case{35, 12, "+4.7"}}) {
        EXPECT_EQ(InGameUI_ResourceInfo_CostInfo::IncomeText(c.base, c.extra), c.text);
    }
}

}  // namespace
}  // namespace duelgate::test
