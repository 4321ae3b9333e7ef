/*
 * Fills the view records of gem products and card packs from the shop's item table, and gives the
 * card pack pop-up and today's card item their working parts. A record's SetData copies the plain
 * purchase data and then looks up its texts by item number, in the columns of the current
 * language. The pop-up draws from the record placed in it before Open and drops that record on
 * Close. The card item takes its data first, draws it on UpdateUI, and opens the shared card
 * pop-up when its button is clicked.
 */
#include "game/ui/shop/ShopShells.h"

#include "game/assets/ResourceManager.h"
#include "game/core/GameOptionManager.h"
#include "game/core/StorageMaster.h"
#include "game/core/XmlDataDic.h"
#include "game/ui/deck/CardInfoPopUpUI.h"
#include "game/ui/deck/CardInfoUI.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/UpdatedIconUI.h"
#include "game/ui/shop/ShopRecords.h"
#include "game/ui/shop/UIManager_Shop.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/text/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace duelgate {
namespace {

constexpr float kCardImageSeconds = 0.3f;

/// "Kor" or "Eng", which begins the table's columns of names and explanations.
std::string LanguagePrefix() {
    // The first three letters are joined to a column suffix, so "Kor" leads to "Kor_Name" and
    // "Kor_Explain". Without an option manager the English columns are read.
    const Ref<GameOptionManager> options = GameOptionManager::Instance();
    return options ? options->GetLanguageName().substr(0, 3) : "Eng";
}

}  // namespace

REGISTER_COMPONENT(CardPackInfoPopUpUI);
REGISTER_COMPONENT(AdditonalSelectCardPopUpUI);
REGISTER_COMPONENT(ShopOpenCard);
REGISTER_COMPONENT(ShopUI_TodayCardItem);
REGISTER_COMPONENT(GiftInfoItemUI);
REGISTER_COMPONENT(GiftInventoryPopUpUI);

void GameMoneyProductItemData::SetData(const GameMoneyProductData& data, const XmlDataDic* table) {
    // ItemNo has to be copied before the lookups below, because `cell` searches the table by this
    // record's own ItemNo.
    ItemNo = data.ItemNo;
    GameMoney = data.GameMoney;
    Price = data.Price;
    const auto cell = [&](std::string_view column) {
        // With no table the texts are overwritten with empty ones, so a reused record keeps
        // nothing of its earlier product.
        return table ? table->FindData("ItemNo", ItemNo, column) : std::string();
    };
    itemImage = cell("SpriteNo");
    itemName = cell(LanguagePrefix() + "_Name");
    itemReward = cell("Reward");
    fxKey = cell("FxKey");
}

void CardPackPurchaseItemData::SetData(const CardPackPurchaseData& data, const XmlDataDic* xml) {
    itemNo = data.itemNo;
    selectableCount = data.selectableCount;
    additionalSelectionCost = data.additionalSelectionCost;
    packMixingCost = data.packMixingCost;
    Cost = data.Cost;
    // Without a table the numbers above are already updated, while the image, name and explanation
    // stay as they were.
    if (!xml) return;
    // An image name that is already set wins over the table's; the name and explanation are read
    // again on each call that has a table.
    if (itemImage.empty()) itemImage = xml->FindData("ItemNo", itemNo, "SpriteNo");
    itemName = xml->FindData("ItemNo", itemNo, LanguagePrefix() + "_Name");
    itemExplain = xml->FindData("ItemNo", itemNo, LanguagePrefix() + "_Explain");
}

// --- The card pack's pop-up.

void CardPackInfoPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Optional("itemImage", itemImage);
    fields.Optional("itemName", itemName);
    fields.Optional("itemInfo", itemInfo);
    fields.Optional("itemPriceIcon", itemPriceIcon);
    fields.Optional("itemPrice", itemPrice);
    fields.Action("RequestBuyCardPack", &CardPackInfoPopUpUI::RequestBuyCardPack);
}

Ref<UIManager_Shop> CardPackInfoPopUpUI::managerScript() const {
    return UIManagerBase::GetManager<UIManager_Shop>();
}

// `targetItemData` must be set before this call. Without it the pop-up logs an error and stays
// unopened, since the drawing below reads the record directly.
void CardPackInfoPopUpUI::Open() {
    if (!targetItemData) return Log::Error("{0} : {1}, target item data not found", ClassName(), "Open");
    PopUpUI::Open();
    if (itemImage) itemImage->SetSprite(ResourceManager::Instance().GetLobbyShopItemSprite(targetItemData->itemImage));
    if (itemName) itemName->SetText(targetItemData->itemName);
    if (itemInfo) itemInfo->SetText(targetItemData->itemExplain);
    if (itemPrice) itemPrice->SetText(Format("{0}", targetItemData->Cost));
}

void CardPackInfoPopUpUI::Close() {
    // The record lasts for one showing: the next Open needs a new one. The buy action comes
    // through here too.
    targetItemData.reset();
    PopUpUI::Close();
}

void AdditonalSelectCardPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Optional("cost", cost);
}

// --- A card of a card-opening view.

void ShopOpenCard::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("anim", anim);
    fields.Optional("itemIndex", itemIndex);
    fields.Optional("cardImage", cardImage);
    fields.Optional("cardFrame", cardFrame);
    fields.Optional("selectionMark", selectionMark);
    fields.Optional("cost", cost);
    fields.Optional("goldAmount", goldAmount);
    fields.Optional("noticeGobj", noticeGobj);
}

Routine ShopOpenCard::TimerUpdateCardImage() {
    co_await Seconds(kCardImageSeconds);
}

// --- A card of the older list of today's cards.

void ShopUI_TodayCardItem::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("cardInfoUI", cardInfoUI);
    fields.Optional("btn", btn);
}

void ShopUI_TodayCardItem::OnWake() {
    parentScrollRect = FindInParents<ScrollView>();
    if (btn) btn->OnClickEvent.Add(this, &ShopUI_TodayCardItem::OpenCardInfoPopUp);
}

Ref<UIManager_Shop> ShopUI_TodayCardItem::refManager() const {
    return UIManagerBase::GetManager<UIManager_Shop>();
}

// Draws only after SetData and only for a card that the storage knows; otherwise the view keeps
// what it showed. The record found is held in `uiCarddata` as well.
void ShopUI_TodayCardItem::UpdateUI() {
    if (!targetData || !cardInfoUI) return;
    if (const auto record = StorageMaster::Common::TryGetUICardData(targetData->cardKey)) {
        uiCarddata = record;
        cardInfoUI->SetData(*record, targetData->count, false, 1, CardInfoUI::EStyle::Deck);
    }
}

void ShopUI_TodayCardItem::OpenCardInfoPopUp() {
    const Ref<CardInfoPopUpUI> popUp = ForwardCanvasHelper::GetCardInfoUI();
    if (!popUp) return;
    // The pop-up is shared, so it is filled with this item's card before it opens.
    popUp->SetData("", cardkey(), 0, 1, CardInfoUI::EStyle::Deck);
    popUp->Open();
}

void GiftInfoItemUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("titleTxt", titleTxt);
    fields.Optional("messageTxt", messageTxt);
    fields.Optional("rewardIcon", rewardIcon);
    fields.Optional("rewardValue", rewardValue);
    fields.Optional("recvBtn", recvBtn);
    fields.Optional("updatedIconUI", updatedIconUI);
    fields.Optional("iconAvgSize", iconAvgSize);
}

}  // namespace duelgate
