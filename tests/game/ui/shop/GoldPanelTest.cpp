/*
 * Checks that the gold panel recolours its prices when the user's gems change while it is on show.
 * The fixture sets the balance, loads the assets, fills the panel and runs a frame; the test then
 * changes the balance in the shared UserInfo and needs one more frame before it reads the colours.
 */
#include <gmock/gmock.h>

#include "game/assets/AssetBundlesManager.h"
#include "game/assets/ResourceManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/framework/UIHelper.h"
#include "game/ui/shop/ShopMoneyPanels.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

/// The shop's gold panel with three products, priced in gems.
class GoldPanel : public testing::Test {
protected:
    GoldPanel() {
        // With 80 gems even the cheapest product, at 90, is out of reach, so all three prices
        // start in the short-of-money colour.
        UserInfo::Instance().SetUserInfoData({.ID = "u1", .MagicInk = 50, .Cash = 80});
        stage.Finish(AssetBundlesManager::Instance()->LoadLobbyAssetAsync(stage.host));
        stage.Finish(ResourceManager::Instance().LoadLobbyResourcesAsync(stage.host));
        panel = stage.Add<ShopUI_GoldPannel>("lobby/shop/GoldPanel");
        panel->SetGoldItemData({{"G1", 90, 1000}, {"G2", 132, 3000}, {"G3", 133, 10000}});
        panel->Initialize();
        stage.Frame();
    }

    Color PriceColour(std::string_view view) const {
        return panel->GetObject()
            ->FindChild(std::string("Grid/") + std::string(view) + "/Price/Text")
            ->FindComponent<Label>()
            ->GetColor();
    }

    InterfaceStage stage;
    Ref<ShopUI_GoldPannel> panel;
};

TEST_F(GoldPanel, APriceTurnsWhiteAsSoonAsTheGemsArriveThatPayForIt) {
    for (const char* view : {"G1", "G2", "G3"}) EXPECT_EQ(PriceColour(view), kShortOfMoneyColor) << view;
    // 132 gems arrive while the shop shows, as from the inbox or the store.
    UserInfo::Instance().SetCash(132);
    stage.Frame();
    // A price equal to the balance counts as payable: 132 gems turn G2 white, while G3 at 133 is
    // one short.
    EXPECT_EQ(PriceColour("G1"), kWhite);
    EXPECT_EQ(PriceColour("G2"), kWhite);
    EXPECT_EQ(PriceColour("G3"), kShortOfMoneyColor);
    UserInfo::Instance().SetCash(100);
    stage.Frame();
    EXPECT_EQ(PriceColour("G2"), kShortOfMoneyColor);
}

}  // namespace
}  // namespace duelgate::test
