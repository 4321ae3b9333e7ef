// The shop: its lists, today's products, purchases with gold and gems, and the reports and confirmations of the
// store's purchases of gems and packages.
#include <set>

#include "game/app/EventTrackingHelper.h"
#include "game/backend/EmoticonInventoryDataResponse_New.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/backend/OpenTrophyOrBoxResponse.h"
#include "game/backend/ShopResponses.h"
#include "game/core/LocaleManager.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/community/CommunityUI_ChatPage.h"
#include "game/ui/community/CommunityUI_ZirInbox.h"
#include "game/ui/community/UIManager_Community.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/shop/BoxItemInfoPopUpUI.h"
#include "game/ui/shop/IAPManager.h"
#include "game/ui/shop/ShopMoneyPanels.h"
#include "game/ui/shop/ShopPackagePanel.h"
#include "game/ui/shop/ShopTodayProducts.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "game/ui/shop/UIManager_Shop.h"
#include "platform/log/Log.h"
#include "platform/loop/PerRun.h"

namespace duelgate {
namespace {

// The result can be null while no lobby manager exists, so the callers test it before they go on.
Ref<UIManager_MainLobby> Lobby() {
    return UIManagerBase::GetManager<UIManager_MainLobby>();
}

/// The shop page of the lobby's shop entry, when it holds one.
Ref<UIManager_Shop> ShopPage() {
    const Ref<UIManager_MainLobby> lobby = Lobby();
    // The cast gives null when the entry holds a page of another type, so a caller sees no
    // difference between a missing lobby, an empty entry and a different page.
    return lobby ? lobby->ShopPageInfo().manager().As<UIManager_Shop>() : nullptr;
}

// Only hands the data to the reward screen and does not open it. Without a lobby or a reward
// screen nothing is shown, and the balances that the callers set do not depend on it.
void ShowReward(const TakeRewardData& data) {
    if (const Ref<UIManager_MainLobby> lobby = Lobby(); lobby && lobby->RewardUI()) lobby->RewardUI()->SetData(data);
}

// Does nothing until the client infos are loaded. The areas are broadcast one by one, in the order
// given.
void BroadcastBadges(std::initializer_list<EUserInfoType> areas) {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    if (!store || !store->UserClientInfos().isLoaded()) return;
    for (const EUserInfoType area : areas) store->UserClientInfos().Broadcast(area);
}

// Each card is merged into the signed-in player's inventory on its own; cards that the list does
// not name are not touched here.
void IncludeCards(const std::vector<InventoryCardData>& cards) {
    for (const InventoryCardData& card : cards) {
        Log::Info("Card : {0} {1} {2}", card.cardNo, card.haveCardCount, card.havePieceCount);
        UserInfo::Instance().inventory.IncludeCard(card, true);
    }
}

// Replaces the whole emoticon inventory, so the caller must pass the complete list and not just
// what is new. An empty list leaves the inventory empty.
void RebuildEmoticons(const std::vector<EmoticonInventoryDataResponse_New>& emoticons) {
    EmoticonInventory& inventory = UserInfo::Instance().emoticonInventory;
    inventory.ClearEmoticons();
    for (const EmoticonInventoryDataResponse_New& emoticon : emoticons) {
        inventory.AddEmoticons(emoticon.ItemNo, emoticon.HasItem);
    }
    // Sorted once at the end, after all the entries are in.
    inventory.SortEmoticons();
}

/// The lack-of-money question, whose yes brings the shop's money panels into view.
void OfferMoneyPanels(std::string_view textNo) {
    // Without a shop page there are no panels to move to, so the question is not asked at all.
    if (!ShopPage()) return;
    const Ref<MessagePopUpUI> popUp = ForwardCanvasHelper::GetMessagePopUpUI();
    if (!popUp) return;
    popUp->SetLabels(UIText("00020"), UIText(textNo));
    popUp->SetActions([] {
        // The shop is looked up again when the player answers, because the page may have been
        // closed or replaced while the question was open. If it is no longer on screen, a yes
        // moves nothing.
        const Ref<UIManager_Shop> shop = ShopPage();
        if (shop && shop->GetObject()->IsActiveInHierarchy()) shop->MoveToGameMoneyPanel();
    });
    popUp->Open();
}

/// The inbox notice of the guid leaves the inbox, as one whose goods were given, and the inbox's screens refresh.
void ConfirmInboxNotice(NodeJSRestfulManager& client, const std::string& guid) {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    // Without a notice group the function ends before the backend is told of the confirmation and
    // before any broadcast.
    if (!store || !store->ZirChatDataMg().ZirChatGroup()) return;
    client.ZirUIConfirmedUpdate(guid);
    // Without the inbox's window on screen the notice is still listed: it leaves the list all the same, so that it is
    // not offered again.
    const auto& notices = store->ZirChatDataMg().ZirChatGroup()->chatDatas;
    const auto found =
        std::ranges::find_if(notices, [&](const auto& notice) { return notice && notice->guid == guid; });
    // A notice that is not in the list is no error: the confirmation above has been sent, and the
    // broadcast below still goes out.
    if (found != notices.end()) {
        // The notice is copied out first, because RemoveZirData changes the list that found points
        // into.
        const ZirChatDataManager::Notice notice = *found;
        notice->IsConfirmed = true;
        store->ZirChatDataMg().RemoveZirData(notice);
    }
    BroadcastBadges({EUserInfoType::ZIR_NOTICE_INFO});
}

/// The guids of the confirmations that a notice of the inbox sent and that wait for their answer; a second tap's
/// claim is listed again.
PerRun<std::multiset<std::string>> claimedFromInbox;

/// Every answer to a confirmation that the inbox sent gives the inbox window's pending count back once, whatever it
/// says, so that the count cannot stay up.
void AnswerInboxClaim(const std::string& guid) {
    // Erasing by iterator removes one entry only. If the same guid was claimed twice, the set
    // holds it twice, and each of the two answers gives back one count. Erasing by value would
    // remove both at the first answer.
    const auto claim = claimedFromInbox->find(guid);
    // A confirmation that follows a store report was never entered here, so its answer must not
    // lower the count.
    if (claim == claimedFromInbox->end()) return;
    claimedFromInbox->erase(claim);
    NodeJSRestfulManager::ZirClaimAnswered();
}

// Lets a confirmation handler tell whether its guid is still listed as a notice. Without a store
// or a notice group the answer is no.
bool InboxHolds(const std::string& guid) {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    if (!store || !store->ZirChatDataMg().ZirChatGroup()) return false;
    return std::ranges::any_of(store->ZirChatDataMg().ZirChatGroup()->chatDatas,
                               [&](const auto& notice) { return notice && notice->guid == guid; });
}

// --- The lists.

void OnGoldProductData(NodeJSRestfulManager&, const BackendReply& reply) {
    const auto products = reply.Read<std::vector<GoldProductData>>();
    if (!products) return;
    // The shop manager is asked for directly here, not through the lobby's shop entry as in
    // ShopPage. The products are dropped if it or its gold panel is missing.
    if (const Ref<UIManager_Shop> shop = UIManagerBase::GetManager<UIManager_Shop>(); shop && shop->GoldPanel()) {
        shop->GoldPanel()->SetGoldItemData(*products);
    }
}

const BackendCommand kGoldProductData{
    .path = "RequestGoldProductData", .keys = {}, .counting = ECounting::AsCallerSays, .onReply = OnGoldProductData};

// Gives today's products to the shop's panel and then tells the registered panel that its update
// is done. An empty list changes nothing on screen.
void OnTodayProductData_NEW(NodeJSRestfulManager&, const BackendReply& reply) {
    const auto products = reply.Read<std::vector<TodayProductData>>();
    if (!products || products->empty()) return;
    for (const TodayProductData& product : *products) {
        Log::Info("Today product {0} : {1} {2} x{3}, {4} {5}", product.SlotIndex, product.ProductType, product.Content,
                  product.Count, product.MoneyType, product.Price);
    }
    const Ref<UIManager_MainLobby> lobby = Lobby();
    // A lobby without a shop page ends quietly, as the player may simply not have opened the shop.
    // A page of the wrong type or without its panel is logged as an error below.
    if (!lobby || !lobby->ShopPageInfo().manager()) return;
    const Ref<UIManager_Shop> shop = lobby->ShopPageInfo().manager().As<UIManager_Shop>();
    if (!shop)
        return Log::Error("[Error] {0} : {1} Converted fail", "NodeJSRestfulManager", "RequestTodayProductData_NEW");
    if (!shop->ProductOfTodayPanel()) {
        return Log::Error("[Error] {0} : {1} ShopManager productOfToday Panel is null ref", "NodeJSRestfulManager",
                          "RequestTodayProductData_NEW");
    }
    // The data must be set before the registered panel is told of the result, so that it refreshes
    // with the new products.
    shop->ProductOfTodayPanel()->SetData(*products);
    if (const auto panel = FindRegistered<Ref<ShopUI_ProductOfTodayPanel>>(ShopUI_ProductOfTodayPanel::kName);
        panel && *panel) {
        (*panel)->RequestUpdateProductItemResult(true);
    }
}

const BackendCommand kTodayProductData_NEW{.path = "RequestTodayProductData_NEW",
                                           .keys = {"ID", "IsTest"},
                                           .counting = ECounting::AsCallerSays,
                                           .onReply = OnTodayProductData_NEW};

void OnTodayProductData(NodeJSRestfulManager&, const BackendReply& reply) {
    const auto products = reply.Read<std::vector<TodayProductData>>();
    // An empty list is logged as an error here, while the handler of the _NEW request returns
    // without a word.
    if (!products || products->empty()) {
        return Log::Error("[Error] {0} : {1} list is null or empty", "NodeJSRestfulManager", "RequestTodayProductData");
    }
    if (const Ref<UIManager_Shop> shop = ShopPage(); shop && shop->ProductOfTodayPanel()) {
        shop->ProductOfTodayPanel()->SetData(*products);
    }
    // The registered panel is told of the result even if the shop page was missing above and no
    // data were set.
    if (const auto panel = FindRegistered<Ref<ShopUI_ProductOfTodayPanel>>(ShopUI_ProductOfTodayPanel::kName);
        panel && *panel) {
        (*panel)->RequestUpdateProductItemResult(true);
    }
}

const BackendCommand kTodayProductData{.path = "RequestTodayProductData",
                                       .keys = {"ID"},
                                       .counting = ECounting::AsCallerSays,
                                       .onReply = OnTodayProductData};

void OnOpenTodayProductData(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.Is("SUCCEED")) Log::Info("RequestOpenTodayProductData : SUCCEED");
}

const BackendCommand kOpenTodayProductData{.path = "RequestOpenTodayProductData",
                                           .keys = {"ID", "QuestNo", "SlotIndex"},
                                           .counting = ECounting::Uncounted,
                                           .onReply = OnOpenTodayProductData};

void OnBoxProductData(NodeJSRestfulManager&, const BackendReply& reply) {
    const auto boxes = reply.Read<std::vector<BoxProductData>>();
    if (boxes) Log::Info("Box products : {0}", boxes->size());
}

const BackendCommand kBoxProductData{
    .path = "RequestBoxProductData", .keys = {"ID"}, .counting = ECounting::AsCallerSays, .onReply = OnBoxProductData};

// --- Purchases with gold and gems.

void OnBuyGold(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.Is("ERR_LACK_CASH")) return OfferMoneyPanels("00285");
    const std::optional<Json> answer = reply.Document();
    if (!answer) return;
    const int gold = reply.Need<int>(*answer, "Gold");
    const int cash = reply.Need<int>(*answer, "Cash");
    UserInfo& user = UserInfo::Instance();
    // Both old balances have to be read before the setters at the end of this handler overwrite
    // them.
    const int goldBefore = user.GetMagicInk();
    const int cashBefore = user.GetCash();
    Log::Info("Gold({0}), Cash({1})", gold, cash);
    TakeRewardData data;
    data.prevCashAmount = cashBefore;
    data.prevGameMoneyAmount = goldBefore;
    // With 500 gold before and 1500 in the reply, the screen is given a reward of "1000". Gold
    // that changed on the backend for another reason since the last update would be part of this
    // difference.
    data.rewardData = {ERewardType::GAMEMONEY, std::to_string(gold - goldBefore)};
    ShowReward(data);
    if (const auto item = FindRegistered<Ref<ShopGameMoneyItem>>(ShopGameMoneyItem::kName); item && *item) {
        (*item)->RequestPurchaseResult(true);
    } else {
        Log::Error("ShopGameMoneyItem is not found {0}", reply.request.Get<std::string>("ItemNo"));
    }
    user.SetMagicInk(gold);
    user.SetCash(cash);
}

// resendsOnLoss is set on the three purchases paid with gold or gems, and not on the reports of
// the store's purchases further down.
const BackendCommand kBuyGold{
    .path = "RequestBuyGold", .keys = {"ID", "ItemNo"}, .onReply = OnBuyGold, .resendsOnLoss = true};

// Reads the whole reply, then updates cards, balances and emoticons, then prepares the reward
// screen, and tells the pop-up last.
void OnBuyBox(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.Is("ERR_LACK_CASH")) return OfferMoneyPanels("00285");
    // A reply that cannot be read throws here: the handler ends with a log line, and the pop-up is not told, so that
    // it opens no reward screen over data that are not this purchase's.
    const std::optional<Json> answer = reply.Document();
    if (!answer) return;
    // Taken before the inventory and the balances change, as the reward screen starts from the
    // state before the purchase.
    const TakeRewardData before = TakeRewardData::Before();
    // Both parts are read before the first change to UserInfo, so the updates below start only
    // once the opening and the new state are at hand.
    const auto opening = reply.Need<OpenTrophyOrBoxResponse>(*answer, "openBoxResponse");
    const auto updated = reply.Need<UpdatedObject>(*answer, "updatedObject");
    TakeRewardData data = before;
    // The contents of a reward are text, so the opening is written back to JSON. Code that shows a
    // box reward parses it again with TryParseRewardContents.
    data.rewardData = {ERewardType::BOX, Json(opening).Write()};
    IncludeCards(updated.cardInventory);
    UserInfo& user = UserInfo::Instance();
    user.SetCash(updated.Cash);
    user.SetMagicInk(updated.Gold);
    RebuildEmoticons(updated.emoticonInventory);
    const std::string itemNo = reply.request.Get<std::string>("ItemNo");
    if (const Ref<UIManager_MainLobby> lobby = Lobby(); lobby && lobby->RewardUI()) {
        lobby->RewardUI()->SetData(data);
        // The picture follows the item that was asked for in the request, so it does not depend on
        // what the opening says.
        if (lobby->RewardUI()->BoxUI()) lobby->RewardUI()->BoxUI()->SetBoxData(itemNo);
    }
    EventTrackingHelper::BuyChestsTracking(itemNo);
    BroadcastBadges({EUserInfoType::CARD_INFO, EUserInfoType::EMOTICON_INFO});
    // The pop-up hears of the success only after the reward screen has its data.
    if (const auto popUp = FindRegistered<Ref<BoxItemInfoPopUpUI>>(BoxItemInfoPopUpUI::kName); popUp && *popUp) {
        (*popUp)->RequestConfirmBuyBoxResult(true);
    }
}

const BackendCommand kBuyBox{
    .path = "RequestBuyBox", .keys = {"ID", "ItemNo"}, .onReply = OnBuyBox, .resendsOnLoss = true};

// Handles a slot that may hold any kind of reward. The reply names the reward and carries the new
// state, and the reward's type decides which parts of that state are taken over.
void OnBuyTodayProduct(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.Is("ERR_LACK_CASH")) return OfferMoneyPanels("00285");
    // The lack of gold asks the same question as the lack of gems, with another text.
    if (reply.Is("ERR_LACK_GOLD")) return OfferMoneyPanels("00066");
    // The player is shown nothing here: the words are logged, and neither the balances nor the
    // slot change.
    if (reply.IsAnyOf({"ERR_EXPIRED", "ERR_ALREADY_BOUGHT"})) {
        return Log::Info("RequestBuyTodayProduct Response : {0}", reply.text);
    }
    const std::optional<Json> answer = reply.Document();
    if (!answer) return;
    Log::Info("RequestBuyTodayProduct : {0}", answer->Write());
    const TakeRewardData before = TakeRewardData::Before();
    const auto reward = reply.Need<CS_Reward::RewardData>(*answer, "rewardData");
    const Json& updatedJson = (*answer)["updatedObject"];
    // A reply without updatedObject gives an empty one, so the reward can still be shown.
    const auto updated = updatedJson.IsNull() ? UpdatedObject{} : updatedJson.As<UpdatedObject>();
    // Asked of the JSON itself, because a balance missing from the reply could not be told from a
    // default value once it is read into the object. For a gold reward with Gold 300 and no Cash,
    // the gold becomes 300 and the gems stay as they are.
    const bool hasCash = !updatedJson["Cash"].IsNull();
    const bool hasGold = !updatedJson["Gold"].IsNull();
    UserInfo& user = UserInfo::Instance();
    switch (reward.type) {
        case ERewardType::GET_CARD:
            IncludeCards(updated.cardInventory);
            user.SetCash(updated.Cash);
            user.SetMagicInk(updated.Gold);
            BroadcastBadges({EUserInfoType::CARD_INFO});
            break;
        // Takes over the same parts as a whole card, but broadcasts no card badge.
        case ERewardType::GET_PIECE:
            IncludeCards(updated.cardInventory);
            user.SetCash(updated.Cash);
            user.SetMagicInk(updated.Gold);
            break;
        case ERewardType::BOX:
            IncludeCards(updated.cardInventory);
            RebuildEmoticons(updated.emoticonInventory);
            user.SetCash(updated.Cash);
            user.SetMagicInk(updated.Gold);
            BroadcastBadges({EUserInfoType::CARD_INFO, EUserInfoType::EMOTICON_INFO});
            break;
        case ERewardType::EMOTICON:
        case ERewardType::CASH:
        case ERewardType::GAMEMONEY:
            // What was got, and the balance it was paid from: both, whenever the reply holds them.
            if (reward.type == ERewardType::EMOTICON) RebuildEmoticons(updated.emoticonInventory);
            if (hasCash) user.SetCash(updated.Cash);
            if (hasGold) user.SetMagicInk(updated.Gold);
            break;
        // Other types change nothing in UserInfo, but the slot and the reward screen below are
        // still told of the reward.
        default: break;
    }
    TakeRewardData data = before;
    data.rewardData = reward;
    if (const auto slot = FindRegistered<Ref<ShopUI_TodayProductItem>>(ShopUI_TodayProductItem::kName); slot && *slot) {
        (*slot)->RequestBuyTodayProductResult(true);
    }
    ShowReward(data);
}

const BackendCommand kBuyTodayProduct{
    .path = "RequestBuyTodayProduct", .keys = {"ID", "SlotIndex"}, .onReply = OnBuyTodayProduct, .resendsOnLoss = true};

// --- The store's purchases.

/// Whether the backend has had its say on a report, so that the store may finish the purchase.
bool IsAnswered(const BackendReply& reply) {
    // Only these three words leave a report open. A refusal by the backend is an answer too, so
    // the store may finish a purchase that was turned down, while a lost connection keeps it
    // waiting.
    return !reply.IsAnyOf({"ERR_DB", BackendReply::kNoResponse, BackendReply::kInvalidToken});
}

/// The region that each gem confirmation was asked for with, by its guid.
PerRun<std::map<std::string, std::string>> confirmationRegions;

/// The store's transaction behind each confirmation that grants its goods at once, by the confirmation's guid. The
/// store keeps the purchase until that confirmation is answered: a game that ends in between reports it again at its
/// next start, and the backend grants it then, once.
PerRun<std::map<std::string, std::string>> transactionsToFinish;

/// The store may forget the purchase once the confirmation of its guid has been answered. Whether the guid was that
/// of a store's purchase.
bool FinishConfirmedPurchase(const BackendReply& reply, const std::string& guid) {
    // The guid of a notice claimed from the inbox has no transaction here, and the result is then
    // false.
    const auto waiting = transactionsToFinish->find(guid);
    if (waiting == transactionsToFinish->end()) return false;
    if (IsAnswered(reply)) IAPManager::OnReportAnswered(waiting->second);
    // The entry goes even when the reply was no answer. The store has not been told in that case,
    // so it still holds the purchase and can report it again.
    transactionsToFinish->erase(waiting);
    return true;
}

// The reply to a gem report takes one of three forms: an error word, SUCCEED, or the guid of a
// confirmation still to be sent. With a guid, the gems come only through the ConfirmCash that this
// handler sends.
void OnBuyCash(NodeJSRestfulManager& client, const BackendReply& reply) {
    const std::string transaction = reply.request.Get<std::string>("TransactionID");
    // Any text that is neither a generic word nor SUCCEED is taken as the guid. An empty guid
    // therefore means that there is nothing to confirm.
    const std::string guid = reply.IsGeneric() || reply.Is("SUCCEED") ? "" : reply.Deciphered();
    // With a guid, the transaction waits until the confirmation is answered; finishing it now
    // would lose the purchase if the game ended in between. Without one, an answered report is
    // finished at once.
    if (!guid.empty()) {
        (*transactionsToFinish)[guid] = transaction;
    } else if (IsAnswered(reply)) {
        IAPManager::OnReportAnswered(transaction);
    }
    if (reply.IsGeneric()) return reply.Note();
    // The goods are not granted by this reply: the player sees a message and the shop item is told
    // of the success, but no balance changes.
    if (reply.Is("SUCCEED")) {
        ForwardCanvasHelper::ShowMessageByTextNo("00455");
        if (const auto item = FindRegistered<Ref<ShopGameMoneyItem>>(ShopGameMoneyItem::kName); item && *item) {
            (*item)->RequestPurchaseCashResult(true);
        }
        return;
    }
    if (guid.empty()) return reply.Note();
    Log::Info("guid : {0}", guid);
    // The transaction has been stored under the guid by now, so the answer to this confirmation
    // can find it. The true marks the request as counted, which also keeps it from being taken for
    // a claim from the inbox.
    client.ConfirmCash(reply.request.Get<std::string>("ID"), guid, reply.request.Get<std::string>("Region"), true);
}

const BackendCommand kBuyCash{.path = "RequestBuyCash",
                              .keys = {"ID", "ItemNo", "TransactionID", "isoCode", "rp", "Region"},
                              .endsOn = EEndWords::None,
                              .onReply = OnBuyCash};

// Answers both a purchase confirmed right after its report and a notice claimed in the inbox. Its
// reply holds the new gem balance, from which the amount granted is worked out.
void OnConfirmCash(NodeJSRestfulManager& client, const BackendReply& reply) {
    const std::string guid = reply.request.Get<std::string>("guid");
    // The backend's answer does not carry the region, so it is fetched from the map that
    // ConfirmCash filled, and copied before the entry is erased.
    const std::string region = confirmationRegions->contains(guid) ? confirmationRegions->at(guid) : "";
    confirmationRegions->erase(guid);
    // This and the inbox count are settled before any of the returns below. An error word would
    // otherwise leave the transaction stored or the pending count raised.
    const bool isPurchase = FinishConfirmedPurchase(reply, guid);
    AnswerInboxClaim(guid);
    if (reply.IsGeneric()) return reply.Note();
    if (reply.Is("ERR_MISMATCH_KEY")) {
        reply.Note();
        // A purchase reported again after its gems were granted: no notice holds it.
        if (isPurchase) return;
        return ConfirmInboxNotice(client, guid);
    }
    if (reply.IsAnyOf({"ERR_APPROVING_RETURN", "ERR_APPROVED_RETURN"})) {
        reply.Note();
        // The notice leaves the inbox although no gems were granted, since claiming it again
        // cannot succeed once these words have come.
        ConfirmInboxNotice(client, guid);
        return ForwardCanvasHelper::ShowMessageByTextNo("00422");
    }
    const std::optional<Json> answer = reply.Document();
    if (!answer) return;
    UserInfo& user = UserInfo::Instance();
    const int cash = reply.Need<int>(*answer, "Cash");
    // Read before SetCash below, because the reward is the difference. With 120 gems before and
    // 200 in the reply, the reward is "80".
    const int before = user.GetCash();
    Log::Info("Cash({0})", cash);
    user.SetCash(cash);
    TakeRewardData data;
    data.prevCashAmount = before;
    data.rewardData = {ERewardType::CASH, std::to_string(cash - before)};
    // For this region the reward only joins the waiting queue and the notice is confirmed; no
    // reward screen is opened here. For the others the screen opens at once with this reward.
    if (region == "KR") {
        if (const Ref<LobbyDataManager> store = LobbyDataManager::Instance()) store->EnqueueZirRewardWaitQueue(data);
        return ConfirmInboxNotice(client, guid);
    }
    if (const Ref<UIManager_MainLobby> lobby = Lobby(); lobby && lobby->RewardUI()) {
        lobby->RewardUI()->SetData(data);
        lobby->RewardUI()->Open();
    }
    // A notice claimed from the inbox leaves it, in any region.
    if (InboxHolds(guid)) ConfirmInboxNotice(client, guid);
}

// The handler tests the error words itself, after it has cleared what was stored for the guid.
const BackendCommand kConfirmCash{.path = "ConfirmCash",
                                  .keys = {"ID", "guid"},
                                  .counting = ECounting::AsCallerSays,
                                  .endsOn = EEndWords::None,
                                  .onReply = OnConfirmCash};

// Settles the report with the store first and the screens afterwards. Unlike a gem report, the
// guid is known from the request, and the word SUCCEED_OPEN tells that the package is to be
// confirmed and opened now.
void OnBuyLimitedPackage(NodeJSRestfulManager& client, const BackendReply& reply) {
    const std::string transaction = reply.request.Get<std::string>("TransactionID");
    const std::string guid = reply.request.Get<std::string>("guid");
    // The purchase stays with the store until ConfirmLimitedPackage is answered. For the other
    // words it is finished here, as long as the backend has answered.
    if (reply.Is("SUCCEED_OPEN")) {
        (*transactionsToFinish)[guid] = transaction;
    } else if (IsAnswered(reply)) {
        IAPManager::OnReportAnswered(transaction);
    }
    // The button may be gone by the time the store reports, so it is optional for all the outcomes
    // below.
    const auto button = FindRegistered<Ref<ShopUI_PackageContentUI>>(ShopUI_PackageContentUI::kName);
    const bool registered = button && *button;
    // These words leave the package on sale: the handler ends before the part that deletes it.
    if (reply.IsAnyOf({"ERR_DB", "ERR_NO_RESPONSE", "ERR_INVALID_TOKEN", "ERR_MISMATCH_KEY"})) {
        Log::Info("RequestBuyLimitedPackage Response : {0}", reply.text);
        ForwardCanvasHelper::ShowMessageByTextNo("00019");
        return Log::Info("guid : {0}", guid);
    }
    // Bought now, bought before and expired all mean that the offer is over, and so lead to the
    // removal below. Any other word leaves it in place.
    const bool settled = reply.IsAnyOf({"SUCCEED", "SUCCEED_OPEN", "ERR_ALREADY_BOUGHT", "ERR_EXPIRED"});
    if (reply.IsAnyOf({"ERR_ALREADY_BOUGHT", "ERR_EXPIRED"})) {
        ForwardCanvasHelper::ShowMessageByTextNo(reply.Is("ERR_EXPIRED") ? "00454" : "00189");
        if (registered) (*button)->RequestBuyPackageItemResult(false);
    } else if (reply.Is("SUCCEED")) {
        ForwardCanvasHelper::ShowMessageByTextNo("00455");
        if (registered) (*button)->RequestBuyPackageItemResult(true);
    } else if (reply.Is("SUCCEED_OPEN")) {
        Log::Info("another region");
        if (registered) (*button)->RequestBuyPackageItemResult(true);
        // Both flags are true: the rewards open at once and the request is counted.
        // ConfirmLimitedPackage therefore does not enter the guid as a claim from the inbox.
        client.ConfirmLimitedPackage(reply.request.Get<std::string>("ID"), guid, true, true);
    }
    if (!settled) return;
    // However long the store took to report, the package of this guid is no longer for sale.
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    // The guids are compared because another package may have taken the place of this one while
    // the store was busy. That one must stay on sale.
    if (store && store->ShopPackageData() && store->ShopPackageData()->guid == guid) {
        store->DeleteShopPackageData();
        if (const Ref<UIManager_Shop> shop = ShopPage(); shop && shop->GetObject()->IsActiveInHierarchy()) {
            // The page is built anew only while it is on screen, so that the package's place
            // disappears from it.
            shop->Initialize();
            shop->ResizeUI();
        }
    }
}

const BackendCommand kBuyLimitedPackage{.path = "RequestBuyLimitedPackage",
                                        .keys = {"ID", "guid", "TransactionID", "isoCode", "rp", "Region"},
                                        .counting = ECounting::AsCallerSays,
                                        .endsOn = EEndWords::None,
                                        .onReply = OnBuyLimitedPackage};

/// Whether each package confirmation opens its rewards at once, by its guid.
PerRun<std::map<std::string, bool>> opensAtOnce;

// Writes a reward to the log and changes nothing. A box whose contents cannot be parsed is passed
// over without a line, as are types not listed here.
void LogReward(const CS_Reward::RewardData& reward) {
    switch (reward.type) {
        case ERewardType::BOX:
            if (const auto opening = reward.TryParseRewardContents<OpenTrophyOrBoxResponse>()) {
                Log::Info("Box : {0} cards, {1} pieces, {2} emoticons, {3} gold", opening->cardList.size(),
                          opening->pieceList.size(), opening->emoticonList.size(), opening->gold);
            }
            break;
        case ERewardType::CASH:
        case ERewardType::GAMEMONEY:
        case ERewardType::EMOTICON:
        case ERewardType::GET_CARD:
        case ERewardType::GET_PIECE: Log::Info("Reward {0} : {1}", reward.type, reward.contents); break;
        default: break;
    }
}

// Queues the rewards of a confirmed package, asks for fresh balances, and then either leaves the
// rewards waiting or opens them at once, as ConfirmLimitedPackage was told.
void OnConfirmLimitedPackage(NodeJSRestfulManager& client, const BackendReply& reply) {
    const std::string guid = reply.request.Get<std::string>("guid");
    const std::string id = reply.request.Get<std::string>("ID");
    // The choice is kept by guid because the reply does not hold it. A guid without an entry
    // counts as not to be opened at once.
    const bool immediatelyOpen = opensAtOnce->contains(guid) && opensAtOnce->at(guid);
    opensAtOnce->erase(guid);
    // Like the gem confirmation, this clears what was stored for the guid before the first return,
    // so error words clear it too.
    const bool isPurchase = FinishConfirmedPurchase(reply, guid);
    AnswerInboxClaim(guid);
    if (reply.IsGeneric()) return reply.Note();
    if (reply.IsAnyOf({"ERR_APPROVING_RETURN", "ERR_APPROVED_RETURN", "ERR_MISMATCH_KEY"})) {
        // A purchase reported again after its package was granted: no notice holds it.
        if (!(isPurchase && reply.Is("ERR_MISMATCH_KEY"))) ConfirmInboxNotice(client, guid);
        return reply.Note();
    }
    const auto rewards = reply.Read<std::vector<CS_Reward::RewardData>>();
    if (!rewards) return;
    // All the rewards of the package start from this one state, taken before the requests below
    // renew it.
    const TakeRewardData before = TakeRewardData::Before();
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    for (const CS_Reward::RewardData& reward : *rewards) {
        LogReward(reward);
        TakeRewardData entry = before;
        entry.rewardData = reward;
        if (store) store->EnqueueZirRewardWaitQueue(entry);
    }
    // The rewards change no balance here: the backend's own copies of the cards, the money and the emoticons do.
    client.RequestCardInventoryArray(id, false);
    client.RequestUserMagicInk(id, false, true);
    client.RequestUserCash(id, false, true);
    client.RequestEmoticonInventoryArray_New(id);
    // For a claim from the inbox the rewards stay in the queue and only the notice is dealt with.
    // Opening them is left to whoever empties the queue.
    if (!immediatelyOpen) return ConfirmInboxNotice(client, guid);

    const Ref<UIManager_MainLobby> lobby = Lobby();
    if (!lobby || !lobby->RewardUI() || !store) return;
    const Ref<TakeRewardUI> screen = lobby->RewardUI();
    // With nothing to show, the reward screen would wait for data that never come: it stays closed.
    const auto first = store->DequeueZirRewardWaitQueue();
    if (!first) return Log::Warning("ConfirmLimitedPackage : no rewards to show");
    if (first->rewardData.type == ERewardType::BOX && screen->BoxUI()) {
        if (const auto opening = first->rewardData.TryParseRewardContents<OpenTrophyOrBoxResponse>()) {
            // An opening that names no box still needs a picture, so BOX_001 stands in for it.
            screen->BoxUI()->SetBoxData(opening->slotTrophyItemNo.empty() ? "BOX_001" : opening->slotTrophyItemNo);
        }
    }
    screen->SetData(*first);
    // Looks the lobby store up at each call and captures nothing, as the screen may ask long after
    // this handler has ended.
    screen->Open([] {
        const Ref<LobbyDataManager> lobbyData = LobbyDataManager::Instance();
        return lobbyData && lobbyData->ZirRewardWaitCount() > 0;
    });
}

const BackendCommand kConfirmLimitedPackage{.path = "ConfirmLimitedPackage",
                                            .keys = {"ID", "guid"},
                                            .counting = ECounting::AsCallerSays,
                                            .endsOn = EEndWords::None,
                                            .onReply = OnConfirmLimitedPackage};

// Puts the package from the reply into the lobby store as the one on sale. The three refusals
// leave the store as it is.
void OnInsertLimitedPackage(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.IsAnyOf({"ERR_MISMATCH_KEY", "ERR_ALREADY_BOUGHT", "ERR_EXPIRED"})) return;
    const std::optional<Json> answer = reply.Document();
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    if (!answer || !store) return;
    Log::Info("Test_InsertLimitedPackage : {0}", answer->Write());
    const auto package = answer->As<LimitedPackageDataResponse>();
    Log::Info("ItemNo : {0}, guid : {1}, Price : {2}, ExpiredDate : {3}, Discount : {4}", package.ItemNo, package.guid,
              package.Price, package.ExpiredDate, package.Discount);
    // A package without a reward list is logged but not put on sale, since the store needs the
    // rewards with it.
    if (!package.Rewards) return;
    for (const CS_Reward::RewardData& reward : *package.Rewards) LogReward(reward);
    store->SetShopPackageData(package.ItemNo, package.guid, package.ExpiredDate, package.Price, package.Discount,
                              *package.Rewards);
}

const BackendCommand kInsertLimitedPackage{.path = "Test_InsertLimitedPackage",
                                           .keys = {"ID", "itemNo"},
                                           .counting = ECounting::AsCallerSays,
                                           .endsOn = EEndWords::GenericAndMismatch,
                                           .notesEveryReply = true,
                                           .onReply = OnInsertLimitedPackage};

}  // namespace

void NodeJSRestfulManager::RequestGoldProductData(bool isCount) {
    Send(kGoldProductData, {}, isCount);
}

void NodeJSRestfulManager::RequestTodayProductData_NEW(const std::string& ID, bool IsTest, bool isCount) {
    Send(kTodayProductData_NEW, {ID, IsTest}, isCount);
}

void NodeJSRestfulManager::RequestTodayProductData(const std::string& ID, bool isCount) {
    Send(kTodayProductData, {ID}, isCount);
}

void NodeJSRestfulManager::RequestOpenTodayProductData(const std::string& ID, const std::string& QuestNo,
                                                       int SlotIndex) {
    Send(kOpenTodayProductData, {ID, QuestNo, SlotIndex});
}

void NodeJSRestfulManager::RequestBoxProductData(const std::string& ID, bool isCount) {
    Send(kBoxProductData, {ID}, isCount);
}

void NodeJSRestfulManager::RequestBuyGold(const std::string& ID, const std::string& ItemNo) {
    Send(kBuyGold, {ID, ItemNo});
}

void NodeJSRestfulManager::RequestBuyBox(const std::string& ID, const std::string& ItemNo) {
    Send(kBuyBox, {ID, ItemNo});
}

void NodeJSRestfulManager::RequestBuyTodayProduct(const std::string& ID, int SlotIndex) {
    Send(kBuyTodayProduct, {ID, SlotIndex});
}

void NodeJSRestfulManager::RequestBuyCash(const std::string& ID, const std::string& ItemNo,
                                          const std::string& TransactionID, const std::string& isoCode, double rp,
                                          const std::string& Region) {
    // Region goes to the backend and also comes back with the request, where the reply's handler
    // reads it to pass it on to ConfirmCash.
    Send(kBuyCash, {ID, ItemNo, TransactionID, isoCode, rp, Region});
}

// Keeps what the answer's handler will need under the guid, then sends. The request itself carries
// only the ID and the guid, so the region would otherwise be lost. A second call with the same
// guid replaces the region.
void NodeJSRestfulManager::ConfirmCash(const std::string& ID, const std::string& guid, const std::string& region,
                                       bool isCount) {
    (*confirmationRegions)[guid] = region;
    // An uncounted confirmation is one from the inbox, so it is entered here and its answer gives
    // the pending count back.
    if (!isCount) claimedFromInbox->insert(guid);
    // Sent last, so that the region and the claim are in place before an answer can look for them.
    Send(kConfirmCash, {ID, guid}, isCount);
}

void NodeJSRestfulManager::RequestBuyLimitedPackage(const std::string& ID, const std::string& guid,
                                                    const std::string& isoCode, double rp,
                                                    const std::string& TransactionID, const std::string& Region,
                                                    bool isCount) {
    // The transaction comes third to match the command's keys, although it follows isoCode and rp
    // among the parameters.
    Send(kBuyLimitedPackage, {ID, guid, TransactionID, isoCode, rp, Region}, isCount);
}

void NodeJSRestfulManager::ConfirmLimitedPackage(const std::string& ID, const std::string& guid, bool immediatelyOpen,
                                                 bool isCount) {
    (*opensAtOnce)[guid] = immediatelyOpen;
    // Here immediatelyOpen marks the claim from the inbox, not isCount as in ConfirmCash. A caller
    // that passes false must have raised the inbox's pending count, because the answer will lower
    // it.
    if (!immediatelyOpen) claimedFromInbox->insert(guid);
    Send(kConfirmLimitedPackage, {ID, guid}, isCount);
}

void NodeJSRestfulManager::Test_InsertLimitedPackage(const std::string& ID, const std::string& itemNo, bool isCount) {
    Send(kInsertLimitedPackage, {ID, itemNo}, isCount);
}

}  // namespace duelgate
