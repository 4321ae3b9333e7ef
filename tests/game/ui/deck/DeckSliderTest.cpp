/*
 * Checks the limits, the start value and the buttons of the popup that sets how many copies of a
 * card are in the deck, and the orders in which the collection sorts its cards. For the slider,
 * the inventory and the deck are filled first, then the card key is set and the popup opened,
 * which works out the range. The sort test needs no popup and hands a dictionary of keys straight
 * to the sorting function.
 */
#include <gmock/gmock.h>

#include "game/lobby/data/UserInfo.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/deck/DeckPageUI_DeckTab_Collection.h"
#include "game/ui/deck/DeckSliderPopUpUI.h"
#include "game/ui/framework/CustomButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace duelgate::test {
namespace {

// C0003 is a Normal card (8 copies at most), C0013 a Legend (2).
class DeckSlider : public testing::Test {
protected:
    DeckSlider() {
        user.Id = "u1";
        user.SetUserInfoData({.ID = "u1"});
        user.inventory.Clear();
        user.GetCurrentDeck().Clear();
    }

    void Own(const std::string& cardNo, ECardClass cardClass, int copies) {
        user.inventory.IncludeCard({.cardNo = cardNo, .haveCardCount = copies, .cardClass = cardClass, .level = 1},
                                   false);
    }

    std::string Shown(std::string_view part) {
        return popUp->GetObject()->FindChild(part)->FindComponent<Label>()->Text();
    }

    UserInfo& user = UserInfo::Instance();
    InterfaceStage stage;
    // Comes after stage, as members are initialised in the order of declaration and this one is
    // made by the stage.
    Ref<DeckSliderPopUpUI> popUp = stage.Add<DeckSliderPopUpUI>("lobby/pages/DeckSliderPopUp");
};

TEST_F(DeckSlider, TheMostIsTheSmallestOfTheClassLimitTheOwnedCopiesAndTheRoomLeft) {
    struct Case {
        std::string cardNo;
        ECardClass cardClass;
        int owned, inDeck, others;
        int most, start;
    };
    // With 25 other cards there is room for 30 - 25 = 5 copies, the 3 already in included: the
    // smallest of 8, 10 and 5. The Legend gives the smallest of 2, 1 and 30.
    for (const Case& c : {
             Case{"C0003", ECardClass::ECardClass_Normal, 10, 3, 25, 5, 3},  // 3 in, 2 free of 30.
             Case{"C0003", ECardClass::ECardClass_Normal, 10, 0, 0, 8, 1},   // The class limit; a new card at 1.
             Case{"C0013", ECardClass::ECardClass_Legend, 1, 0, 0, 1, 1},    // The copies owned.
             Case{"C0003", ECardClass::ECardClass_Normal, 4, 0, 30, 0, 0},   // A full deck without it.
         }) {
        user.GetCurrentDeck().Clear();
        Own(c.cardNo, c.cardClass, c.owned);
        if (c.inDeck > 0) user.GetCurrentDeck().AddCard(c.cardNo, c.inDeck, 1);
        if (c.others > 0) user.GetCurrentDeck().AddCard("C0001", c.others, 1);
        popUp->selectCardKey = c.cardNo;
        popUp->Open();
        stage.Frames(2);
        EXPECT_EQ(popUp->SliderScript()->Max(), c.most) << c.cardNo << " " << c.owned;
        EXPECT_EQ(popUp->NowCardCount(), c.start) << c.cardNo << " " << c.owned;
        EXPECT_EQ(Shown("Window/Body/Max"), std::to_string(c.most));
        EXPECT_EQ(popUp->excludeBtn()->IsActive(), c.inDeck > 0);
        popUp->Close();
        stage.Frames(2);
    }
}

TEST_F(DeckSlider, PlusStopsAtTheMostAndAnUnchangedCountCloses) {
    Own("C0003", ECardClass::ECardClass_Normal, 2);
    popUp->selectCardKey = "C0003";
    popUp->Open();
    // The count starts at 1 as the card is new to the deck, reaches 2 and stays there; three taps
    // back give 1, 0 and 0 again.
    for (int taps = 0; taps < 4; ++taps) popUp->ValueIncrease();
    EXPECT_EQ(popUp->NowCardCount(), 2);
    popUp->ValueDecrease();
    popUp->ValueDecrease();
    popUp->ValueDecrease();
    EXPECT_EQ(popUp->NowCardCount(), 0);
    EXPECT_EQ(Shown("Window/Body/Count"), "0");
    popUp->Apply();  // 0 copies of a card that is not in the deck: nothing to send.
    EXPECT_FALSE(popUp->IsActive());
}

TEST(CollectionSort, EachOrderIsStableAndAnIndexOutOfRangeSortsByCostHighestFirst) {
    InterfaceStage stage;
    // From the tables: C0013 Legend costs 5, C0015 Hero 4, C0001 Rare 3, C0003 and the spell S0001 Normal 2.
    const auto sorted = [](int index) {
        OrderedMap<int, std::string> keys;
        for (const char* key : {"C0003", "C0013", "S0001", "C0001", "C0015"}) keys.Set(keys.Count(), key);
        DeckPageUI_DeckTab_Collection::SortKeyDic(index, keys);
        return keys.Values();
    };
    using testing::ElementsAre;
    // C0003 and S0001 tie and keep the order of their insertion, 0 before 2, both here and in the
    // ascending order below, so a descending sort is not a reversed ascending one.
    EXPECT_THAT(sorted(0), ElementsAre("C0013", "C0015", "C0001", "C0003", "S0001"));
    EXPECT_THAT(sorted(1), ElementsAre("C0003", "S0001", "C0001", "C0015", "C0013"));
    EXPECT_THAT(sorted(2), ElementsAre("C0013", "C0015", "C0001", "C0003", "S0001"));
    EXPECT_THAT(sorted(3), ElementsAre("C0003", "S0001", "C0001", "C0015", "C0013"));
    EXPECT_EQ(sorted(7), sorted(0));
}

}  // namespace
}  // namespace duelgate::test
