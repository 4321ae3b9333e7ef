/*
 * Opens the card information popup for a unit, a spell and a monster card and checks which panel
 * it shows and what the labels read. One popup serves all kinds: a card key is set first, opening
 * picks the panel, and closing drops the key. Problems logged on the way are taken from the stage
 * and compared with the one expected message.
 */
#include <gmock/gmock.h>

#include "game/ui/InterfaceStage.h"
#include "game/ui/deck/CardInfoPopUpUI.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The path runs from the panel's own object down, and a label must exist there, since neither
// lookup is checked.
std::string TextOf(const Ref<Component>& panel, std::string_view path) {
    return panel->GetObject()->FindChild(path)->FindComponent<Label>()->Text();
}

TEST(CardInfo, AHandCardShowsThePanelOfItsKindAtItsLevel) {
    InterfaceStage stage;
    // C0003 at level 1 has 460 hit points and 40 damage, and 483 and 42 at level 2.
    ForwardCanvasHelper::ShowCardInfo("C0003", 2);
    stage.Frames(2);
    const Ref<CardInfoPopUpUI> popUp = ForwardCanvasHelper::GetCardInfoUI();
    ASSERT_TRUE(popUp && popUp->IsActive());
    const Ref<CardInfoUI_Character> unit = popUp->CharacterCardInfoUI();
    EXPECT_TRUE(unit->IsActive());
    EXPECT_FALSE(popUp->SpellCardInfoUI()->IsActive());
    EXPECT_EQ(unit->UnitLevel(), 2);
    EXPECT_THAT(TextOf(unit, "Stats/Hp/Value"), HasSubstr(">483<"));
    EXPECT_THAT(TextOf(unit, "Stats/Hp/Value"), testing::Not(HasSubstr("+")));  // No upgrade information.

    popUp->Close();
    ForwardCanvasHelper::ShowCardInfo("S0001", 1);
    stage.Frames(2);
    // The unit panel was open a moment ago, so this proves that opening a spell puts the other
    // kind's panel away.
    EXPECT_FALSE(unit->IsActive());
    EXPECT_TRUE(popUp->SpellCardInfoUI()->IsActive());
    EXPECT_FALSE(TextOf(popUp->SpellCardInfoUI(), "Explain").empty());

    // Closing forgets the card: it cannot be opened again without one.
    popUp->Close();
    popUp->Open();
    EXPECT_FALSE(popUp->IsActive());
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr("cardKey is null reference")));
}

TEST(CardInfo, TheNextLevelsGainsShowBesideTheValuesAndAMonsterHasNoPanel) {
    InterfaceStage stage;
    const Ref<CardInfoPopUpUI> popUp = ForwardCanvasHelper::GetCardInfoUI();
    popUp->SetData("", "C0003", 0, 1, CardInfoUI::EStyle::Inventory);
    popUp->SetShowUpgradeInfo(true);
    popUp->Open();
    stage.Frames(2);
    const Ref<CardInfoUI_Character> unit = popUp->CharacterCardInfoUI();
    // Gains are the next level's value less this one's: 483 - 460 = 23 hit points and 42 - 40 = 2
    // damage.
    EXPECT_THAT(TextOf(unit, "Stats/Hp/Value"), HasSubstr("+23"));
    EXPECT_THAT(TextOf(unit, "Stats/Damage/Value"), HasSubstr("+2"));

    // A monster's card has no panel here.
    popUp->Close();
    popUp->SetData("", "M0005", 0, 1, CardInfoUI::EStyle::Deck);
    popUp->Open();
    EXPECT_FALSE(unit->IsActive());
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr("is not implemented")));
}

}  // namespace
}  // namespace duelgate::test
