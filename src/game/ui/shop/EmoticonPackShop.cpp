#include "game/ui/shop/EmoticonPackShop.h"

#include "game/assets/ResourceManager.h"
#include "game/core/GlobalGameData.h"
#include "game/core/UITextManager.h"
#include "game/fx/SoundManager.h"
#include "game/lobby/data/BroadcastManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/ui/deck/EmoticonUI.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/CustomScrollItemCreator.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/UIManager_ForwardCanvas.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/text/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

constexpr int kEmoticonsInAPack = 3;
constexpr std::string_view kEmoticonMessage = "Emoticon";

bool IsItemMessage(const std::string& message) {
    return message == "Info" || message == "ShopItem" || message == kEmoticonMessage;
}

}  // namespace

REGISTER_COMPONENT(ShopUI_EmoticonPackItem2);
REGISTER_COMPONENT(EmoticonPackInfoPopUpUI);
REGISTER_COMPONENT(EmoticonPackInfoPopUp_EmoticonItem);

// --- A pack's cell.

void ShopUI_EmoticonPackItem2::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("packImage", packImage);
    fields.Optional("packName", packName);
    fields.Required("btn", btn);
}

void ShopUI_EmoticonPackItem2::OnWake() {
    btn->OnClickEvent.Add(this, &ShopUI_EmoticonPackItem2::OnClickItem);
}

void ShopUI_EmoticonPackItem2::UpdateUI() {
    if (!targetData) return;
    if (packName) packName->SetText(targetData->emoticonPackNo);
    if (packImage) packImage->SetSprite(ResourceManager::Instance().GetLobbyShopItemSprite(targetData->emoticonPackNo));
}

void ShopUI_EmoticonPackItem2::OnClickItem() {
    SoundManager::PlayUISfx("SFX_5004", false, 0.6f);
    // PENDING: with the shop page's UIManager_Shop, when there is one: toast "00035" while isCanBuyProduct is false,
    // else its "EmoticonPackInfoPopUpUI" gets SetData(emoticonPackNo, emoticonPackPrice) and opens. Without a shop
    // manager the tap does nothing more.
}

// --- The pack's pop-up.

void EmoticonPackInfoPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Optional("packName", packName);
    fields.Optional("packPrice", packPrice);
    fields.Required("selectedEmoticonUI", selectedEmoticonUI);
    fields.Required("itemCreator", itemCreator);
    fields.Optional("buyBtn", buyBtn);
}

void EmoticonPackInfoPopUpUI::OnWake() {
    if (packName) packName->SetText(Format("{0} {1}", UIText("00162"), UIText("00025")));
    if (buyBtn) buyBtn->OnClickEvent.Add(this, &EmoticonPackInfoPopUpUI::BuyEmoticonPack);
}

void EmoticonPackInfoPopUpUI::SetData(std::string newPackNo, int price) {
    emoticonPackNo = std::move(newPackNo);
    if (packPrice) packPrice->SetText(Format("{0} <color=#FFFFFF>{1}</color>", price, UIText("00169")));
    emoticonInfos.Clear();
    for (int number = 1; number <= kEmoticonsInAPack; ++number)
        emoticonInfos.Set(number - 1, {.itemNo = GlobalGameData::CreateEmoticonId(emoticonPackNo, number)});
}

std::optional<EmoticonInfo> EmoticonPackInfoPopUpUI::GetItemData(int index) {
    if (const EmoticonInfo* info = emoticonInfos.Find(index)) return *info;
    return std::nullopt;
}

void EmoticonPackInfoPopUpUI::Open() {
    if (emoticonInfos.Count() == 0) {
        Log::Info("{0} : {1}, Not set datas", ClassName(), "Open");
        return;
    }
    result = false;
    PopUpUI::Open();
    UpdateUI();
}

void EmoticonPackInfoPopUpUI::UpdateUI() {
    itemCreator->SetItem(emoticonInfos.Count(), EVerticalPosType::CENTER, EHorizontalPosType::CENTER, true);
    UpdatePreview(0);
    BroadcastManager::Instance().Broadcast(BroadcastManager::EKey::UI, {std::string(kEmoticonMessage)});
}

void EmoticonPackInfoPopUpUI::UpdatePreview(int idx) {
    const EmoticonInfo* info = emoticonInfos.Find(idx);
    if (!info) {
        Log::Info("{0} : {1}, EmoticonInfo(idx:{2}) not found!", ClassName(), "UpdatePreview", idx);
        return;
    }
    selectedEmoticonUI->SetData(info->itemNo, true, false, {});
    selectedEmoticonUI->Open();
}

void EmoticonPackInfoPopUpUI::BuyEmoticonPack() {
    if (NetworkManager::IsRequesting()) {
        Log::Info("{0} : {1}, Network Requesting..", ClassName(), "BuyEmoticonPack");
        return;
    }
    if (UserInfo::Instance().isGuest) {
        ForwardCanvasHelper::ShowMessageByTextNo("00247", 1);
        return;
    }
    // PENDING: toast "00035" and stop while the shop page's UIManager_Shop::isCanBuyProduct is false, with the shop
    // page.
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    hub->EnqueueNA(WhileAlive(this, [this, hub] {
        ForwardCanvasHelper::GetNetworkDelayUI()->Open();
        hub->AddObjForRequestProcessing(std::string(kName), Ref<EmoticonPackInfoPopUpUI>(this));
    }));
    hub->EnqueueNA(WhileAlive(this, [this] {
        if (!std::exchange(result, false)) return;
        // PENDING: NodeJSRestfulManager::RequestUserCash with the user id, no effect and the request counted, with the
        // shop's purchases.
        if (const auto lobbyData = LobbyDataManager::Instance())
            lobbyData->UserClientInfos().Broadcast(EUserInfoType::EMOTICON_INFO);
    }));
    hub->EnqueueNA(WhileAlive(this, [this] {
        ForwardCanvasHelper::GetNetworkDelayUI()->Close();
        Close();
    }));
    hub->InvokeNA();
}

// --- An emoticon's cell.

void EmoticonPackInfoPopUp_EmoticonItem::Describe(Fields& fields) {
    CustomScrollItemUIBase::Describe(fields);
    fields.Optional("emoticonImg", emoticonImg);
}

void EmoticonPackInfoPopUp_EmoticonItem::OnWake() {
    CustomScrollItemUIBase::OnWake();
    if (const auto lobby = UIManagerBase::GetManager<UIManager_MainLobby>())
        targetPopUp = lobby->AccessUIObject(EmoticonPackInfoPopUpUI::kName).As<EmoticonPackInfoPopUpUI>();
    if (!targetPopUp) targetPopUp = FindInParents<EmoticonPackInfoPopUpUI>();
}

void EmoticonPackInfoPopUp_EmoticonItem::OnEnable() {
    BroadcastManager::Instance().RegistListener(BroadcastManager::EKey::UI, this);
    Listen(std::string(kEmoticonMessage));
}

void EmoticonPackInfoPopUp_EmoticonItem::OnDisable() {
    BroadcastManager::Instance().UnregistListener(BroadcastManager::EKey::UI, this);
}

void EmoticonPackInfoPopUp_EmoticonItem::Listen(const std::string& message) {
    if (!IsItemMessage(message) || !targetPopUp) return;
    const std::optional<EmoticonInfo> info = targetPopUp->GetItemData(itemIndex);
    if (info && emoticonImg) emoticonImg->SetSprite(ResourceManager::Instance().GetEmoticonSprite(info->itemNo));
}

void EmoticonPackInfoPopUp_EmoticonItem::OnPointerClick(const PointerEvent& event) {
    CustomScrollItemUIBase::OnPointerClick(event);
    if (targetPopUp) targetPopUp->UpdatePreview(itemIndex);
}

}  // namespace duelgate
