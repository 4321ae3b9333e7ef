/*
 * Checks the helpers that fill icons, labels, card faces and gauges, by calling them on bare
 * widgets and reading back sprite, text, fill or alpha. The fixture gives each test one icon and
 * one label on a stage, and a test may pass through several states on the same widgets, so
 * leftovers of an earlier call would show. Wrong use is expected to be reported to the stage, from
 * which TakeProblems() collects it.
 */
#include <tuple>

#include <gmock/gmock.h>

#include "game/assets/ResourceManager.h"
#include "game/core/StorageMaster.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/framework/IngameMonsterCard.h"
#include "game/ui/framework/UIHelper.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class ViewHelpers : public testing::Test {
protected:
    Ref<Image> NewImage() { return Object::Create("Image", stage.screen)->AddComponent<Image>(); }
    Ref<Label> NewLabel() { return Object::Create("Label", stage.screen)->AddComponent<Label>(); }

    // The stage must be declared before the icon and label, because their initialisers create
    // objects under stage.screen.
    InterfaceStage stage;
    Ref<Image> icon = NewImage();
    Ref<Label> label = NewLabel();
};

TEST_F(ViewHelpers, CellsShowTheirPictureAndAmount) {
    using enum ETodayProductType;
    stage.Finish(ResourceManager::Instance().LoadLobbyResourcesAsync(stage.host));
    const struct {
        std::function<void()> fill;
        const char* sprite;
        const char* text;
    } cases[] = {
        {[&] { UIHelper::SetShopUIByGameMoney(icon, label, CASH, 5, 9, 9); }, "IconLobbyCash", "+ 5"},
        {[&] { UIHelper::SetShopUIByBox(icon, label, MIDDLE_BOX, 2, 9, 9); }, "BOX_002_Full", "x 2"},
        {[&] { UIHelper::SetShopUIByEmoticon(icon, "EMC002_1", label, EMOTICON, 1); }, "EMC002_1", "x 1"},
        {[&] { UIHelper::SetShopUIByPaymentType(icon, label, EMoneyType::GOLD, 0, 9, 9); }, "IconLobbyMoney", "Free"},
        {[&] { UIHelper::SetPackageItemUIByPiece(icon, label, LEGEND_PIECE, 3); }, "IconLegendPiece", "x 3"},
        {[&] { UIHelper::SetPackageItemUIByGameMoney(icon, label, ERewardType::CASH, 1000); }, "ShopCashLarge",
         "+1000"},
        {[&] { UIHelper::SetRewardUIByScore(icon, label, {ERewardType::RANK_SCORE, 25}, 9); }, "IconRankSocre", "25"},
        {[&] { UIHelper::SetRewardUIByRating(icon, label, {{}, -4}, ERankRating::GOLD_3, 9); }, "gold_2", "25"},
    };
    // The cases share one icon and label and run in order, so whatever a helper does not set
    // carries over from the case before. PlainText() compares without markup.
    for (const auto& [fill, sprite, text] : cases) {
        fill();
        EXPECT_EQ(icon->GetSprite()->Name(), sprite);
        EXPECT_EQ(label->PlainText(), text);
    }
    // HERO_CARD is no game money, so it is reported. ElementsAre allows exactly this one problem,
    // which also shows that the valid cases reported none.
    UIHelper::SetShopUIByGameMoney(icon, label, HERO_CARD, 1, 9, 9);
    EXPECT_THAT(stage.TakeProblems(), ElementsAre("Wrong Type : HERO_CARD"));
}

TEST_F(ViewHelpers, ACardFaceCountsByItsStyle) {
    using enum CardInfoUI::EStyle;
    const CardFace face{.image = icon, .count = label, .countBar = NewImage()};
    const auto card = StorageMaster::Common::TryGetUICardData("C0003");
    UIHelper::SetCardUIWithGrayEffect(face, *card, 0, 1, Deck);
    EXPECT_TRUE(icon->GetMaterial());
    EXPECT_EQ(label->PlainText(), "x 0");

    // The plain call has to undo the grey one on the same widgets: the material goes, and in the
    // Deck style the count is emptied.
    UIHelper::SetCardUI(face, *card, 0, 1, Deck);
    EXPECT_FALSE(icon->GetMaterial());
    EXPECT_EQ(icon->GetSprite()->Name(), "Sprite_C0003");
    EXPECT_EQ(label->Text(), "");
    UIHelper::SetCardUI(face, *card, 0, 10, Inventory);
    EXPECT_EQ(face.countBar->GetSprite()->Name(), "card_count_bar_notEnough");
    // Level 10 without pieces still shows the bar as not enough, but at 11 there is nothing left
    // to collect, so the bar is full whatever the count.
    UIHelper::SetCardUI(face, *card, 0, 11, Inventory);
    EXPECT_EQ(label->Text(), "Max Level");
    EXPECT_EQ(face.countBar->FillAmount(), 1);
}

// The copies beside the pieces are those not in the current deck, and never fewer than none: a deck may still hold
// copies that the inventory no longer has.
TEST_F(ViewHelpers, ACardFaceShowsTheSpareCopiesFromNone) {
    // Here the shared label takes the spare copies, and the count gets a label of its own so that
    // the two texts do not overwrite each other.
    const CardFace face{.image = icon, .count = NewLabel(), .cardCount = label};
    const auto card = StorageMaster::Common::TryGetUICardData("C0003");
    UserInfo& user = UserInfo::Instance();
    for (const auto& [owned, inDeck, shown] : {std::tuple{3, 1, "x 2"}, {2, 2, "x 0"}, {1, 2, "x 0"}}) {
        user.inventory.SetInventory({{.cardNo = "C0003", .haveCardCount = owned, .level = 1}});
        // The user is a singleton, so the deck is emptied before each case. The spare copies are 3
        // - 1 = 2, 2 - 2 = 0, and 1 - 2 = -1, which is shown as 0.
        user.GetCurrentDeck().Clear();
        user.GetCurrentDeck().AddCard("C0003", inDeck, 1);
        UIHelper::SetCardUI(face, *card, 4, 1, CardInfoUI::EStyle::Inventory);
        EXPECT_EQ(label->PlainText(), shown) << owned << " owned, " << inDeck << " in the deck";
    }
}

TEST_F(ViewHelpers, AGaugeSkipsMissingSlots) {
    const UIHelper::Images slots{NewImage(), nullptr, NewImage(), NewImage()};
    // The missing slot takes no share: the first is full, the half goes on to the third and the
    // last stays empty. Were the gap counted, the half would be lost in it.
    UIHelper::UpdateGaugeSlot(1, 1, slots);
    EXPECT_THAT((std::vector{slots[0]->Alpha(), slots[2]->Alpha(), slots[3]->Alpha()}), ElementsAre(1, 0.5f, 0));
}

TEST_F(ViewHelpers, AMonsterCardNeedsItsRecord) {
    const auto card = stage.Place<IngameMonsterCard>(
        "Card: {active: false, components: {Image: , IngameMonsterCard: {cardImage: .}}}");
    // Opening before SetData() is reported, not fatal, and taking the problem clears it, so the
    // same card can then be given its record and opened again.
    card->Open();
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr("SetData")));
    card->SetData({.cardKey = "M0005"});
    card->Open();
    EXPECT_EQ(card->FindComponent<Image>()->GetSprite()->Name(), "Sprite_M0005");
}

}  // namespace
}  // namespace duelgate::test
