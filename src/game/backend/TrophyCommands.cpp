// The trophies: the slot and the new trophy at the lobby's start, the cool time, the openings and the offer given up.
#include "game/app/EventTrackingHelper.h"
#include "game/backend/EmoticonInventoryDataResponse_New.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/backend/OpenTrophyOrBoxResponse.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/popups/TrophyPopUps.h"
#include "game/ui/shop/IAPManager.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "game/ui/shop/UIManager_Shop.h"
#include "platform/loop/PerRun.h"

namespace duelgate {
namespace {

/// What "RequestUserTrophyData" and "RequestStartTrophyCoolTime" say of the slot, and the former of a new trophy.
struct TrophyRecords {
    // OnUserTrophyData takes a trophy as present when its GUID is not empty; the item number, type
    // and status play no part in that.
    std::string slotTrophyItemNo;
    std::string slotTrophyGUID;
    ESlotTrophyType slotTrophyType{};
    ETrophyStatus slotTrophyStatus{};
    std::string slotTrophyQuestNo;
    DateTime slotTrophyWaitStartTime;
    std::string newTrophyItemNo;
    std::string newTrophyGUID;
    ENewTrophyType newTrophyType{};
    std::string newTrophyQuestNo;
    DateTime newTrophyExpireTime;

    void Map(JsonFields& fields) {
        fields("slotTrophyItemNo", slotTrophyItemNo);
        fields("slotTrophyGUID", slotTrophyGUID);
        fields("slotTrophyType", slotTrophyType);
        fields("slotTrophyStatus", slotTrophyStatus);
        fields("slotTrophyQuestNo", slotTrophyQuestNo);
        fields("slotTrophyWaitStartTime", slotTrophyWaitStartTime);
        fields("newTrophyItemNo", newTrophyItemNo);
        fields("newTrophyGUID", newTrophyGUID);
        fields("newTrophyType", newTrophyType);
        fields("newTrophyQuestNo", newTrophyQuestNo);
        fields("newTrophyExpireTime", newTrophyExpireTime);
    }
};

Ref<UIManager_MainLobby> Lobby() {
    return UIManagerBase::GetManager<UIManager_MainLobby>();
}

// Sorts the reply into four cases. Without either GUID nothing is stored; a new trophy that finds
// the slot empty moves into it; a slot trophy alone is stored as it came; with both, the slot is
// stored first and the new trophy is then kept as an offer or opened at once, depending on its
// type.
void OnUserTrophyData(NodeJSRestfulManager& client, const BackendReply& reply) {
    const auto records = reply.Read<TrophyRecords>();
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    if (!records || !store) return;
    // The quest tracking runs for both trophies before the slot is looked at, so the early returns
    // below do not skip it.
    if (!records->slotTrophyQuestNo.empty()) EventTrackingHelper::GetTrophyByLogicTracking(records->slotTrophyQuestNo);
    if (!records->newTrophyQuestNo.empty()) EventTrackingHelper::GetTrophyByLogicTracking(records->newTrophyQuestNo);
    Log::Info("Slot Trophy : {0} {1}, New Trophy : {2} {3}", records->slotTrophyItemNo, records->slotTrophyGUID,
              records->newTrophyItemNo, records->newTrophyGUID);

    if (records->slotTrophyGUID.empty()) {
        if (records->newTrophyGUID.empty()) return;
        // The slot has its own enum, so the new trophy's type is translated: OPEN_IMMEDIATE
        // becomes OPEN_OR_COOLTIME and OPEN_CHOOSABLE becomes COOLTIME_ONLY. Any other type
        // returns and leaves the slot untouched.
        ESlotTrophyType slotType{};
        switch (records->newTrophyType) {
            case ENewTrophyType::OPEN_IMMEDIATE: slotType = ESlotTrophyType::OPEN_OR_COOLTIME; break;
            case ENewTrophyType::OPEN_CHOOSABLE: slotType = ESlotTrophyType::COOLTIME_ONLY; break;
            default: return;
        }
        // Nothing has been chosen yet for a trophy that has just entered the slot, hence
        // SLOT_NOT_CHOOSED and a default wait start instead of a time from the reply.
        store->SetSlotTrophyData(records->newTrophyItemNo, records->newTrophyGUID, slotType,
                                 ETrophyStatus::SLOT_NOT_CHOOSED, DateTime());
        return;
    }

    store->SetSlotTrophyData(records->slotTrophyItemNo, records->slotTrophyGUID, records->slotTrophyType,
                             records->slotTrophyStatus, records->slotTrophyWaitStartTime);
    if (records->newTrophyGUID.empty()) return;
    // The slot is taken, so a choosable trophy is kept beside it with its own expire time.
    if (records->newTrophyType == ENewTrophyType::OPEN_CHOOSABLE) {
        store->SetNewTrophyData(records->newTrophyItemNo, records->newTrophyGUID, records->newTrophyExpireTime,
                                ENewTrophyType::OPEN_CHOOSABLE);
        store->isOpeningChancePopUp = true;
        store->isCreateSlotTrophyUI = false;
    } else if (records->newTrophyType == ENewTrophyType::OPEN_IMMEDIATE) {
        // The ID is read back from the request that this reply answers. The price of 0 is what
        // RequestOpenTrophy records for this guid.
        client.RequestOpenTrophy(reply.request.Get<std::string>("ID"), records->newTrophyGUID,
                                 EOpenTrophyRequestType::OPEN_NEW_TROPHY, false, true, 0);
        if (const Ref<UIManager_MainLobby> lobby = Lobby(); lobby && lobby->RewardUI()) {
            if (const auto trophyUI = lobby->RewardUI()->TrophyUI()) trophyUI->SetTrophyData(records->newTrophyItemNo);
        }
        store->isOpeningNormalTrophy = true;
    }
    // Reached only with a filled slot and a new trophy, whatever its type; a trophy that went
    // straight into the slot has returned above.
    EventTrackingHelper::GetTrophyTracking(records->newTrophyItemNo);
}

const BackendCommand kUserTrophyData{
    .path = "RequestUserTrophyData", .keys = {"ID"}, .counting = ECounting::AsCallerSays, .onReply = OnUserTrophyData};

void OnStartTrophyCoolTime(NodeJSRestfulManager&, const BackendReply& reply) {
    // These refusals are words and not records, so they are dealt with before Read, and the slot
    // keeps its former state.
    if (reply.IsAnyOf({"ERR_MISMATCH_KEY", "ERR_ALREADY_SET", "ERR_OPEN_ONLY"})) return reply.Note();
    const auto records = reply.Read<TrophyRecords>();
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    if (!records || !store) return;
    Log::Info("Slot Trophy : {0} {1} {2} {3}", records->slotTrophyItemNo, records->slotTrophyGUID,
              records->slotTrophyStatus, records->slotTrophyWaitStartTime.ToText());
    // The wait start is the one in the reply, not a time taken from the client's clock. The new
    // trophy's half of the records is not used here.
    store->SetSlotTrophyData(records->slotTrophyItemNo, records->slotTrophyGUID, records->slotTrophyType,
                             records->slotTrophyStatus, records->slotTrophyWaitStartTime);
}

const BackendCommand kStartTrophyCoolTime{.path = "RequestStartTrophyCoolTime",
                                          .keys = {"ID", "guid"},
                                          .counting = ECounting::AsCallerSays,
                                          .onReply = OnStartTrophyCoolTime};

/// The remaining price that each opening expects, by the guid it opens; read only on "ERR_LACK_CASH".
PerRun<std::map<std::string, int>> expectedPrices;

// The pop-up's action depends on what is on screen: over the chance pop-up it buys a gem product
// directly, otherwise it leads to the shop.
void OfferGems(int remainTrophyPrice) {
    const Ref<MessagePopUpUI> popUp = ForwardCanvasHelper::GetMessagePopUpUI();
    if (!popUp) return;
    popUp->SetLabels(UIText("00020"), UIText("00285"));
    const Ref<UIManager_MainLobby> lobby = Lobby();
    const bool chanceShows =
        lobby && lobby->ChanceTrophyPopUpUI() && lobby->ChanceTrophyPopUpUI()->GetObject()->IsActiveInHierarchy();
    if (chanceShows) {
        // Worked out when the pop-up is built and captured by value. With a remaining price of 30
        // and 12 in cash, 18 is missing; among products of 10, 50 and 100 the loop passes over 10
        // and buys 50.
        const int missing = remainTrophyPrice - UserInfo::Instance().GetCash();
        popUp->SetActions([missing] {
            const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
            if (!store) return;
            // The first product that covers the shortfall is taken, so the order of the list
            // decides which one it is. If none is large enough, nothing is bought.
            for (const CashProductData& product : store->CashProductInfoDatas()) {
                if (product.Amount < missing) continue;
                IAPManager::BuyCashItem(product.ItemNo, false);
                return;
            }
        });
    } else {
        popUp->SetActions([] {
            const Ref<UIManager_MainLobby> lobby = Lobby();
            if (!lobby) return;
            lobby->OpenShopPage();
            if (const Ref<UIManager_Shop> shop = UIManagerBase::GetManager<UIManager_Shop>()) {
                shop->FocusingGameMoneyPanel();
            }
        });
    }
    popUp->Open();
}

void OnOpenTrophy(NodeJSRestfulManager&, const BackendReply& reply) {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    const std::string guid = reply.request.Get<std::string>("guid");
    // The price is taken out and its entry erased before the outcome is looked at, so that success
    // and failure both clear it. A guid without an entry counts as 0.
    const int remainTrophyPrice = expectedPrices->contains(guid) ? expectedPrices->at(guid) : 0;
    expectedPrices->erase(guid);
    // Each of these words ends the opening with isTrophyOpened false and the inventory untouched;
    // only ERR_LACK_CASH also offers gems.
    if (reply.IsAnyOf({"ERR_DB", "ERR_NO_RESPONSE", "ERR_INVALID_TOKEN", "ERR_MISMATCH_KEY", "ERR_EXPIRED",
                       "ERR_REMAIN_COOLTIME", "ERR_LACK_CASH"})) {
        Log::Info("RequestOpenTrophy Response : {0}", reply.text);
        if (store) store->isTrophyOpened = false;
        if (reply.Is("ERR_LACK_CASH")) OfferGems(remainTrophyPrice);
        return;
    }
    const std::optional<Json> document = reply.Document();
    if (!document) return;
    Log::Info("RequestOpenTrophy : {0}", document->Write());

    UserInfo& user = UserInfo::Instance();
    // Has to come before the inventory and the money are changed below: the reward screen gets
    // this snapshot together with the opening, and a later one would already contain the rewards.
    TakeRewardData before = TakeRewardData::Before();
    const auto opening = reply.Need<OpenTrophyOrBoxResponse>(*document, "openTrophyResponse");
    const auto updated = reply.Need<UpdatedObject>(*document, "updatedObject");
    Log::Info("Trophy cards {0}, pieces {1}, emoticons {2}, gold {3}", opening.cardList.size(),
              opening.pieceList.size(), opening.emoticonList.size(), opening.gold);

    for (const InventoryCardData& card : updated.cardInventory) user.inventory.IncludeCard(card, true);
    // The reply's list replaces the emoticons as a whole, while the cards above are included one
    // by one without clearing.
    user.emoticonInventory.ClearEmoticons();
    for (const EmoticonInventoryDataResponse_New& emoticon : updated.emoticonInventory) {
        Log::Info("Emoticon : {0} {1}", emoticon.ItemNo, emoticon.HasItem);
        user.emoticonInventory.AddEmoticons(emoticon.ItemNo, emoticon.HasItem);
    }
    user.emoticonInventory.SortEmoticons();
    // The amounts are new totals, not gains: a Gold of 500 makes the magic ink 500, whatever it
    // was before.
    user.SetMagicInk(updated.Gold);
    user.SetCash(updated.Cash);

    if (const Ref<UIManager_MainLobby> lobby = Lobby(); lobby && lobby->RewardUI()) {
        lobby->RewardUI()->SetData(before, opening);
    }
    // With an empty item number the opening brings no slot trophy, and the stored slot is left
    // alone.
    if (store && !opening.slotTrophyItemNo.empty()) {
        Log::Info("Slot Trophy : {0} {1}", opening.slotTrophyItemNo, opening.slotTrophyGUID);
        store->SetSlotTrophyData(opening.slotTrophyItemNo, opening.slotTrophyGUID, opening.slotTrophyType,
                                 opening.slotTrophyStatus, DateTime());
    }
    if (store && store->UserClientInfos().isLoaded()) {
        // Sent after the inventory has been updated, so that listeners reading it find the new
        // cards and emoticons.
        store->UserClientInfos().Broadcast(EUserInfoType::CARD_INFO);
        store->UserClientInfos().Broadcast(EUserInfoType::EMOTICON_INFO);
    }
    if (store) store->isTrophyOpened = true;
}

// The keys follow the order of the values in RequestOpenTrophy, where the type travels as an int
// and the tutorial flag as 1 or 0. OnOpenTrophy finds the expected price through "guid", so that
// key must keep its name.
const BackendCommand kOpenTrophy{.path = "RequestOpenTrophy",
                                 .keys = {"ID", "guid", "type", "tutorialFlag"},
                                 .counting = ECounting::AsCallerSays,
                                 .endsOn = EEndWords::None,
                                 .onReply = OnOpenTrophy,
                                 .resendsOnLoss = true};

void OnUserChanceTrophyLosting(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.Is("SUCCEED")) Log::Info("RequestUserChanceTrophyLosting Success");
}

const BackendCommand kUserChanceTrophyLosting{.path = "RequestUserChanceTrophyLosting",
                                              .keys = {"ID"},
                                              .counting = ECounting::AsCallerSays,
                                              .onReply = OnUserChanceTrophyLosting};

}  // namespace

void NodeJSRestfulManager::RequestUserTrophyData(const std::string& ID, bool isCount) {
    Send(kUserTrophyData, {ID}, isCount);
}

void NodeJSRestfulManager::RequestStartTrophyCoolTime(const std::string& ID, const std::string& guid, bool isCount) {
    Send(kStartTrophyCoolTime, {ID, guid}, isCount);
}

// The price is not sent: it is recorded under the guid before Send, so that OnOpenTrophy finds it
// when the reply says that cash is lacking. A second request for the same guid overwrites the
// first price.
void NodeJSRestfulManager::RequestOpenTrophy(const std::string& ID, const std::string& guid,
                                             EOpenTrophyRequestType requestType, bool tutorialOpen, bool isCount,
                                             int price) {
    (*expectedPrices)[guid] = price;
    Send(kOpenTrophy, {ID, guid, static_cast<int>(requestType), tutorialOpen ? 1 : 0}, isCount);
}

void NodeJSRestfulManager::RequestUserChanceTrophyLosting(const std::string& ID, bool isCount) {
    Send(kUserChanceTrophyLosting, {ID}, isCount);
}

}  // namespace duelgate
