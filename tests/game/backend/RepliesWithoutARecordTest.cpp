/*
 * Sends commands of the backend client to a stub and checks that a reply which deciphers to
 * something other than the expected record or list changes nothing in the lobby. Hold() writes a
 * known state into the data stores and panels, Held() turns that state into one JSON value, and
 * the tests compare such snapshots from before and after a reply. Two further tests mark the
 * limits of the rule: an upgrade or claim already made still takes a visible step, and an empty
 * list or record does replace data. The state sits partly in shared instances, so Hold() has to
 * run before each exchange.
 */
#include "game/assets/AssetBundlesManager.h"
#include "game/assets/ResourceManager.h"
#include "game/backend/BackendFixture.h"
#include "game/core/Crypto.h"
#include "game/lobby/data/BroadcastManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/community/CommunityUI_AddFriendPage.h"
#include "game/ui/community/UIManager_Community.h"
#include "game/ui/deck/MyCardInfoPopUpUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/profile/UserInfoPopUpUI_InfoPage.h"
#include "game/ui/shop/ShopMoneyPanels.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "game/ui/shop/UIManager_Shop.h"
#include "platform/scene/Template.h"

namespace duelgate::test {
namespace {

// Keeps the messages it hears in order of arrival. Registered under the bus's UI key, it makes a
// handler's broadcast visible: Held() copies the list into the snapshot, so one stray message is
// enough to make the comparison fail.
struct Ear : Tracked, IListener<std::string> {
    void Listen(const std::string& message) override { heard.push_back(message); }
    std::vector<std::string> heard;
};

/// A lobby that holds one of everything that a reply can replace: one growth quest with the best score 900, one gem
/// product, a friend, a deck, emoticons and their slot, a trophy in the slot, a package on offer...
class BackendRepliesWithoutARecord : public BackendTest {
protected:
    BackendRepliesWithoutARecord() {
        stage.Finish(AssetBundlesManager::Instance()->LoadLobbyAssetAsync(stage.host));
        stage.Finish(ResourceManager::Instance().LoadLobbyResourcesAsync(stage.host));
        stage.Place<LobbyDataManager>("Data: {components: {LobbyDataManager: }}");
        lobby = MakeCopy(Assets::Find<Template>("lobby/parts/LobbyUI")->Root(), stage.screen)
                    ->FindInChildren<UIManager_MainLobby>(Inactive::Include);
        shop = stage.Add<UIManager_Shop>("lobby/shop/ShopPage");
        search = UIManager_Community::Find()->AddFriendPage()->FriendSearchPanel();
        BroadcastManager::Instance().RegistListener(BroadcastManager::EKey::UI, &ear);
        profile = Object::Create("Profile")->AddComponent<UserInfoPopUpUI_InfoPage>();
        user.Id = "u1";
        LobbyDataManager::Instance()->ZirChatDataMg().Initialize("u1");
    }

    /// Puts the lobby's data in place again, and runs a frame, after which the bus has heard nothing.
    void Hold() {
        // The values are neither zero nor empty, so a handler that stored a default-made record in
        // place of a missing one would show in the snapshot, for example as a Cash of 0 where 40
        // was set. The whole list of setters must also be repeatable: the snapshot taken after the
        // first run is compared with states that follow later runs, so a setter that piled data up
        // would look like a change.
        user.SetUserInfoData({.ID = "u1", .MagicInk = 500, .Cash = 40, .CurrentDeckIndex = 1, .mainCardNo = "C0003"});
        user.isSearchable = true;
        user.inventory.IncludeCard({.cardNo = "C0003", .haveCardCount = 4, .level = 2}, false);
        user.SetDeck({{.cardKey = "C0003", .cardCount = 2, .level = 1}});
        user.emoticonInventory.AddEmoticons("EMC001_1", true);
        user.emoticonInventory.AddEmoticons("EMC002_1", true);
        // Two emoticons are owned but only the first is in the slot. The RequestSetEmoticonSlot
        // row asks for EMC002_1 in slot 0, so a client that made the swap without a readable
        // answer would change the slot entry from EMC001_1.
        user.emoticonInventory.SetEmoticonSlots({"EMC001_1"});
        user.myEvents.SetData({{.EventID = "EV_0001"}});

        const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
        store->myQuest.SetUserQuestInfoS2CDatas(Json::Parse(R"([{"questNo": "DQ_0001", "guid": "DQ_0001-guid",
            "compValue": 1, "curValue": 1}])")
                                                    .As<std::vector<UserQuestInfo::S2CData>>());
        store->SetDailyQuestFinishCount(3);
        store->SetEndDate(DateTime(2030, 1, 2));
        store->SetAchievementData(Json::Parse(R"({"questList": [{"questNo": "AQ_0001", "score": 900,
            "rewardData": {"type": 1, "contents": "10"}}], "userMaxRankScore": 900})")
                                      .As<AchievementQuestData>());
        store->SetTimeQuestData({.QuestNo = "TQ_0001"});
        store->SetAttendCheckData(
            Json::Parse(R"({"AttendList": [{"Day": 1, "Flag": 1}], "expireDate": "2030-01-31T00:00:00.000Z"})")
                .As<AttendCheckData>());
        store->SetCashProductInfoData(std::vector<CashProductData>{{.ItemNo = "g0001", .Price = 1200, .Amount = 100}});
        store->SetShopPackageData("LP001", "package-guid", "2030-01-31T00:00:00.000Z", "9.99", 10,
                                  {{.type = ERewardType::CASH, .contents = "100"}});
        store->bugCards = {"C0009"};
        store->SetSlotTrophyData("TRO_0001", "slot-guid", ESlotTrophyType::OPEN_ONLY, ETrophyStatus::SLOT_NOT_CHOOSED,
                                 DateTime());
        // One record serves both the friend list and the main card list. Its id f1 is the friend
        // that RequestRemoveFriend names, while r1 below is the asker that RequestAcceptFriendReq
        // names; a change made without a readable reply would shift the friends or asking entries.
        const FriendData::S2CData friendRecord{.id = "f1", .nickname = "Friend", .mainCard = "C0005"};
        store->SetFriendData({friendRecord});
        store->SetRequestedFriendData({{.id = "r1", .nickname = "Asker"}});
        store->SetMainCardList({friendRecord});
        // A notice is added only to an empty inbox. Added on every run it could raise the inbox
        // count from round to round, and if a handler took it out, the next run puts it back.
        if (store->ZirChatDataMg().ZirChatGroup()->chatDatas.empty()) {
            auto notice = std::make_shared<ZirNotificationData>();
            notice->guid = "gift-guid";
            notice->sendDate = "2026-12-28T10:00:00.000Z";
            store->ZirChatDataMg().AddData({notice});
        }
        // The panels are filled apart from the store, though with the same gem product g0001,
        // because the snapshot reads both: a handler could spare the one and still empty the
        // other.
        shop->GoldPanel()->SetGoldItemData({{.ItemNo = "GOLD_001", .Price = 90, .Amount = 1000}});
        shop->CashPanel()->SetCashItemData({{.ItemNo = "g0001", .Price = 1200, .Amount = 100}});
        search->SetData({.id = "s1", .nickname = "Found"}, "");
        store->isTrophyOpened = false;
        // The condition does the work: each call takes one waiting reward out, until none is left.
        // This comes before the closing of the reward screen below, as closing it while a reward
        // waits opens it again with that reward.
        while (store->DequeueZirRewardWaitQueue()) {
        }
        user.dataDic.Clear();
        if (lobby->RewardUI()->isOpen()) lobby->RewardUI()->Close();
        stage.Frame();
        // The bus list is emptied last, because the setters, the closing and the frame above may
        // send messages that are not the reply's doing.
        ear.heard.clear();
    }

    /// What the lobby holds, and what its screens and bus were told.
    Json Held() {
        // Precondition: Hold() has run. The user record, the growth quests, the time quest and the
        // attendance are dereferenced below without a check, while the slot, trophy, package and
        // products may be missing and then become an empty text.
        const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
        Json cards = Json::Array();
        for (const auto& [cardNo, record] : user.inventory.cards) cards.Add(*record);
        Json friends = Json::Array();
        for (const auto& each : store->friendListDatas) friends.Add(each->id);
        const auto slot = user.emoticonInventory.TryGetSlotEmoticonInfo(0);
        const auto trophy = store->GetSlotTrophyData();
        const auto package = store->ShopPackageData();
        const auto product = [](const auto* item) { return item ? item->ItemNo : ""; };
        Json heard = Json::Array();
        for (const std::string& message : ear.heard) heard.Add(message);
        // Each state has a key of its own, so that a failed comparison names what changed. Some
        // data is cut down to what tells a change: friends to their ids, the inbox and the waiting
        // rewards to a count, the match data to whether it is there.
        return {
            {"user", *user.GetUserInfoData()},
            {"searchable", user.isSearchable},
            {"inventory", cards},
            {"deck", user.GetCurrentDeck().GetDeckDataList()},
            {"emoticons", user.emoticonInventory.EmoticonCount()},
            {"slot", slot ? slot->itemNo : ""},
            {"events", user.myEvents.Count()},
            {"match", user.dataDic.ContainsKey("MatchingInfo")},
            {"computer match", user.dataDic.ContainsKey("PersonalAIMatchInfo")},
            {"daily quests", store->myQuest.UserQuestInfoCount()},
            {"claims", store->questCompleteCount},
            {"renewal", store->QuestNextRefreshTime()},
            {"growth quests", *store->GetAchievementQuestData()},
            {"time quest", *store->GetTimeQuestData()},
            {"attendance", *store->GetAttendCheckData()},
            {"gem products", store->CashProductInfoDatas()},
            {"package", package ? package->guid : ""},
            {"unavailable", store->bugCards},
            {"slot trophy", trophy ? trophy->Guid() : ""},
            {"trophy opened", store->isTrophyOpened},
            {"friends", friends},
            {"asking", static_cast<int>(store->requestedDatas.size())},
            {"main cards", store->FriendMainCardList()},
            {"rewards waiting", store->ZirRewardWaitCount()},
            {"inbox", static_cast<int>(store->ZirChatDataMg().ZirChatGroup()->chatDatas.size())},
            {"reward screen", lobby->RewardUI()->isOpen()},
            {"gold panel", product(shop->GoldPanel()->GetItemData(0))},
            {"gem panel", product(shop->CashPanel()->GetItemData(0))},
            {"profile records", Json::Array({profile->LastRecord().has_value(), profile->SeasonRecord().has_value(),
                                             profile->TotalRecord().has_value()})},
            {"search", search->SearchData() ? search->SearchData()->id : ""},
            {"bus", heard},
        };
    }

    // The user's data is reached through a shared instance, not owned by the fixture: what one row
    // changes is still there for the next, until Hold() writes over it.
    UserInfo& user = UserInfo::Instance();
    Ref<UIManager_MainLobby> lobby;
    Ref<UIManager_Shop> shop;
    Ref<UserInfoPopUpUI_InfoPage> profile;
    Ref<CommunityUI_FriendSearchPanel_New> search;
    Ear ear;
};

// A reply that is the cipher of null, of an empty text or of a value of another kind than the command's holds no
// record: it ends the handler, and the lobby keeps what it held.
TEST_F(BackendRepliesWithoutARecord, LeaveWhatTheLobbyHolds) {
    struct Row {
        // Only a label for the failure messages. What is really sent is decided by send, so the
        // two have to be kept in step by hand; the label RequestCardUpgrade, for instance, goes
        // with a call of RequestCardUpgrade_New.
        const char* command;
        bool isList;  ///< The command answers a list, else a record.
        std::function<void(NodeJSRestfulManager&)> send;
    };
    // A row fits here only if its command makes exactly one request and sends nothing further when
    // the reply cannot be used; the loop below checks that count. Ids such as C0003 or gift-guid
    // are those that Hold() put in place, so that these commands have something to act on.
    const Row rows[] = {
        // The lobby's start.
        {"RequestLobbyPackedData", false, [](auto& c) { c.RequestLobbyPackedData("u1"); }},
        {"RequestMainLobbyPackedData", false, [](auto& c) { c.RequestMainLobbyPackedData("u1", 1); }},
        {"RequestUserInfoData", false, [](auto& c) { c.RequestUserInfoData("u1", true); }},
        {"RequestMyTimeQuest", false, [](auto& c) { c.RequestMyTimeQuest("u1", false, true); }},
        {"RequestMyAttendList", false, [](auto& c) { c.RequestMyAttendList("u1", true); }},
        {"RequestCashProductData", true, [](auto& c) { c.RequestCashProductData(true); }},
        {"RequestLimitedPackageData", false, [](auto& c) { c.RequestLimitedPackageData("u1", true); }},
        {"ConfirmTutorialReward", false,
         [](auto& c) { c.ConfirmTutorialReward("u1", ETutorialRewardType::TUTORIAL_1, true); }},
        // Cards, decks and emoticons.
        {"RequestCardInventoryArray", true, [](auto& c) { c.RequestCardInventoryArray("u1", true); }},
        {"RequestUserDeck", true, [](auto& c) { c.RequestUserDeck("u1", 1); }},
        {"InsertCardToDeck", false, [](auto& c) { c.InsertCardToDeck("u1", 1, "C0003", 1); }},
        {"RemoveCardToDeck", false, [](auto& c) { c.RemoveCardToDeck("u1", 1, "C0003", 1); }},
        {"UpdateSelectedDeckIndex", false, [](auto& c) { c.UpdateSelectedDeckIndex("u1", 2, true); }},
        {"RequestCardUpgrade", false, [](auto& c) { c.RequestCardUpgrade_New("u1", "C0003"); }},
        {"RequestUnavailableCardList", true, [](auto& c) { c.RequestUnavailableCardList(true); }},
        {"RequestEmoticonInventoryArray", true, [](auto& c) { c.RequestEmoticonInventoryArray_New("u1"); }},
        {"RequestEmoticonSlotList", true, [](auto& c) { c.RequestEmoticonSlotList("u1"); }},
        {"RequestSetEmoticonSlot", false, [](auto& c) { c.RequestSetEmoticonSlot_New("u1", 0, "EMC002_1"); }},
        {"RequestUserMainCardList", true, [](auto& c) { c.RequestUserMainCardList({"f1"}, true); }},
        // Matches.
        {"Ingame/GetMatchingInfo", false, [](auto& c) { c.Ingame_GetMatchingInfo("u1", true); }},
        {"Gamelift/RequestPersonalAIMatch", false, [](auto& c) { c.Gamelift_RequestPersonalAIMatch("u1", true); }},
        // Options.
        {"RequestGetSearchableOption", false, [](auto& c) { c.RequestGetSearchableOption("u1", true); }},
        // Quests, attendance and events.
        {"ConfirmCompletedMyQuest", false, [](auto& c) { c.ConfirmCompletedMyQuest("u1", "DQ_0001-guid"); }},
        {"RequestAllMyQuestInfos", false, [](auto& c) { c.RequestAllMyQuestInfos("u1"); }},
        {"ConfirmCompletedMyDailyQuest", false, [](auto& c) { c.ConfirmCompletedMyDailyQuest("u1", true); }},
        {"RequestAchievementQuestData", false, [](auto& c) { c.RequestAchievementQuestData("u1", true); }},
        {"ConfirmCompletedAchievementQuest", false,
         [](auto& c) { c.ConfirmCompletedAchievementQuest("u1", "AQ_0001", true); }},
        {"RequestConfirmMyAttendQuest", false, [](auto& c) { c.RequestConfirmMyAttendQuest("u1", 1, true); }},
        {"RequestAllEventData", true, [](auto& c) { c.RequestAllEventData("u1", true); }},
        {"RequestSetEventClear", false, [](auto& c) { c.RequestSetEventClear("u1", "EV_0001", true); }},
        // Profiles and the season.
        {"RequestLastPlayerRecordDatas", false,
         [this](auto& c) {
             // The page is registered inside the row because a registration ends with each counted
             // reply. The row is sent once per kind of reply, so registering the page once before
             // the loop would cover the first reply only.
             hub->AddObjForRequestProcessing("UserInfoPopUpUI_InfoPage", profile);
             c.RequestLastPlayerRecordDatas("u2");
         }},
        {"RequestSeasonPlayerRecordDatas", false,
         [this](auto& c) {
             hub->AddObjForRequestProcessing("UserInfoPopUpUI_InfoPage", profile);
             c.RequestSeasonPlayerRecordDatas("u2");
         }},
        {"RequestTotalPlayerRecordDatas", false,
         [this](auto& c) {
             hub->AddObjForRequestProcessing("UserInfoPopUpUI_InfoPage", profile);
             c.RequestTotalPlayerRecordDatas("u2");
         }},
        {"ConfirmSeasonReward", true, [](auto& c) { c.ConfirmSeasonReward("u1", "season-guid", true); }},
        // The shop.
        {"RequestGoldProductData", true, [](auto& c) { c.RequestGoldProductData(true); }},
        {"RequestBuyGold", false, [](auto& c) { c.RequestBuyGold("u1", "GOLD_001"); }},
        {"RequestBuyBox", false, [](auto& c) { c.RequestBuyBox("u1", "BOX_001"); }},
        {"RequestBuyTodayProduct", false, [](auto& c) { c.RequestBuyTodayProduct("u1", 0); }},
        {"ConfirmCash", false, [](auto& c) { c.ConfirmCash("u1", "cash-guid", "US", true); }},
        {"ConfirmLimitedPackage", true, [](auto& c) { c.ConfirmLimitedPackage("u1", "package-guid", true, true); }},
        {"Test_InsertLimitedPackage", false, [](auto& c) { c.Test_InsertLimitedPackage("u1", "LP002", true); }},
        // Trophies.
        {"RequestUserTrophyData", false, [](auto& c) { c.RequestUserTrophyData("u1", true); }},
        {"RequestStartTrophyCoolTime", false, [](auto& c) { c.RequestStartTrophyCoolTime("u1", "slot-guid", true); }},
        {"RequestOpenTrophy", false,
         [](auto& c) { c.RequestOpenTrophy("u1", "slot-guid", EOpenTrophyRequestType{}, false, true, 0); }},
        // The inbox.
        {"RequestAllZirNotificationData", false, [](auto& c) { c.RequestAllZirNotificationData("u1", true); }},
        {"RequestStackedZirNotificationData", false,
         [](auto& c) { c.RequestStackedZirNotificationData("u1", "gift-guid", "2026-12-28T10:00:00.000Z", true); }},
        {"RequestMonthlyZirNotificationData", false,
         [](auto& c) { c.RequestMonthlyZirNotificationData("u1", "gift-guid", "2026-12-28T10:00:00.000Z", true); }},
        {"ConfirmZirNotificationReward", true, [](auto& c) { c.ConfirmZirNotificationReward("u1", "gift-guid"); }},
        {"ConfirmCoupon", true, [](auto& c) { c.ConfirmCoupon("u1", "coupon-guid"); }},
        {"RequestZirBuffReward", false, [](auto& c) { c.RequestZirBuffReward("u1", true); }},
        // Friends.
        {"RequestAcceptFriendReq", false, [](auto& c) { c.RequestAcceptFriendReq("u1", "r1"); }},
        {"RequestRemoveFriend", false, [](auto& c) { c.RequestRemoveFriend("u1", "f1"); }},
        {"RequestFriendsList", false, [](auto& c) { c.RequestFriendsList("u1", true); }},
        {"RequestSearchFriends", false, [](auto& c) { c.RequestSearchFriends("u1", "Friend"); }},
        {"RequestMyFriendChatData", false, [](auto& c) { c.RequestMyFriendChatData("u1", {}, true); }},
    };
    Hold();
    const Json before = Held();
    // Guards the comparison below, which would also pass if nothing had been stored in the first
    // place: two empty snapshots are equal too.
    ASSERT_EQ(before["growth quests"]["questList"].Count(), 1);
    ASSERT_EQ(before["growth quests"]["userMaxRankScore"].As<int>(), 900);
    ASSERT_EQ(before["gem products"].Count(), 1);
    for (const Row& row : rows) {
        struct Reply {
            const char* what;
            std::string text;
        };
        // The cipher of an empty text deciphers to no characters at all, while the JSON text of an
        // empty string deciphers to two quotation marks, which parse as a value. The last entry
        // swaps the container: RequestUserDeck, a list command, is answered with {} and
        // RequestBuyGold, a record command, with [].
        const Reply replies[] = {
            {"null", BackendStub::Enciphered(Json())},
            {"an empty text", Crypto::Encrypt("")},
            {"the JSON text \"\"", BackendStub::Enciphered(Json(""))},
            {"a number", BackendStub::Enciphered(Json(7))},
            {row.isList ? "a record" : "a list", BackendStub::Enciphered(row.isList ? Json::Object() : Json::Array())},
        };
        for (const Reply& reply : replies) {
            SCOPED_TRACE(Format("{0} answered {1}", row.command, reply.what));
            Hold();
            backend.RespondAll(reply.text);
            // The stub keeps its requests over all rounds, so the expected counts are totals: with
            // 12 requests recorded so far, the wait is for 13.
            const size_t sent = backend.Requests().size();
            row.send(*client);
            Settle(sent + 1);
            stage.Frame();
            const Json after = Held();
            for (const Json::Member& held : before.Members()) {
                EXPECT_EQ(after[held.key].Write(), held.value.Write()) << held.key;
            }
            EXPECT_EQ(backend.Requests().size(), sent + 1) << "it asked for more";
            // A handler that returns early must still end its request; a count left standing would
            // keep the client marked as requesting into the following rounds.
            EXPECT_FALSE(NetworkManager::IsRequesting()) << "its count was not given back";
            // Takes away what was logged without looking at it: which of these replies is reported
            // as a problem is not fixed by this test.
            stage.TakeProblems();
        }
    }
}

// An upgrade or a day's claim that the backend has made stays made when its reply holds no record: the card's pop-up
// is still confirmed, and the claim still takes its unreadable step, which counts the day's visit. Only a reply that
// deciphers to nothing ends them quietly.
TEST_F(BackendRepliesWithoutARecord, AnUpgradeOrAClaimWithoutItsRecordStillTakesItsUnreadableStep) {
    const Ref<MyCardInfoPopUpUI> popUp = lobby->MyCardInfoPopUp();
    ASSERT_TRUE(popUp);
    struct Case {
        const char* what;
        std::string text;
        // Whether the reply reaches the handlers' unreadable step. Null, a list and a number do,
        // since they decipher to some text; the cipher of an empty text does not.
        bool unreadable;
    };
    const Case cases[] = {
        {"null", BackendStub::Enciphered(Json()), true},
        {"a list", BackendStub::Enciphered(Json::Array()), true},
        {"a number", BackendStub::Enciphered(Json(7)), true},
        {"an empty text", Crypto::Encrypt(""), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hold();
        // Resets the mark that the round before left on the pop-up. The last case expects no
        // confirmation after three that gave one, so without this line it would see the old mark.
        popUp->ConfirmedUpgradeResult(false);
        stage.log.Clear();
        backend.RespondAll(c.text);
        const size_t sent = backend.Requests().size();
        hub->AddObjForRequestProcessing(std::string(MyCardInfoPopUpUI::kName), popUp);
        // Both commands go out in one round and get the same reply, hence the wait for two more
        // requests. The pop-up shows the outcome of the first command and the log that of the
        // second.
        client->RequestCardUpgrade_New("u1", "C0003");
        client->RequestConfirmMyAttendQuest("u1", 1, true);
        Settle(sent + 2);
        EXPECT_EQ(popUp->IsConfirmedUpgrade(), c.unreadable);
        EXPECT_EQ(stage.log.Contains("RequestConfirmMyAttendQuest Response is unreadable"), c.unreadable);
        EXPECT_EQ(user.GetMagicInk(), 500);
        EXPECT_FALSE(NetworkManager::IsRequesting());
        stage.TakeProblems();
    }
}

// An empty list or record is an answer all the same, which empties what it replaces.
TEST_F(BackendRepliesWithoutARecord, AnEmptyListOrRecordIsAnAnswer) {
    struct Row {
        const char* command;
        Json reply;
        std::function<void(NodeJSRestfulManager&)> send;
        const char* emptied;
    };
    const Row rows[] = {
        {"RequestCashProductData", Json::Array(), [](auto& c) { c.RequestCashProductData(true); }, "gem products"},
        {"RequestCardInventoryArray", Json::Array(), [](auto& c) { c.RequestCardInventoryArray("u1", true); },
         "inventory"},
        {"RequestAllEventData", Json::Array(), [](auto& c) { c.RequestAllEventData("u1", true); }, "events"},
        {"RequestFriendsList", Json::Object(), [](auto& c) { c.RequestFriendsList("u1", true); }, "friends"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        Hold();
        const Json before = Held();
        backend.RespondAll(BackendStub::Enciphered(row.reply));
        const size_t sent = backend.Requests().size();
        row.send(*client);
        Settle(sent + 1);
        // For RequestFriendsList the entry goes from a list with f1 to an empty list. The
        // comparison with the earlier text rules out an entry that had been empty from the start,
        // which the count alone would let pass.
        EXPECT_NE(Held()[row.emptied].Write(), before[row.emptied].Write());
        EXPECT_EQ(Held()[row.emptied].Count(), 0);
    }
}

}  // namespace
}  // namespace duelgate::test
