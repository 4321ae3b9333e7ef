/*
 * Lists emoticon packs in the shop, previews a chosen pack in a pop-up and starts its purchase.
 * The panel keeps the pack records by position, and a tap on a cell goes through one shared helper
 * that checks the shop, fills the pop-up and then opens it. Cells of the scroll lists pull the
 * record at their index from the provider around them when a matching message arrives on the UI
 * broadcast channel, so records have to be in place before the message goes out. The purchase is a
 * queue of network steps joined by one result flag.
 */
#include "game/ui/shop/EmoticonPackShop.h"

#include "game/assets/ResourceManager.h"
#include "game/backend/NodeJSRestfulManager.h"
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
#include "platform/object/UiRect.h"
#include "platform/text/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

constexpr int kEmoticonsInAPack = 3;
constexpr std::string_view kEmoticonMessage = "Emoticon";

// The scroll cells redraw for these three messages and ignore whatever else arrives on the UI
// channel, so a new refresh message has to be added here to reach them.
bool IsItemMessage(const std::string& message) {
    return message == "Info" || message == "ShopItem" || message == kEmoticonMessage;
}

/// The tap on a pack's cell: its pop-up, once the tutorials are done.
void OpenPack(const EmoticonPackItemData& pack) {
    Ref<UIManager_Shop> shop;
    // Without a shop manager the tap is dropped silently; a shop that refuses purchases at the
    // moment tells the player so.
    if (!UIManagerBase::TryGetManager(shop)) return;
    if (!shop->isCanBuyProduct()) return ForwardCanvasHelper::ShowMessageByTextNo("00035", 1);
    const Ref<EmoticonPackInfoPopUpUI> popUp =
        shop->AccessUIObject(EmoticonPackInfoPopUpUI::kName).As<EmoticonPackInfoPopUpUI>();
    if (!popUp) return;
    // The data goes in first because Open refuses to show a pop-up that holds no emoticons.
    popUp->SetData(pack.emoticonPackNo, pack.emoticonPackPrice);
    popUp->Open();
}

}  // namespace

REGISTER_COMPONENT(ShopUI_EmoticonPackItem);
REGISTER_COMPONENT(ShopUI_EmoticonPackPannel);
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
    // SetData only stores the record, so this has to be called after it to show the change. A cell
    // without a record keeps its look.
    if (!targetData) return;
    if (packName) packName->SetText(targetData->emoticonPackNo);
    if (packImage) packImage->SetSprite(ResourceManager::Instance().GetLobbyShopItemSprite(targetData->emoticonPackNo));
}

void ShopUI_EmoticonPackItem2::OnClickItem() {
    SoundManager::PlayUISfx("SFX_5004", false, 0.6f);
    if (targetData) OpenPack(*targetData);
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
    // The title is made of two fixed texts, so it is set once here; the price differs by pack and
    // is written in SetData.
    if (packName) packName->SetText(Format("{0} {1}", UIText("00162"), UIText("00025")));
    if (buyBtn) buyBtn->OnClickEvent.Add(this, &EmoticonPackInfoPopUpUI::BuyEmoticonPack);
}

void EmoticonPackInfoPopUpUI::SetData(std::string newPackNo, int price) {
    emoticonPackNo = std::move(newPackNo);
    if (packPrice) packPrice->SetText(Format("{0} <color=#FFFFFF>{1}</color>", price, UIText("00169")));
    // Clearing first keeps a former pack's emoticons out. Numbers count from 1 but keys from 0, to
    // match the index of the cells: numbers 1, 2 and 3 land under keys 0, 1 and 2.
    emoticonInfos.Clear();
    for (int number = 1; number <= kEmoticonsInAPack; ++number)
        emoticonInfos.Set(number - 1, {.itemNo = GlobalGameData::CreateEmoticonId(emoticonPackNo, number)});
}

std::optional<EmoticonInfo> EmoticonPackInfoPopUpUI::GetItemData(int index) {
    // An index outside the pack gives nullopt, on which a cell leaves its picture alone.
    if (const EmoticonInfo* info = emoticonInfos.Find(index)) return *info;
    return std::nullopt;
}

void EmoticonPackInfoPopUpUI::Open() {
    if (emoticonInfos.Count() == 0) {
        Log::Info("{0} : {1}, Not set datas", ClassName(), "Open");
        return;
    }
    // A success left over from an earlier showing must not count for this one.
    result = false;
    PopUpUI::Open();
    UpdateUI();
}

// Sets up the cells, previews the first emoticon and then broadcasts, so that cells already
// enabled fetch the new pack's pictures. A cell enabled later fetches its own in OnEnable.
void EmoticonPackInfoPopUpUI::UpdateUI() {
    itemCreator->SetItem(emoticonInfos.Count(), EVerticalPosType::CENTER, EHorizontalPosType::CENTER, true);
    UpdatePreview(0);
    BroadcastManager::Instance().Broadcast(BroadcastManager::EKey::UI, {std::string(kEmoticonMessage)});
}

void EmoticonPackInfoPopUpUI::UpdatePreview(int idx) {
    // Taps pass their cell index straight in; one without an emoticon is logged and the former
    // preview stays.
    const EmoticonInfo* info = emoticonInfos.Find(idx);
    if (!info) {
        Log::Info("{0} : {1}, EmoticonInfo(idx:{2}) not found!", ClassName(), "UpdatePreview", idx);
        return;
    }
    selectedEmoticonUI->SetData(info->itemNo, true, false, {});
    selectedEmoticonUI->Open();
}

// Refuses while a request runs, for guests and while the shop takes no purchases, then queues
// three steps and starts them with InvokeNA. The first shows the delay screen and registers this
// pop-up for request processing under kName, the second acts on the result and the third closes
// the screens.
void EmoticonPackInfoPopUpUI::BuyEmoticonPack() {
    if (NetworkManager::IsRequesting()) {
        Log::Info("{0} : {1}, Network Requesting..", ClassName(), "BuyEmoticonPack");
        return;
    }
    if (UserInfo::Instance().isGuest) {
        ForwardCanvasHelper::ShowMessageByTextNo("00247", 1);
        return;
    }
    // Unlike a tap on a pack, a missing shop manager does not stop the purchase here; only a shop
    // that says no does.
    if (const auto shop = UIManagerBase::GetManager<UIManager_Shop>(); shop && !shop->isCanBuyProduct()) {
        ForwardCanvasHelper::ShowMessageByTextNo("00035", 1);
        return;
    }
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    hub->EnqueueNA(WhileAlive(this, [this, hub] {
        ForwardCanvasHelper::GetNetworkDelayUI()->Open();
        hub->AddObjForRequestProcessing(std::string(kName), Ref<EmoticonPackInfoPopUpUI>(this));
    }));
    hub->EnqueueNA(WhileAlive(this, [this] {
        // The flag is set through BuyEmoticonResult. Reading it also clears it, so one success
        // asks for the new gem balance and announces the emoticons once; without a success nothing
        // is refreshed.
        if (!std::exchange(result, false)) return;
        NetworkManager::Instance()->CommonRequester()->RequestUserCash(UserInfo::Instance().Id, false, true);
        if (const auto lobbyData = LobbyDataManager::Instance())
            lobbyData->UserClientInfos().Broadcast(EUserInfoType::EMOTICON_INFO);
    }));
    // This step does not look at the result, so the delay screen and the pop-up close after an
    // unsuccessful purchase too.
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
    // The pop-up known to the lobby is preferred; the search through the parents covers the case
    // where there is no lobby manager or it yields no such pop-up.
    if (const auto lobby = UIManagerBase::GetManager<UIManager_MainLobby>())
        targetPopUp = lobby->AccessUIObject(EmoticonPackInfoPopUpUI::kName).As<EmoticonPackInfoPopUpUI>();
    if (!targetPopUp) targetPopUp = FindInParents<EmoticonPackInfoPopUpUI>();
}

void EmoticonPackInfoPopUp_EmoticonItem::OnEnable() {
    // A cell that is not registered misses broadcasts, so after registering it calls Listen itself
    // to catch up. OnDisable undoes the registration.
    BroadcastManager::Instance().RegistListener(BroadcastManager::EKey::UI, this);
    Listen(std::string(kEmoticonMessage));
}

void EmoticonPackInfoPopUp_EmoticonItem::OnDisable() {
    BroadcastManager::Instance().UnregistListener(BroadcastManager::EKey::UI, this);
}

void EmoticonPackInfoPopUp_EmoticonItem::Listen(const std::string& message) {
    if (!IsItemMessage(message) || !targetPopUp) return;
    // The index is the key that SetData used, so the cell at index 2 shows the pack's third
    // emoticon.
    const std::optional<EmoticonInfo> info = targetPopUp->GetItemData(itemIndex);
    if (info && emoticonImg) emoticonImg->SetSprite(ResourceManager::Instance().GetEmoticonSprite(info->itemNo));
}

void EmoticonPackInfoPopUp_EmoticonItem::OnPointerClick(const PointerEvent& event) {
    CustomScrollItemUIBase::OnPointerClick(event);
    if (targetPopUp) targetPopUp->UpdatePreview(itemIndex);
}

// --- A pack's cell of a scroll list.

void ShopUI_EmoticonPackItem::Describe(Fields& fields) {
    CustomScrollItemUIBase::Describe(fields);
    fields.Optional("packImage", packImage);
    fields.Optional("packName", packName);
}

void ShopUI_EmoticonPackItem::OnWake() {
    CustomScrollItemUIBase::OnWake();
    // Climbs from the parent upwards and takes the first component that provides pack records. The
    // break leaves only the inner loop; the test of parentInterface in the loop head ends the
    // climb, so the nearest ancestor wins. The pointer does not own the provider, which must stay
    // alive as long as the cell uses it.
    for (Ref<Object> above = GetObject()->Parent(); above && !parentInterface; above = above->Parent()) {
        for (const Ref<Component>& component : above->FindComponents<Component>()) {
            if (auto* provider = dynamic_cast<IItemData<std::optional<EmoticonPackItemData>>*>(component.Get())) {
                parentInterface = provider;
                break;
            }
        }
    }
}

void ShopUI_EmoticonPackItem::OnEnable() {
    BroadcastManager::Instance().RegistListener(BroadcastManager::EKey::UI, this);
    Listen(std::string(kEmoticonMessage));
}

void ShopUI_EmoticonPackItem::OnDisable() {
    BroadcastManager::Instance().UnregistListener(BroadcastManager::EKey::UI, this);
}

void ShopUI_EmoticonPackItem::Listen(const std::string& message) {
    if (!IsItemMessage(message) || !parentInterface) return;
    // The record is fetched anew on each message, as the provider may hold other packs by now. An
    // index beyond its list clears the record, which also makes taps do nothing.
    targetData = parentInterface->GetItemData(itemIndex);
    if (!targetData) return;
    if (packName) packName->SetText(targetData->emoticonPackNo);
    if (packImage) packImage->SetSprite(ResourceManager::Instance().GetLobbyShopItemSprite(targetData->emoticonPackNo));
}

void ShopUI_EmoticonPackItem::OnPointerClick(const PointerEvent& event) {
    CustomScrollItemUIBase::OnPointerClick(event);
    // Only a click that directly follows a pointer-down opens the pack, so a click reached from
    // another state, such as a drag of the list, is ignored.
    if (preUIEventState() != EUIEventState::PointerDown || !targetData) return;
    SoundManager::PlayUISfx("SFX_5004", false, 0.6f);
    OpenPack(*targetData);
}

// --- The panel of packs.

void ShopUI_EmoticonPackPannel::Describe(Fields& fields) {
    ShopItemPannelUI::Describe(fields);
    fields.Optional("thankyouMsg", thankyouMsg);
    fields.Required("newItemTemplate", newItemTemplate);
    fields.Required("newContentsRtf", newContentsRtf);
}

// Copies the records, so the caller's vector may go away afterwards; a null pointer leaves the
// former packs in place. Keys run from 0 without gaps, which Initialize relies on, and the cells
// change only when that is called.
void ShopUI_EmoticonPackPannel::SetEmoticonItemDatas(const std::vector<EmoticonPackItemData>* datas) {
    if (!datas) return Log::Info("{0} : {1}, Datas is null reference", ClassName(), "SetEmoticonItemDatas");
    itemDatas.clear();
    for (int i = 0; i < static_cast<int>(datas->size()); ++i) itemDatas[i] = (*datas)[i];
}

void ShopUI_EmoticonPackPannel::Open() {
    // An unset pannelRtf marks the first opening: the base Open and the hand-over of the cell
    // template happen once, while the shop's scroll target is set on each opening.
    if (!pannelRtf) {
        ShopItemPannelUI::Open();
        pannelRtf = FindComponent<UiRect>();
        viewportHeight = kGridMargin;
        newItemCreator.SetData(newContentsRtf, newItemTemplate);
    }
    if (const Ref<UIManager_Shop> shop = parentUI()) shop->SetScrollTarget(m_rtf);
}

void ShopUI_EmoticonPackPannel::Initialize() {
    // The callback looks records up with at(), which throws on a missing key, so the count and the
    // keys must agree. SetData comes before UpdateUI, which draws from the stored record.
    newItemCreator.UpdateItems(static_cast<int>(itemDatas.size()),
                               [this](int index, Ref<ShopUI_EmoticonPackItem2> cell) {
                                   if (!cell) return;
                                   cell->SetData(itemDatas.at(index));
                                   cell->UpdateUI();
                                   cell->Open();
                               });
    if (thankyouMsg) thankyouMsg->SetActive(itemDatas.empty());
}

std::optional<EmoticonPackItemData> ShopUI_EmoticonPackPannel::GetItemData(int index) {
    const auto found = itemDatas.find(index);
    if (found == itemDatas.end()) return std::nullopt;
    return found->second;
}

void ShopUI_EmoticonPackPannel::OnClickToItem(const ItemEventData& data) {
    if (const auto pack = GetItemData(data.itemIndex)) OpenPack(*pack);
}

void ShopUI_EmoticonPackPannel::OnPointerDown(const PointerEvent&) {
    // A touch on the panel ends the shop's automatic scrolling, so that it does not work against
    // the player's finger.
    if (const Ref<UIManager_Shop> shop = parentUI()) shop->startAutoScroll = false;
}

// Follows the height of the grid frame by frame and resizes the panel only on a change. A grid 500
// high gives 620, and no packs give 380. The fraction is cut off, so a grid of 500.7 also gives
// 620 and causes no resize.
void ShopUI_EmoticonPackPannel::OnLateFrame() {
    if (!pannelRtf) return;
    const int wanted =
        itemDatas.empty() ? kEmptyHeight : static_cast<int>(newContentsRtf->Size().y + static_cast<float>(kGridMargin));
    if (wanted == viewportHeight) return;
    viewportHeight = wanted;
    pannelRtf->SetSize({pannelRtf->Size().x, static_cast<float>(viewportHeight)});
}

}  // namespace duelgate
