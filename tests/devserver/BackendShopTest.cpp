/*
 * Buys gems, gold, boxes, packages and daily products from a running local backend and checks what
 * is charged, granted and refused. The tests send commands through the fixture's helpers and
 * compare the answers with the account as the store holds it. A purchase for real money takes two
 * steps: reporting the transaction records it, and confirming its guid gives the goods, so the two
 * must come in that order. Where gems or gold are spent, a test sets both balances first, so that
 * the price shows as a difference. Expiry and renewal are reached by moving the player's clock
 * with a command.
 */
#include <limits>

#include <gmock/gmock.h>

#include "devserver/LocalBackend.h"
#include "platform/crypto/Digest.h"
#include "platform/device/Store.h"
#include "platform/storage/Settings.h"

namespace duelgate::test {
namespace {

/// A transaction id as the desktop store issues them.
std::string Issued(std::string_view productId, std::string_view nonce = "0123456789abcdef") {
    // The key is read from the settings, so that ids made here carry a signature the backend
    // accepts. The signature is the first 32 hex digits of the HMAC over nonce, dot and product:
    // for g0001 the signed text is "0123456789abcdef.g0001". The product is signed but not written
    // into the id, so a purchase has to name it separately.
    const std::string key = Settings::GetText("ciphers.desktopStoreKey");
    return "DT" + std::string(nonce) + "." +
           HmacSha256Hex(key, std::string(nonce) + "." + std::string(productId)).substr(0, 32);
}

class Shop : public LocalBackend {
protected:
    Shop() {
        // Developer commands are needed for RequestSetUserAddTime, with which two of the tests
        // jump ahead in time.
        StartWithDeveloperCommands();
        player = NewVeteran("veteran-device");
        other = NewPlayer("other-device");
    }

    devserver::HttpAnswer Ask(std::string_view command, Json keys = Json::Object(), const Player* who = nullptr) {
        // A null who stands for player; other is passed where a second account tries to use the
        // first one's transaction.
        return AskAs(who ? *who : player, command, std::move(keys));
    }
    devserver::HttpAnswer BuyCash(const std::string& transaction, std::string_view region = "US",
                                  const Player* who = nullptr) {
        // The item is fixed to g0001, so a test varies the purchase through the transaction id,
        // and an id issued for another product contradicts the item.
        return Ask(
            "RequestBuyCash",
            {{"ItemNo", "g0001"}, {"TransactionID", transaction}, {"isoCode", "USD"}, {"rp", 0.99}, {"Region", region}},
            who);
    }
    devserver::HttpAnswer BuyPackage(const std::string& guid, const std::string& transaction,
                                     std::string_view region = "US") {
        return Ask(
            "RequestBuyLimitedPackage",
            {{"guid", guid}, {"TransactionID", transaction}, {"isoCode", "USD"}, {"rp", 9.99}, {"Region", region}});
    }
    // A body that does not open is returned as it came, so a status word reaches the comparison in
    // readable form.
    std::string Deciphered(const devserver::HttpAnswer& answer) {
        return devserver::Envelope::Open(answer.body).value_or(answer.body);
    }
    // Reads the store at every call, so a test sees what was saved and not what an answer claimed.
    // The account must exist, as the result of Find is dereferenced.
    devserver::Account Account() { return *backend->Store().Find(player.id); }
    void SetMoney(int gold, int gems) {
        // Saving writes the whole account, so it is read just before, to keep its other fields.
        // Gold is held in magicInk and gems in cash.
        devserver::Account account = Account();
        account.magicInk = gold;
        account.cash = gems;
        backend->Store().Save(account);
    }

    Player player;
    Player other;
};

TEST_F(Shop, AGemPurchaseIsGrantedOnceForATransactionThatTheStoreIssued) {
    const int gems = Account().cash;
    EXPECT_EQ(BuyCash("DT0123456789abcdef.00000000000000000000000000000000").body, "ERR_MISMATCH_KEY");
    EXPECT_EQ(BuyCash(Issued("g0002")).body, "ERR_MISMATCH_KEY") << "issued for another product";

    const std::string transaction = Issued("g0001");
    const std::string guid = Deciphered(BuyCash(transaction));
    ASSERT_FALSE(guid.empty());
    // A report sent again, as after a client that died before the answer, is answered the same.
    EXPECT_EQ(Deciphered(BuyCash(transaction)), guid);
    // A transaction belongs to the account that first reported it; another account gets an error
    // and not the guid.
    EXPECT_EQ(BuyCash(transaction, "US", &other).body, "ERR_MISMATCH_KEY");

    EXPECT_EQ(Opened(Ask("ConfirmCash", {{"guid", guid}}))["Cash"].As<int>(), gems + 60);
    EXPECT_EQ(Ask("ConfirmCash", {{"guid", guid}}).body, "ERR_MISMATCH_KEY");
    EXPECT_EQ(Ask("ConfirmCash", {{"guid", "made-up"}}).body, "ERR_MISMATCH_KEY");
    // Even after the confirmation the same report still yields the same guid, but that guid is
    // spent. A client that repeats both steps therefore ends with 60 more gems, not 120.
    EXPECT_EQ(Deciphered(BuyCash(transaction)), guid);
    EXPECT_EQ(Ask("ConfirmCash", {{"guid", guid}}).body, "ERR_MISMATCH_KEY");
    EXPECT_EQ(Account().cash, gems + 60);
}

TEST_F(Shop, InKoreaAPurchaseWaitsInTheInboxUntilItsNoticeIsClaimed) {
    const int gems = Account().cash;
    // With the region KR the answer is a bare status word without a guid. The client learns the
    // guid from the notice, and until it is confirmed the gems are not credited.
    EXPECT_EQ(BuyCash(Issued("g0001"), "KR").body, "SUCCEED");
    const Json notices = Opened(Ask("RequestAllZirNotificationData"))["notificationList"];
    ASSERT_EQ(notices.Items().size(), 1u);
    EXPECT_EQ(notices.Items()[0]["dataType"].As<int>(), 3);
    EXPECT_EQ(notices.Items()[0]["msgData"]["rewardData"]["contents"].ToText(), "60");
    EXPECT_EQ(Account().cash, gems);

    const std::string guid = notices.Items()[0]["guid"].ToText();
    EXPECT_EQ(Opened(Ask("ConfirmCash", {{"guid", guid}}))["Cash"].As<int>(), gems + 60);
    EXPECT_TRUE(Opened(Ask("RequestAllZirNotificationData"))["notificationList"].Items().empty());
    EXPECT_EQ(Ask("ConfirmCash", {{"guid", guid}}).body, "ERR_MISMATCH_KEY");
}

TEST_F(Shop, APackageIsSoldOnceAndItsConfirmationGivesItsRewards) {
    const Json offer = Opened(Ask("RequestLimitedPackageData"));
    EXPECT_EQ(offer["ItemNo"].ToText(), "LP001");
    EXPECT_EQ(offer["Rewards"].Items().size(), 3u);
    const std::string guid = offer["guid"].ToText();
    // The offer is LP001, so an id signed for lp002 is refused, and the refusal leaves the package
    // open to the purchase below.
    EXPECT_EQ(BuyPackage(guid, Issued("lp002")).body, "ERR_MISMATCH_KEY");

    const devserver::Account before = Account();
    const std::string transaction = Issued("lp001");
    EXPECT_EQ(BuyPackage(guid, transaction).body, "SUCCEED_OPEN");
    EXPECT_EQ(BuyPackage(guid, transaction).body, "SUCCEED_OPEN");
    // The other nonce makes this a new, validly signed transaction. Repeating the first one
    // succeeds again, while a second one for the same guid is a second sale and is refused.
    EXPECT_EQ(BuyPackage(guid, Issued("lp001", "fedcba9876543210")).body, "ERR_ALREADY_BOUGHT");
    EXPECT_EQ(Account().cash, before.cash) << "nothing before the confirmation";

    const Json rewards = Opened(Ask("ConfirmLimitedPackage", {{"guid", guid}}));
    ASSERT_EQ(rewards.Items().size(), 3u);
    EXPECT_EQ(rewards.Items()[2]["type"].As<int>(), 15);
    // The contents are JSON text inside the JSON answer, so they are parsed a second time before a
    // field can be read.
    EXPECT_EQ(Json::Parse(rewards.Items()[2]["contents"].ToText())["slotTrophyItemNo"].ToText(), "BOX_002");
    EXPECT_EQ(Account().cash, before.cash + 300);
    // Gold is checked as a minimum and gems exactly, because an opened box can add gold of its own
    // to the 5000.
    EXPECT_GE(Account().magicInk, before.magicInk + 5000);
    EXPECT_EQ(Ask("ConfirmLimitedPackage", {{"guid", guid}}).body, "ERR_MISMATCH_KEY");
    EXPECT_EQ(Opened(Ask("RequestLimitedPackageData"))["ItemNo"].ToText(), "cash1001");
}

TEST_F(Shop, AnExpiredPackageIsNotSold) {
    const std::string guid = Opened(Ask("RequestLimitedPackageData"))["guid"].ToText();
    // Moves the player's clock 73 hours on, 262800 seconds, which is past the end of the offer
    // whose guid was read before.
    ASSERT_EQ(Ask("RequestSetUserAddTime", {{"AddSecond", 73 * 3600}}).body, "SUCCEED");
    EXPECT_EQ(BuyPackage(guid, Issued("lp001")).body, "ERR_EXPIRED");
    EXPECT_NE(Opened(Ask("RequestLimitedPackageData"))["guid"].ToText(), guid);
}

TEST_F(Shop, TodaysProductsAreTheSameAllDayAndEachIsBoughtOnceWithEnoughMoney) {
    const Json today = Opened(Ask("RequestTodayProductData_NEW", {{"IsTest", false}}));
    ASSERT_EQ(today.Items().size(), 4u);
    // Comparing the written text covers the order and every field of the four products, not just
    // their numbers.
    EXPECT_EQ(Opened(Ask("RequestTodayProductData_NEW", {{"IsTest", false}})).Write(), today.Write());
    EXPECT_EQ(Ask("RequestOpenTodayProductData", {{"QuestNo", "TQ1"}, {"SlotIndex", 0}}).body, "SUCCEED");
    EXPECT_EQ(Opened(Ask("RequestTodayProductData_NEW", {{"IsTest", false}})).Items()[0]["IsOpen"].As<int>(), 1);

    // The first product of the day is free.
    EXPECT_EQ(today.Items()[0]["Price"].As<int>(), 0);
    SetMoney(0, 0);
    Opened(Ask("RequestBuyTodayProduct", {{"SlotIndex", 0}}));
    EXPECT_EQ(Ask("RequestBuyTodayProduct", {{"SlotIndex", 0}}).body, "ERR_ALREADY_BOUGHT");

    const bool inGems = today.Items()[1]["MoneyType"].As<int>() == 1;
    const int price = today.Items()[1]["Price"].As<int>();
    ASSERT_GT(price, 0);
    // The draw decides the currency, so the test follows it. The right purse is one short and the
    // other holds a million: for a price of 20 gems that is 19 gems and 1000000 gold, and the
    // plentiful gold must not pay.
    SetMoney(inGems ? 1000000 : price - 1, inGems ? price - 1 : 1000000);
    EXPECT_EQ(Ask("RequestBuyTodayProduct", {{"SlotIndex", 1}}).body, inGems ? "ERR_LACK_CASH" : "ERR_LACK_GOLD");
    // Now the right purse holds exactly the price and the other nothing, which shows that the
    // exact amount is enough.
    SetMoney(inGems ? 0 : price, inGems ? price : 0);
    const Json bought = Opened(Ask("RequestBuyTodayProduct", {{"SlotIndex", 1}}));
    EXPECT_EQ(bought["updatedObject"][inGems ? "Cash" : "Gold"].As<int>(),
              inGems ? Account().cash : Account().magicInk);
    EXPECT_EQ(Ask("RequestBuyTodayProduct", {{"SlotIndex", 1}}).body, "ERR_ALREADY_BOUGHT");
    EXPECT_EQ(Ask("RequestBuyTodayProduct", {{"SlotIndex", 7}}).body, "ERR_MISMATCH_KEY");

    // The next day brings a new draw, face down.
    const DateTime renewal = DateTime::TryParse(Deciphered(Ask("RequestNextTodayUpdateTime"))).value();
    // The cast drops the fraction and the added second makes up for it: with 10.9 seconds left the
    // clock moves 11, just past the renewal.
    const int seconds = static_cast<int>((renewal - backend->Store().Now(player.id)).TotalSeconds()) + 1;
    ASSERT_EQ(Ask("RequestSetUserAddTime", {{"AddSecond", seconds}}).body, "SUCCEED");
    const Json next = Opened(Ask("RequestTodayProductData_NEW", {{"IsTest", false}}));
    EXPECT_EQ(next.Items()[0]["IsOpen"].As<int>(), 0);
    EXPECT_FALSE(next.Items()[0]["IsBought"].As<bool>());
}

TEST_F(Shop, GoldAndBoxesCostGems) {
    SetMoney(0, 19);
    EXPECT_EQ(Opened(Ask("RequestGoldProductData")).Items().size(), 3u);
    EXPECT_EQ(Ask("RequestBuyGold", {{"ItemNo", "GOLD_01"}}).body, "ERR_LACK_CASH");
    EXPECT_EQ(Ask("RequestBuyBox", {{"ItemNo", "BOX_001"}}).body, "ERR_LACK_CASH");
    // 50 gems pay for both purchases to the last one: 20 for the gold, which leaves 30, and 30 for
    // the box. The 19 above were one short of the cheaper.
    SetMoney(0, 50);
    const Json gold = Opened(Ask("RequestBuyGold", {{"ItemNo", "GOLD_01"}}));
    EXPECT_EQ(gold["Gold"].As<int>(), 1000);
    EXPECT_EQ(gold["Cash"].As<int>(), 30);
    const Json box = Opened(Ask("RequestBuyBox", {{"ItemNo", "BOX_001"}}));
    EXPECT_EQ(box["updatedObject"]["Cash"].As<int>(), 0);
    EXPECT_EQ(box["openBoxResponse"]["slotTrophyItemNo"].ToText(), "BOX_001");
    EXPECT_GE(Account().magicInk, 1060);
}

// The box panel lists what may be bought with gems; the trophies are priced as well, for the gems that open one before
// its time, but none is sold: each is won, and opened in its slot. The lobby's lists are what the shop shows.
TEST_F(Shop, OnlyTheBoxesThatTheBoxPanelListsAreSold) {
    const Json lobby = Opened(Ask("RequestMainLobbyPackedData", {{"DeckIndex", 0}}));
    // Without a trophy in the list the loop below would pass without having tried anything.
    ASSERT_GT(lobby["trophyShopList"].Items().size(), 0u);
    for (const Json& trophy : lobby["trophyShopList"].Items()) {
        const std::string itemNo = trophy["ItemNo"].ToText();
        SCOPED_TRACE(itemNo);
        // The balances are set anew for each item, so one purchase cannot influence the check of
        // the next.
        SetMoney(0, 1000);
        EXPECT_EQ(Ask("RequestBuyBox", {{"ItemNo", itemNo}}).body, "ERR_MISMATCH_KEY");
        EXPECT_EQ(Account().cash, 1000);
        EXPECT_EQ(Account().magicInk, 0);
    }
    for (const Json& box : lobby["boxShopList"].Items()) {
        const std::string itemNo = box["ItemNo"].ToText();
        SCOPED_TRACE(itemNo);
        SetMoney(0, 1000);
        const Json bought = Opened(Ask("RequestBuyBox", {{"ItemNo", itemNo}}));
        EXPECT_EQ(bought["updatedObject"]["Cash"].As<int>(), 1000 - box["Price"].As<int>());
    }
}

// The store here grants what a changed client reports, so gems, and the gold and cards that they buy, have no end: a
// balance that comes near the most that it holds stands for a long run of such purchases.
TEST_F(Shop, NoPurchaseTakesABalancePastTheMostThatItHolds) {
    constexpr int kMost = std::numeric_limits<int>::max();
    const std::string guid = Deciphered(BuyCash(Issued("g0001")));
    // This leaves room for 59 gems, one fewer than the 60 of the purchase, so the confirmation
    // must fail without crediting a part.
    SetMoney(0, kMost - 59);
    EXPECT_EQ(Ask("ConfirmCash", {{"guid", guid}}).body, "ERR_DB");
    EXPECT_EQ(Account().cash, kMost - 59);
    // Nothing is lost: once there is room the same purchase is given.
    SetMoney(0, kMost - 60);
    EXPECT_EQ(Opened(Ask("ConfirmCash", {{"guid", guid}}))["Cash"].As<int>(), kMost);

    // Here the gems suffice but the gold has room for 999 of 1000. The refusal must leave both
    // balances alone, or the player would pay for nothing.
    SetMoney(kMost - 999, 1000);
    EXPECT_EQ(Ask("RequestBuyGold", {{"ItemNo", "GOLD_01"}}).body, "ERR_DB");
    EXPECT_EQ(Account().cash, 1000);
    EXPECT_EQ(Account().magicInk, kMost - 999);

    // A box's pieces go to one card; that card holds as many as it can already.
    SetMoney(0, 1000);
    // Written straight into the database file that the backend uses. All the player's cards are
    // filled, so the box overflows whichever of them it picks, and its price and its gold must
    // then be left out as well.
    devserver::Database(Choices().database)
        .Run("UPDATE cards SET pieces = ? WHERE account_id = ?", {int64_t{kMost}, player.id});
    EXPECT_EQ(Ask("RequestBuyBox", {{"ItemNo", "BOX_001"}}).body, "ERR_DB");
    EXPECT_EQ(Account().cash, 1000);
    EXPECT_EQ(Account().magicInk, 0);
}

}  // namespace
}  // namespace duelgate::test
