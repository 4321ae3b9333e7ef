/*
 * Fills the shop's box panel and finds the names of boxes and products in the player's language.
 * `Initialize` gives each box widget its product, and the widget keeps the name and draws it with
 * the price. The pointer handlers share `isScroll`, so a swipe that starts on a box scrolls the
 * shop, while a plain tap opens the box's pop-up.
 */
#include "game/ui/shop/ShopBoxPanel.h"

#include "game/core/GameOptionManager.h"
#include "game/core/GlobalGameData.h"
#include "game/core/UITextManager.h"
#include "game/core/XmlDataManager.h"
#include "game/core/XmlKeys.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/shop/BoxItemInfoPopUpUI.h"
#include "game/ui/shop/PriceColour.h"
#include "platform/object/Fields.h"
#include "platform/text/Format.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace duelgate {

REGISTER_COMPONENT(ShopUI_BoxItem);
REGISTER_COMPONENT(ShopUI_BoxPanel);

std::string ShopBoxName(std::string_view itemNo) {
    const auto table = XmlDataManager::LoadXmlData(XmlKeys::TrophyTextData, XmlDataManager::EType::ASSET_BUNDLE_XML);
    const Ref<GameOptionManager> options = GameOptionManager::Instance();
    if (!table || !options) return "";
    // The column is named after the first three letters of the language: "English" gives
    // "Eng_Name".
    const std::string column = Format("{0}_Name", options->GetLanguageName().substr(0, 3));
    return table->FindData("TrophyID", itemNo, column);
}

// Tries the shop text table first, then the package texts, and last returns the id, so a label
// gets some text even when the table or the options are not there.
std::string ShopProductName(std::string_view productId) {
    const auto table = XmlDataManager::LoadXmlData(XmlKeys::ShopItemTextData, XmlDataManager::EType::ASSET_BUNDLE_XML);
    const Ref<GameOptionManager> options = GameOptionManager::Instance();
    if (table && options) {
        const std::string column = Format("{0}_Name", options->GetLanguageName().substr(0, 3));
        std::string name = table->FindData("ItemNo", productId, column);
        if (!name.empty()) return name;
    }
    // The store sells the "LP" packages as "lp".
    std::string itemNo(productId);
    // Brings both spellings to one form before the lookup: "lp003" becomes "LP003".
    if (itemNo.starts_with("lp")) itemNo.replace(0, 2, "LP");
    if (itemNo.starts_with("LP")) {
        const std::string textNo = GlobalGameData::GetLimitPackageName(itemNo);
        if (!textNo.empty()) return UIText(textNo);
    }
    return std::string(productId);
}

void ShopUI_BoxItem::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("valueText", valueText);
    fields.Optional("nameText", nameText);
}

void ShopUI_BoxItem::SetData(Ref<ShopUI_BoxPanel> target, BoxProductShopData newData) {
    targetUI = target;
    data = std::move(newData);
    // Looked up once and kept, so `UpdateUI` can redraw cheaply; after a change of language the
    // name stays until the next `SetData`.
    boxName = ShopBoxName(data.ItemNo);
}

void ShopUI_BoxItem::UpdateUI() {
    if (nameText) nameText->SetText(boxName);
    if (valueText) {
        valueText->SetText(Format("{0}", data.Price));
        PriceColour::Follow(valueText, EMoneyType::CASH, data.Price);
    }
}

// Each press starts a new gesture: it forgets the last drag and stops the shop's automatic
// scrolling.
void ShopUI_BoxItem::OnPointerDown(const PointerEvent&) {
    isScroll = false;
    if (const Ref<UIManager_Shop> shop = ShopItemPannelUI::parentUI()) shop->startAutoScroll = false;
}

void ShopUI_BoxItem::OnBeginDrag(const PointerEvent& event) {
    isScroll = true;
    if (const Ref<UIManager_Shop> shop = ShopItemPannelUI::parentUI(); shop && shop->PanelsScrollRect()) {
        shop->PanelsScrollRect()->OnBeginDrag(event);
    }
}

void ShopUI_BoxItem::OnDrag(const PointerEvent& event) {
    if (targetUI) targetUI->OnDrag(event);
}

void ShopUI_BoxItem::OnEndDrag(const PointerEvent& event) {
    // The flag stays set after the drag, so a click reported for the same release is ignored. Only
    // the next press clears it.
    isScroll = true;
    if (const Ref<UIManager_Shop> shop = ShopItemPannelUI::parentUI(); shop && shop->PanelsScrollRect()) {
        shop->PanelsScrollRect()->OnEndDrag(event);
    }
}

void ShopUI_BoxItem::OnPointerClick(const PointerEvent&) {
    if (isScroll) return;
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    if (!lobby) return;
    const Ref<BoxItemInfoPopUpUI> popUp = lobby->AccessUIObject(BoxItemInfoPopUpUI::kName).As<BoxItemInfoPopUpUI>();
    if (!popUp) return;
    popUp->SetData(data, boxName, true);
    popUp->Open();
}

void ShopUI_BoxPanel::Describe(Fields& fields) {
    ShopItemPannelUI::Describe(fields);
    fields.Optional("boxItems", boxItems);
}

void ShopUI_BoxPanel::Open() {
    OpenAsTarget();
}

void ShopUI_BoxPanel::Initialize() {
    // The qualified call runs the base class's `Open`, not the override above, which leads to
    // `OpenAsTarget`.
    ShopItemPannelUI::Open();
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    if (!store || store->boxProductInfo.BoxProductInfoDatas().empty()) return;
    for (int i = 0; i < static_cast<int>(boxItems.size()); ++i) {
        if (!boxItems[i]) continue;
        // The position in `boxItems` picks the product, so the order set in the template matters.
        // A null slot is skipped without shifting the others.
        const std::string id = i == 0 ? "BOX_001" : i == 1 ? "BOX_002" : "BOX_003";
        boxItems[i]->SetData(Ref<ShopUI_BoxPanel>(this), store->boxProductInfo.GetBoxProductInfo(id));
        boxItems[i]->UpdateUI();
        boxItems[i]->Open();
    }
}

void ShopUI_BoxPanel::UpdateUI() {
    for (const Ref<ShopUI_BoxItem>& item : boxItems) {
        if (item) item->UpdateUI();
    }
}

}  // namespace duelgate
