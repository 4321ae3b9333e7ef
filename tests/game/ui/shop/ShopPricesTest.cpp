#include <gmock/gmock.h>

#include "game/assets/AssetBundlesManager.h"
#include "game/assets/ResourceManager.h"
#include "game/backend/BackendFixture.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/framework/UIHelper.h"
#include "game/ui/shop/BoxItemInfoPopUpUI.h"
#include "game/ui/shop/ShopBoxPanel.h"
#include "game/ui/shop/ShopMoneyPanels.h"
#include "game/ui/shop/ShopTodayProducts.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

// The shop's prices in gems and in gold, as the balance that they are compared with changes through the backend's
// answers while they show.

/// A box of 240 gems, today's products of 240 gems and of 1,200 gold, and a gold product of 240 gems, with 120 gems
/// and 50 gold; the box's pop-up is open too.
class ShopPrices : public BackendTest {
protected:
    ShopPrices() {
        user.Id = "u1";
        user.SetUserInfoData({.ID = "u1", .MagicInk = 50, .Cash = 120});
        stage.Finish(AssetBundlesManager::Instance()->LoadLobbyAssetAsync(stage.host));
        stage.Finish(ResourceManager::Instance().LoadLobbyResourcesAsync(stage.host));

        store->boxProductInfo.SetBoxProductInfo({{.ItemNo = "BOX_001", .Price = 30},
                                                 {.ItemNo = "BOX_002", .Price = 90},
                                                 {.ItemNo = "BOX_003", .Price = 240}});
        boxes = stage.Add<ShopUI_BoxPanel>("lobby/shop/BoxPanel");
        boxes->Initialize();

        today = stage.Add<ShopUI_ProductOfTodayPanel>("lobby/shop/TodayPanel");
        today->SetData({{.SlotIndex = 0,
                         .Content = "BOX_003",
                         .ProductType = ETodayProductType::LARGE_BOX,
                         .Count = 1,
                         .MoneyType = EMoneyType::CASH,
                         .Price = 240,
                         .IsOpen = 1},
                        {.SlotIndex = 1,
                         .Content = "BOX_001",
                         .ProductType = ETodayProductType::SMALL_BOX,
                         .Count = 1,
                         .MoneyType = EMoneyType::GOLD,
                         .Price = 1200,
                         .IsOpen = 1}});
        today->Initialize();

        gold = stage.Add<ShopUI_GoldPannel>("lobby/shop/GoldPanel");
        gold->SetGoldItemData({{"G1", 240, 3000}});
        gold->Initialize();

        popUp = stage.Add<BoxItemInfoPopUpUI>("lobby/popups/BoxItemInfoPopUp");
        popUp->SetData(store->boxProductInfo.GetBoxProductInfo("BOX_003"), "Royal box", true);
        popUp->Open();
        // Today's products show their fronts once their animation has played.
        stage.Run(2);
    }

    static Color ColourOf(const Ref<Component>& owner, std::string_view path) {
        return owner->GetObject()->FindChild(std::string(path))->FindComponent<Label>()->GetColor();
    }

    /// The prices in gems, and the price in gold.
    std::vector<Color> GemPrices() const {
        return {ColourOf(boxes, "Cells/B3/Price/Text"), ColourOf(today, "Slots/S0/Content/Front/Buy/Price/Text"),
                ColourOf(gold, "Grid/G1/Price/Text"), ColourOf(popUp, "Window/Buttons/Buy/Price/Amount")};
    }
    Color GoldPrice() const { return ColourOf(today, "Slots/S1/Content/Front/Buy/Price/Text"); }

    void Answer(std::string reply, const std::function<void()>& send) {
        const size_t before = backend.Requests().size();
        backend.RespondAll(std::move(reply));
        send();
        Settle(before + 1);
        stage.Frame();
    }

    UserInfo& user = UserInfo::Instance();
    const Ref<LobbyDataManager> store = Object::Create("Store")->AddComponent<LobbyDataManager>();
    Ref<ShopUI_BoxPanel> boxes;
    Ref<ShopUI_ProductOfTodayPanel> today;
    Ref<ShopUI_GoldPannel> gold;
    Ref<BoxItemInfoPopUpUI> popUp;
};

TEST_F(ShopPrices, EveryPriceTurnsWhiteAsSoonAsTheMoneyArrivesThatPaysForIt) {
    EXPECT_THAT(GemPrices(), testing::Each(kShortOfMoneyColor));
    EXPECT_EQ(GoldPrice(), kShortOfMoneyColor);

    // The gems of a purchase in the store arrive, while the shop shows.
    Answer(BackendStub::Enciphered({{"Cash", 420}}), [&] { client->ConfirmCash("u1", "g-1", "US", true); });
    ASSERT_EQ(user.GetCash(), 420);
    EXPECT_THAT(GemPrices(), testing::Each(kWhite));
    EXPECT_EQ(GoldPrice(), kShortOfMoneyColor);

    Answer(BackendStub::Enciphered(1200), [&] { client->RequestUserMagicInk("u1", true, false, {}); });
    EXPECT_EQ(GoldPrice(), kWhite);

    // Spent elsewhere: red again.
    Answer(BackendStub::Enciphered(239), [&] { client->RequestUserCash("u1", false, true); });
    EXPECT_THAT(GemPrices(), testing::Each(kShortOfMoneyColor));
    EXPECT_EQ(GoldPrice(), kWhite);
}

// A panel that is hidden while the gems change shows the price in the colour of the gems when it shows again.
TEST_F(ShopPrices, AHiddenPriceShowsTheColourOfTheMoneyOfTheMomentWhenItShowsAgain) {
    boxes->GetObject()->SetActive(false);
    Answer(BackendStub::Enciphered({{"Cash", 420}}), [&] { client->ConfirmCash("u1", "g-1", "US", true); });
    boxes->GetObject()->SetActive(true);
    stage.Frame();
    EXPECT_EQ(ColourOf(boxes, "Cells/B3/Price/Text"), kWhite);
}

}  // namespace
}  // namespace duelgate::test
