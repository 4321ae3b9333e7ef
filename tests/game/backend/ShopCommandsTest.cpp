/*
 * Plays shop commands against a stubbed backend and checks the balances, the inbox, the queue of
 * waiting rewards and the purchases that the store still holds as unfinished. A reply may carry
 * new balances, which are written as they stand, or just list rewards, after which the client
 * queues them and asks for the changed data again. The purchase tests follow one path: a purchase
 * stays pending in the store, its report goes to the backend, and the kind of answer decides
 * whether it is finished. The last tests need no backend and check item ids, price texts and the
 * coupon address.
 */
#include "game/assets/ResourceManager.h"
#include "game/backend/BackendFixture.h"
#include "game/backend/OpenTrophyOrBoxResponse.h"
#include "game/core/Crypto.h"
#include "game/core/LocaleManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/lobby/LobbyManager.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/shop/BoxItemInfoPopUpUI.h"
#include "game/ui/shop/CouponRequestPopupUI.h"
#include "game/ui/shop/IAPManager.h"
#include "game/ui/shop/ShopMoneyPanels.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "platform/crypto/Digest.h"
#include "platform/device/Store.h"
#include "platform/scene/Template.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Settings.h"

namespace duelgate::test {
namespace {

// Works on a bare data store with no lobby screens, which is enough for balances, inbox and queue.
// MagicInk holds what replies call Gold, and Cash holds the gems; each test starts with 50 and 100
// of them.
class BackendShop : public BackendTest {
protected:
    BackendShop() {
        user.Id = "u1";
        user.SetUserInfoData(UserInfoData{});
        user.SetMagicInk(50);
        user.SetCash(100);
        lobby->ZirChatDataMg().Initialize("u1");
    }

    // Counts before sending, since the expected number is a total over the whole test. It waits
    // for one request only, and a follow-up would get the same answer, so tests whose replies
    // differ by path set up their own responder instead.
    void Exchange(const std::string& answer, const std::function<void()>& send) {
        const size_t before = backend.Requests().size();
        backend.RespondAll(answer);
        send();
        Settle(before + 1);
    }

    void AddNotice(std::string guid) {
        auto notice = std::make_shared<ZirNotificationData>();
        notice->guid = std::move(guid);
        notice->sendDate = "2026-12-28T10:00:00.000Z";
        notice->msgData = ZirNotificationMessage{.title = "Gems", .body = ""};
        lobby->ZirChatDataMg().AddData({notice});
    }
    size_t Notices() const { return lobby->ZirChatDataMg().ZirChatGroup()->chatDatas.size(); }

    UserInfo& user = UserInfo::Instance();
    const Ref<LobbyDataManager> lobby = Object::Create("Store")->AddComponent<LobbyDataManager>();
};

TEST_F(BackendShop, ATodaysProductOfMoneyAppliesWhatWasGotAndWhatItWasPaidWith) {
    // Balances in updated are final values, not amounts to add. In the first row gold goes from 50
    // to 550 although the contents say 10, and gems from 100 to 92. A balance that the reply
    // leaves out keeps its value: the third row names no Gold, so gold stays at 50.
    const struct {
        int type;
        Json updated;
        int gold, gems;
    } cases[] = {
        {0, {{"Gold", 550}, {"Cash", 92}}, 550, 92},                         // gold bought for gems
        {1, {{"Cash", 110}, {"Gold", 20}}, 20, 110},                         // gems bought for gold
        {16, {{"Cash", 70}, {"emoticonInventory", Json::Array()}}, 50, 70},  // an emoticon for gems
        {1, {{"Cash", 130}}, 50, 130},                                       // no balance paid: as it is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        user.SetMagicInk(50);
        user.SetCash(100);
        Exchange(BackendStub::Enciphered(
                     {{"rewardData", {{"type", c.type}, {"contents", "10"}}}, {"updatedObject", c.updated}}),
                 [&] { client->RequestBuyTodayProduct("u1", 0); });
        EXPECT_EQ(user.GetMagicInk(), c.gold);
        EXPECT_EQ(user.GetCash(), c.gems);
    }
}

TEST_F(BackendShop, GemsConfirmedOutsideKoreaLeaveTheInboxIfANoticeHeldThem) {
    AddNotice("claimed");
    Exchange(BackendStub::Enciphered({{"Cash", 160}}), [&] { client->ConfirmCash("u1", "claimed", "US", false); });
    EXPECT_EQ(user.GetCash(), 160);
    EXPECT_EQ(Notices(), 0u);
    EXPECT_EQ(lobby->ZirRewardWaitCount(), 0);

    // In Korea they wait in the inbox's queue, a reward of the difference.
    AddNotice("korean");
    Exchange(BackendStub::Enciphered({{"Cash", 220}}), [&] { client->ConfirmCash("u1", "korean", "KR", true); });
    EXPECT_EQ(Notices(), 0u);
    const auto queued = lobby->DequeueZirRewardWaitQueue();
    ASSERT_TRUE(queued);
    EXPECT_EQ(queued->rewardData.type, ERewardType::CASH);
    // The reward is worked out from the two balances: 220 in the reply less the 160 held before
    // gives 60. The queued entry also keeps the earlier balance.
    EXPECT_EQ(queued->rewardData.contents, "60");
    EXPECT_EQ(queued->prevCashAmount, 160);
}

TEST_F(BackendShop, ABoxWhoseReplyCannotBeReadIsNotConfirmed) {
    const Ref<BoxItemInfoPopUpUI> popUp = stage.Add<BoxItemInfoPopUpUI>("lobby/popups/BoxItemInfoPopUp");
    ASSERT_TRUE(popUp);
    hub->AddObjForRequestProcessing(std::string(BoxItemInfoPopUpUI::kName), popUp);
    // The box part is a number where a record belongs. The reply is then dropped as a whole: the
    // balances beside it are readable, yet gems stay at 100 and gold at 50.
    Exchange(BackendStub::Enciphered({{"openBoxResponse", 5}, {"updatedObject", {{"Cash", 10}, {"Gold", 900}}}}),
             [&] { client->RequestBuyBox("u1", "BOX_001"); });
    EXPECT_FALSE(popUp->IsConfirmed());
    EXPECT_EQ(user.GetCash(), 100);
    EXPECT_EQ(user.GetMagicInk(), 50);

    // The registration ends with each counted reply, as it does in the lobby.
    hub->AddObjForRequestProcessing(std::string(BoxItemInfoPopUpUI::kName), popUp);
    Exchange(BackendStub::Enciphered({{"openBoxResponse", Json(OpenTrophyOrBoxResponse{})},
                                      {"updatedObject", {{"Cash", 10}, {"Gold", 900}}}}),
             [&] { client->RequestBuyBox("u1", "BOX_001"); });
    EXPECT_TRUE(popUp->IsConfirmed());
    EXPECT_EQ(user.GetCash(), 10);
}

TEST_F(BackendShop, APackageClaimedFromTheInboxQueuesItsRewardsAndAsksForWhatTheyChanged) {
    AddNotice("bought");
    // Type 1 is gems and type 0 gold, so the balances served below fit the rewards: 100 + 300 =
    // 400 gems and 50 + 5000 = 5050 gold.
    const Json rewards = Json::Array({Json{{"type", 1}, {"contents", "300"}}, Json{{"type", 0}, {"contents", "5000"}}});
    backend.Respond([&](const BackendStub::Request& request) {
        if (request.path.ends_with("RequestUserMagicInk")) return BackendStub::Reply{BackendStub::Enciphered(5050)};
        if (request.path.ends_with("RequestUserCash")) return BackendStub::Reply{BackendStub::Enciphered(400)};
        if (request.path.ends_with("ConfirmLimitedPackage"))
            return BackendStub::Reply{BackendStub::Enciphered(rewards)};
        return BackendStub::Reply{BackendStub::Enciphered(Json::Array())};
    });
    const size_t before = backend.Requests().size();
    client->ConfirmLimitedPackage("u1", "bought", false, false);
    // Five requests: the confirmation and the four refreshes that follow it. The loop below starts
    // at before + 1 to leave the confirmation out, and the paths are compared without order, so
    // the refreshes may be sent in any sequence.
    Settle(before + 5);
    std::vector<std::string> paths;
    for (size_t i = before + 1; i < backend.Requests().size(); ++i) paths.push_back(backend.Requests()[i].path);
    EXPECT_THAT(paths, testing::UnorderedElementsAre(
                           testing::EndsWith("RequestCardInventoryArray"), testing::EndsWith("RequestUserMagicInk"),
                           testing::EndsWith("RequestUserCash"), testing::EndsWith("RequestEmoticonInventoryArray")));
    EXPECT_EQ(lobby->ZirRewardWaitCount(), 2);
    EXPECT_EQ(Notices(), 0u);
    EXPECT_EQ(user.GetMagicInk(), 5050) << "the balances are the backend's";
    EXPECT_EQ(user.GetCash(), 400);
}

TEST_F(BackendShop, APackageThatTheBackendSettledIsNoLongerOfferedEvenWithNoButtonWaiting) {
    for (const char* answer : {"ERR_EXPIRED", "ERR_ALREADY_BOUGHT", "SUCCEED"}) {
        SCOPED_TRACE(answer);
        // Put on offer again in each round, because the answer before has taken it away. The
        // answers are plain text, not enciphered.
        lobby->SetShopPackageData("LP001", "offer", "2027-01-01T00:00:00.000Z", "9.99", 60, {});
        Exchange(answer, [&] { client->RequestBuyLimitedPackage("u1", "offer", "USD", 9.99, "DT1", "KR", true); });
        EXPECT_FALSE(lobby->hasPackageItem());
    }
    lobby->SetShopPackageData("LP001", "offer", "2027-01-01T00:00:00.000Z", "9.99", 60, {});
    // A backend failure settles nothing, so the offer has to stay for another try.
    Exchange("ERR_DB", [&] { client->RequestBuyLimitedPackage("u1", "offer", "USD", 9.99, "DT1", "KR", true); });
    EXPECT_TRUE(lobby->hasPackageItem());
}

TEST_F(BackendShop, APackageOnOfferKeepsItsPriceAsTheBackendWroteIt) {
    const Json rewards = Json::Array({Json{{"type", 1}, {"contents", "300"}}});
    // The price may come as a text or as a number; both end up as the text shown, without rounding
    // or padding: 4.5 stays 4.5 and does not become 4.50.
    const std::pair<Json, std::string> prices[] = {{Json("9.99"), "9.99"}, {Json(4.5), "4.5"}};
    for (const auto& [price, shown] : prices) {
        Exchange(BackendStub::Enciphered({{"ItemNo", "LP001"},
                                          {"guid", "offer"},
                                          {"Price", price},
                                          {"ExpiredDate", "2027-01-01T00:00:00.000Z"},
                                          {"Rewards", rewards},
                                          {"Discount", 60}}),
                 [&] { client->RequestLimitedPackageData("u1", true); });
        ASSERT_TRUE(lobby->ShopPackageData());
        EXPECT_EQ(lobby->ShopPackageData()->priceText, shown);
        EXPECT_EQ(lobby->ShopPackageData()->Rewards.size(), 1u);
    }
    // Without rewards the package on offer stays.
    Exchange(BackendStub::Enciphered({{"ItemNo", "LP002"},
                                      {"guid", "other"},
                                      {"Price", "1"},
                                      {"ExpiredDate", "2027-01-01T00:00:00.000Z"},
                                      {"Discount", 0}}),
             [&] { client->RequestLimitedPackageData("u1", true); });
    // Exactly one problem must be logged, for the missing Rewards, and the guid below tells the
    // offer that was kept from the one that was refused.
    EXPECT_THAT(stage.TakeProblems(), testing::ElementsAre(testing::HasSubstr("Package Rewards Null Ref")));
    EXPECT_EQ(lobby->ShopPackageData()->guid, "offer");
}

TEST_F(BackendShop, AReportStaysUnfinishedInTheStoreUntilTheBackendHasAnswered) {
    IAPManager::Initialize();
    // In place of the owner's yes in the store's own dialog.
    Store::SetConfirmDialog([](const Store::Product&, std::function<void(bool)> answer) { answer(true); });
    ASSERT_TRUE(FramesUntil([] { return IAPManager::IsInitialized(); }));
    // Outside the lobby the purchase goes through in the store but is not reported, so the test
    // can send the report by hand, with answers of its choice.
    IAPManager::BuyCashItem("g0001", false);
    ASSERT_TRUE(FramesUntil([] { return Store::PendingPurchases().size() == 1; }));
    const std::string transaction = Store::PendingPurchases().front().transactionId;
    EXPECT_TRUE(backend.Requests().empty()) << "no report outside the lobby";

    // Neither failure tells that the purchase was recorded, so both must leave it pending;
    // finishing it here would end the chance to report it again.
    for (const char* failure : {"ERR_DB", "ERR_INVALID_TOKEN"}) {
        Exchange(failure, [&] { client->RequestBuyCash("u1", "g0001", transaction, "USD", 0.99, "KR"); });
        EXPECT_EQ(Store::PendingPurchases().size(), 1u) << failure;
    }
    Exchange("SUCCEED", [&] { client->RequestBuyCash("u1", "g0001", transaction, "USD", 0.99, "KR"); });
    EXPECT_TRUE(Store::PendingPurchases().empty());
    Store::Release();
}

TEST_F(BackendShop, GemsGrantedAtOnceStayUnfinishedInTheStoreUntilTheirConfirmationIsAnswered) {
    IAPManager::Initialize();
    Store::SetConfirmDialog([](const Store::Product&, std::function<void(bool)> answer) { answer(true); });
    ASSERT_TRUE(FramesUntil([] { return IAPManager::IsInitialized(); }));
    // The report is answered with the guid that grants the gems; the confirmation of that guid is what counts.
    std::string confirmation;
    // The variable confirmation is captured by reference, so report can change the answer between
    // calls without a new responder. The guid is the cipher of bare text, not of JSON.
    backend.Respond([&](const BackendStub::Request& request) {
        if (request.path.ends_with("RequestBuyCash")) return BackendStub::Reply{Crypto::Encrypt("g-1")};
        return BackendStub::Reply{confirmation};
    });
    // One report makes two requests, first RequestBuyCash and then ConfirmCash with the guid g-1
    // from the first answer. So the last request recorded has to be the confirmation.
    const auto report = [&](const std::string& transaction, std::string answer) {
        confirmation = std::move(answer);
        const size_t before = backend.Requests().size();
        client->RequestBuyCash("u1", "g0001", transaction, "USD", 0.99, "US");
        Settle(before + 2);
        EXPECT_THAT(backend.Requests().back().path, testing::EndsWith("ConfirmCash"));
        EXPECT_EQ(backend.Requests().back().document.Get<std::string>("guid"), "g-1");
    };

    // Granted at last, or granted already by a confirmation whose answer was lost: either way it is finished.
    for (const std::string& finished : {BackendStub::Enciphered({{"Cash", 160}}), std::string("ERR_MISMATCH_KEY")}) {
        // Each way of finishing needs a purchase of its own, as the round before has finished the
        // last one. The same transaction is then reported three times: two failures leave it
        // pending and the third answer ends it.
        IAPManager::BuyCashItem("g0001", false);
        ASSERT_TRUE(FramesUntil([] { return Store::PendingPurchases().size() == 1; }));
        const std::string transaction = Store::PendingPurchases().front().transactionId;
        for (const char* failure : {"ERR_DB", "ERR_NO_RESPONSE"}) {
            report(transaction, failure);
            EXPECT_EQ(Store::PendingPurchases().size(), 1u) << failure;
        }
        report(transaction, finished);
        EXPECT_TRUE(Store::PendingPurchases().empty()) << finished;
    }
    // Comes from the first round's reply. ERR_MISMATCH_KEY finishes the purchase without bringing
    // a balance, so the second round leaves the 160 alone.
    EXPECT_EQ(user.GetCash(), 160);
    Store::Release();
}

TEST_F(BackendShop, APackageOpenedAtOnceStaysUnfinishedInTheStoreUntilItsConfirmationIsAnswered) {
    IAPManager::Initialize();
    Store::SetConfirmDialog([](const Store::Product&, std::function<void(bool)> answer) { answer(true); });
    ASSERT_TRUE(FramesUntil([] { return IAPManager::IsInitialized(); }));
    IAPManager::BuyLimitedPackage("LP001", "offer");
    ASSERT_TRUE(FramesUntil([] { return Store::PendingPurchases().size() == 1; }));
    const std::string transaction = Store::PendingPurchases().front().transactionId;
    std::string confirmation;
    backend.Respond([&](const BackendStub::Request& request) {
        if (request.path.ends_with("RequestBuyLimitedPackage")) return BackendStub::Reply{"SUCCEED_OPEN"};
        if (request.path.ends_with("ConfirmLimitedPackage")) return BackendStub::Reply{confirmation};
        return BackendStub::Reply{BackendStub::Enciphered(Json::Array())};
    });
    const auto report = [&](std::string answer) {
        confirmation = std::move(answer);
        const size_t before = backend.Requests().size();
        client->RequestBuyLimitedPackage("u1", "offer", "USD", 9.99, transaction, "US", true);
        Settle(before + 2);
        // Looked up by its index and not as the last request, since refreshes may follow the
        // confirmation.
        EXPECT_THAT(backend.Requests()[before + 1].path, testing::EndsWith("ConfirmLimitedPackage"));
    };
    report("ERR_NO_RESPONSE");
    EXPECT_EQ(Store::PendingPurchases().size(), 1u);
    // Granted by the confirmation whose answer was lost: the report that the store delivers again finishes it.
    report("ERR_MISMATCH_KEY");
    EXPECT_TRUE(Store::PendingPurchases().empty());
    Store::Release();
}

TEST_F(BackendShop, APackageDeliveredAgainIsReportedWithTheGuidItWasBoughtFor) {
    IAPManager::Initialize();
    Store::SetConfirmDialog([](const Store::Product&, std::function<void(bool)> answer) { answer(true); });
    ASSERT_TRUE(FramesUntil([] { return IAPManager::IsInitialized(); }));
    // Both stay unfinished outside the lobby; the second one is the last that was started.
    IAPManager::BuyLimitedPackage("LP001", "offer-1");
    ASSERT_TRUE(FramesUntil([] { return Store::PendingPurchases().size() == 1; }));
    IAPManager::BuyLimitedPackage("cash1002", "offer-2");
    ASSERT_TRUE(FramesUntil([] { return Store::PendingPurchases().size() == 2; }));
    // The guid is kept in the preferences under the store's product id, so the purchase for
    // offer-2 does not overwrite offer-1. The key is made from lp001, not from the item number
    // LP001.
    EXPECT_EQ(Preferences::GetText(IAPManager::PackageGuidKey("lp001")), "offer-1");

    // In the lobby the store delivers them again, as after a restart: each is reported for its own offer.
    const Ref<Object> controller = Object::Create("LobbyController");
    // The manager is there but its routines are stopped at once, as the loop below accepts no
    // request other than the reports.
    controller->AddComponent<LobbyManager>()->StopAllRoutines();
    controller->AddComponent<LocaleManager>();
    // A failure on purpose: the purchases stay pending, so each request can be matched with its
    // purchase by transaction id below.
    backend.RespondAll("ERR_DB");
    IAPManager::ReportPendingPurchases();
    Settle(2);
    const std::vector<Store::Purchase> pending = Store::PendingPurchases();
    ASSERT_EQ(pending.size(), 2u) << "a report that failed leaves its purchase unfinished";
    std::map<std::string, std::string> guids;
    for (const BackendStub::Request& request : backend.Requests()) {
        ASSERT_THAT(request.path, testing::EndsWith("RequestBuyLimitedPackage"));
        const auto purchase = std::ranges::find(pending, request.document.Get<std::string>("TransactionID"),
                                                &Store::Purchase::transactionId);
        ASSERT_NE(purchase, pending.end());
        guids[purchase->productId] = request.document.Get<std::string>("guid");
    }
    // The two reports may come in either order, which the map evens out. Had the client used the
    // last started offer for both, lp001 would carry offer-2 here.
    EXPECT_EQ(guids, (std::map<std::string, std::string>{{"lp001", "offer-1"}, {"cash1002", "offer-2"}}));
    Store::Release();
}

/// The lobby's screens, for the reward screen that a confirmation opens.
class BackendShopLobby : public BackendTest {
protected:
    BackendShopLobby() {
        stage.Finish(ResourceManager::Instance().LoadLobbyResourcesAsync(stage.host));
        stage.Place<LobbyDataManager>("Data: {components: {LobbyDataManager: }}");
        lobby = MakeCopy(Assets::Find<Template>("lobby/parts/LobbyUI")->Root(), stage.screen)
                    ->FindInChildren<UIManager_MainLobby>(Inactive::Include);
        UserInfo::Instance().Id = "u1";
        UserInfo::Instance().SetUserInfoData({.MagicInk = 500, .Cash = 40});
        backend.RespondAll(BackendStub::Enciphered(Json::Array()));
    }

    Ref<UIManager_MainLobby> lobby;
};

TEST_F(BackendShopLobby, APackageConfirmedAtOnceShowsItsRewardsInTurnAndOpensNothingWithoutOne) {
    // Not const, and read by the responder at each confirmation: emptying it later changes the
    // second reply.
    Json rewards = Json::Array({Json{{"type", 1}, {"contents", "300"}}, Json{{"type", 0}, {"contents", "5000"}}});
    backend.Respond([&](const BackendStub::Request& request) {
        if (request.path.ends_with("RequestUserMagicInk")) return BackendStub::Reply{BackendStub::Enciphered(5500)};
        if (request.path.ends_with("RequestUserCash")) return BackendStub::Reply{BackendStub::Enciphered(340)};
        if (request.path.ends_with("ConfirmLimitedPackage"))
            return BackendStub::Reply{BackendStub::Enciphered(rewards)};
        return BackendStub::Reply{BackendStub::Enciphered(Json::Array())};
    });
    client->ConfirmLimitedPackage("u1", "bought", true, true);
    Settle(5);
    const Ref<TakeRewardUI> screen = lobby->RewardUI();
    EXPECT_TRUE(screen->isOpen());
    EXPECT_EQ(LobbyDataManager::Instance()->ZirRewardWaitCount(), 1) << "the gold follows the gems";
    // Two rewards, two closings. The screen opened with the 300 gems and left the 5000 gold in the
    // queue; closing it takes the gold out and shows it, and with the queue empty the second
    // closing is final.
    screen->Close();
    EXPECT_TRUE(screen->isOpen()) << "with the gold";
    EXPECT_EQ(LobbyDataManager::Instance()->ZirRewardWaitCount(), 0);
    screen->Close();
    EXPECT_FALSE(screen->isOpen());

    // A confirmation that gave nothing leaves the reward screen closed, rather than waiting for data.
    rewards = Json::Array();
    const size_t before = backend.Requests().size();
    client->ConfirmLimitedPackage("u1", "empty", true, true);
    // Still five requests: the refreshes are asked for even when the list of rewards is empty.
    Settle(before + 5);
    EXPECT_FALSE(screen->isOpen());
}

TEST(Shop, StoreIdsOfItemNumbers) {
    // The lookup is by exact item number, and case counts: LP001 gives lp001, while lp001 itself
    // gives nothing. Numbers without a store product, such as g0007 or LP019, give an empty text
    // as well, so an empty result means that there is nothing to buy under that number.
    const std::pair<const char*, const char*> cases[] = {
        {"LP001", "lp001"},
        {"LP037", "lp037"},
        {"LP036", "lp036"},
        {"g0003", "g0003"},
        {"cash1039", "cash1039"},
        {"cash1038", "cash1038"},
        {"LP019", ""},
        {"cash1009", ""},
        {"lp001", ""},
        {"", ""},
        {"g0007", ""},
    };
    for (const auto& [itemNo, storeId] : cases) EXPECT_EQ(IAPManager::GetProductName(itemNo), storeId) << itemNo;
    EXPECT_TRUE(IAPManager::IsGemPack("g0006"));
    EXPECT_TRUE(IAPManager::IsPackage("cash1039"));
    EXPECT_FALSE(IAPManager::IsPackage("g0001"));
}

TEST(Shop, AmountsAndLocalPrices) {
    for (const auto& [amount, text] : {std::pair{9, "9"}, {10, "10"}, {1200, "1,200"}, {1234567, "1,234,567"}}) {
        EXPECT_EQ(ShopAmountText(amount), text);
    }
    // A whole price is grouped by thousands, while one with a decimal point stays as written, so
    // 4.5 is not filled up to 4.50.
    for (const auto& [price, text] : {std::pair{"1200", "$ 1,200"}, {"0.99", "$ 0.99"}, {"4.5", "$ 4.5"}}) {
        EXPECT_EQ(ShopLocalPriceText("$", price), text);
    }
    EXPECT_FALSE(ShopLocalPriceText("$", ""));
}

TEST(Shop, TheCouponPageIsSignedOverTheNicknameItself) {
    ScopedSettings settings;
    Settings::Set("pages.coupon", "https://coupons.example");
    Settings::Set("ciphers.couponFirst", "abcdefg");
    Settings::Set("ciphers.couponSecond", "0123456789");
    const std::string nickname = "Mira & Co=#1";
    // The code tw is not among the languages listed at the end, so the address falls back to ENG.
    const std::string address = CouponRequestPopupUI::CouponAddress(nickname, 1767000000, "tw");
    EXPECT_EQ(address,
              "https://coupons.example/inapp?userid=Mira%20%26%20Co%3D%231&gamecode=81&hashtime=1767000000&enc=" +
                  CouponRequestPopupUI::CouponDigest(nickname, 1767000000) + "&lang=ENG&server=1");
    // The digest is taken over the parts joined without separators: 81, abcdefg, 1767000000,
    // 0123456789, the nickname and a closing 1. The nickname goes in raw, while the address
    // carries it percent-encoded, so encoding it before hashing would give another digest.
    EXPECT_EQ(CouponRequestPopupUI::CouponDigest(nickname, 1767000000),
              Sha256Hex("81abcdefg17670000000123456789Mira & Co=#11"));
    EXPECT_NE(CouponRequestPopupUI::CouponDigest(nickname, 1767000000),
              CouponRequestPopupUI::CouponDigest(nickname, 1767000001));
    for (const auto& [code, lang] :
         {std::pair{"ko", "KOR"}, {"ja", "JPN"}, {"zh", "CHI"}, {"en", "ENG"}, {"", "ENG"}}) {
        EXPECT_EQ(CouponRequestPopupUI::CouponLanguage(code), lang);
    }
}

}  // namespace
}  // namespace duelgate::test
