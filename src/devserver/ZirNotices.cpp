// Zir's inbox: the notices that the backend addresses to a player, their pages, deletion and claims. A developer sends
// notices of any kind, which the player is told of at once.
#include "devserver/ZirNotices.h"

#include "devserver/Backend.h"
#include "devserver/Commands.h"
#include "devserver/Envelope.h"
#include "platform/crypto/SecureRandom.h"
#include "platform/log/Log.h"
#include "platform/text/Format.h"

namespace duelgate::devserver {
namespace {

// The kinds of notice.
constexpr int kMessage = 0;
constexpr int kPictureMessage = 1;
constexpr int kGift = 2;
// Named in the header rather than here, so that code outside this file can use the same number.
constexpr int kShopCash = kShopCashNotice;
constexpr int kCoupon = 5;

// The reward types that the local backend grants.
constexpr int kGold = 0;
constexpr int kGems = 1;

// The most notices that one MonthlyNotices reply holds.
constexpr int kPageSize = 20;

void CreateTable(Database& database) {
    database.Script(R"(
        CREATE TABLE IF NOT EXISTS zir_notices (guid TEXT PRIMARY KEY, account_id TEXT NOT NULL, kind INTEGER NOT NULL,
                                                title TEXT NOT NULL, body TEXT NOT NULL, img TEXT NOT NULL,
                                                reward_type INTEGER NOT NULL, reward_contents TEXT NOT NULL,
                                                sent TEXT NOT NULL, expires TEXT NOT NULL);
        CREATE INDEX IF NOT EXISTS zir_notices_by_account ON zir_notices (account_id, sent);
    )");
}

// The way to the table for the handlers here: it creates the table if need be, so no query can run
// before it exists.
Database& Store(CommandCall& call) {
    Database& database = call.backend.Data();
    CreateTable(database);
    return database;
}

// Record reads these by position, so a change of order or a new column in the middle must be made
// there too.
constexpr const char* kColumns = "guid, kind, title, body, img, reward_type, reward_contents, sent, expires";

Json Record(const SqlRow& row) {
    Json message{{"title", row.Text(2)}, {"body", row.Text(3)}, {"img", row.Text(4)}};
    // A reward type below 0 marks a notice without a reward, which SendNotice stores as -1. The
    // key is then left out altogether, since 0 is a real type, gold.
    if (row.Int(5) >= 0) message.Set("rewardData", Json{{"type", row.Int(5)}, {"contents", row.Text(6)}});
    return {{"guid", row.Text(0)},           {"dataType", row.Int(1)},  {"approveStatus", 0},
            {"msgData", std::move(message)}, {"sendDate", row.Text(7)}, {"ExpiredDate", row.Text(8)},
            {"IsConfirmed", false},          {"IsApprove", false}};
}

Json List(const std::vector<SqlRow>& rows) {
    Json list = Json::Array();
    for (const SqlRow& row : rows) list.Add(Record(row));
    return list;
}

/// The list, and after it what the store sold in Korea that waits in the inbox, since the given time.
Json WithStorePurchases(CommandCall& call, const Account& account, Json list, std::optional<DateTime> since) {
    // These come from the shop's store and not from zir_notices. They are added at the end, so the
    // combined list is not sorted by date across the two sources.
    const Json kept = call.backend.ShopStore().InboxNotices(account.id);
    for (const Json& notice : kept.Items()) {
        // Strictly later, like the query in StackedNotices; without a date they are all added.
        if (!since || *since < notice["sendDate"].As<DateTime>()) list.Add(notice);
    }
    return list;
}

Reply AllNotices(CommandCall& call) {
    const Account account = call.Subject();
    // The expiry is not tested when listing, only sent along; TakeNotice tests it when a reward is
    // claimed.
    const auto rows = Store(call).Query(
        Format("SELECT {0} FROM zir_notices WHERE account_id = ? ORDER BY sent", kColumns), {account.id});
    return Reply::Document(
        {{"notificationList", WithStorePurchases(call, account, List(rows), {})}, {"approveItemList", Json::Array()}});
}

/// The notices after the named one; all with no name.
Reply StackedNotices(CommandCall& call) {
    const Account account = call.Subject();
    const std::string after = call.Text("lastRecordDate");
    // The dates are compared as text, so the stored form has to sort in order of time, and the
    // client's date has to be in that same form.
    const auto rows = Store(call).Query(
        Format("SELECT {0} FROM zir_notices WHERE account_id = ? AND sent > ? AND guid <> ? ORDER BY sent", kColumns),
        {account.id, after, call.Text("guid")});
    // The same date is parsed here because the shop's notices are compared as dates. If it does
    // not parse, none of them is held back.
    return Reply::Document({{"messageList", WithStorePurchases(call, account, List(rows), DateTime::TryParse(after))},
                            {"notConfirmedGUIDList", Json::Array()},
                            {"approveItemList", Json::Array()}});
}

/// A page of the notices before the named one, oldest first.
Reply MonthlyNotices(CommandCall& call) {
    const Account account = call.Subject();
    // Descending order makes the limit keep the notices nearest to the given date, and the
    // reversal puts them back in order. Of 50 older notices it reads 50 down to 31 and replies
    // with 31 up to 50; ascending order would give 1 to 20 instead.
    auto rows = Store(call).Query(
        Format("SELECT {0} FROM zir_notices WHERE account_id = ? AND sent < ? ORDER BY sent DESC LIMIT ?", kColumns),
        {account.id, call.Text("lastRecordDate"), int64_t{kPageSize}});
    std::ranges::reverse(rows);
    return Reply::Document({{"notificationList", List(rows)}, {"approveItemList", Json::Array()}});
}

Reply DeleteNotice(CommandCall& call) {
    const Account account = call.Subject();
    // Only plain and picture messages can be deleted. A gift or coupon matches no row and gets the
    // same error as an unknown GUID, so a reward cannot be thrown away unclaimed.
    const int removed = Store(call).Run("DELETE FROM zir_notices WHERE guid = ? AND account_id = ? AND kind IN (?, ?)",
                                        {call.Text("guid"), account.id, int64_t{kMessage}, int64_t{kPictureMessage}});
    return Reply::Word(removed > 0 ? "SUCCEED" : "ERR_MISMATCH_KEY");
}

Reply ConfirmReward(CommandCall& call) {
    const Account account = call.Subject();
    // Taken before it is granted: the row is gone by then, so a repeated claim finds nothing and
    // grants nothing.
    const auto reward = TakeNotice(call, account, {kGift});
    if (!reward) return Reply::Word("ERR_MISMATCH_KEY");
    // The grant works on its own copy of the account, so the new balances are in the returned one;
    // the local account still has the old ones.
    const Account after = GrantNoticeReward(call, account, reward->first, reward->second);
    Json element{{"rewardData", Json{{"type", reward->first}, {"contents", reward->second}}},
                 {"updatedObject", Json{{"Gold", after.magicInk}, {"Cash", after.cash}}}};
    return Reply::Document(Json::Array({std::move(element)}));
}

/// Coupons, bought gems and packages answer their reward records.
Reply ConfirmGoods(CommandCall& call, std::initializer_list<int> kinds) {
    const Account account = call.Subject();
    const auto reward = TakeNotice(call, account, kinds);
    if (!reward) return Reply::Word("ERR_MISMATCH_KEY");
    GrantNoticeReward(call, account, reward->first, reward->second);
    return Reply::Document(Json::Array({Json{{"type", reward->first}, {"contents", reward->second}}}));
}

Reply ConfirmCoupon(CommandCall& call) {
    return ConfirmGoods(call, {kCoupon});
}

Reply ZirBuffReward(CommandCall& call) {
    call.Subject();
    return Reply::Word("ERR_NO_DATA");
}

Reply GiftRemainCount(CommandCall& call) {
    call.Subject();
    return Reply::Value("0");
}

/// A notice to the player, who is told of it on the channel. An expiry in seconds from now; none gives the kind's own.
Reply SendNotice(CommandCall& call) {
    const Account account = call.Subject();
    const int kind = call.Int("dataType");
    if (kind < kMessage || kind > kCoupon) return Reply::Word("ERR_INVALID_FIELD");
    const DateTime now = call.backend.Store().Now(account.id);
    const Json& seconds = call.request["expiresInSeconds"];
    // Zero or a negative number gives a notice that has already run out, which is listed but
    // cannot be claimed. Empty text stands for no number given and selects the default below.
    const std::string expires = seconds.IsNumber() ? now.AddSeconds(seconds.As<double>()).ToText() : std::string();
    const Json& reward = call.request["rewardType"];
    const std::string guid = NewGuid();
    // A reward type that is missing or no integer becomes -1, which Record reads as no reward and
    // GrantNoticeReward adds nothing for. By default a shop cash notice lasts 0.002 days, about
    // 173 seconds, and the other kinds 15 days.
    Store(call).Run(
        "INSERT INTO zir_notices (guid, account_id, kind, title, body, img, reward_type, reward_contents, "
        "sent, expires) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {guid, account.id, int64_t{kind}, call.request.GetOr("title", ""), call.request.GetOr("body", ""),
         call.request.GetOr("img", ""), int64_t{reward.IsInteger() ? reward.As<int>() : -1},
         call.request.GetOr("rewardContents", ""), now.ToText(),
         expires.empty() ? now.AddDays(kind == kShopCash ? 0.002 : 15).ToText() : expires});
    // Sent after the insert, so that a client which asks for its notices in answer finds this one.
    // A player who is not connected gets no push, and the notice waits in the table.
    if (const auto channel = call.backend.ConnectionOf(account.id))
        call.backend.Emit(*channel, "Push_Notify", std::nullopt);
    return Reply::Value(guid);
}

const Commands kCommands = {
    {"RequestAllZirNotificationData", Access::Self, AllNotices},
    {"RequestStackedZirNotificationData", Access::Self, StackedNotices},
    {"RequestMonthlyZirNotificationData", Access::Self, MonthlyNotices},
    {"RequestDeleteZirNotificationData", Access::Self, DeleteNotice},
    {"RequestZirGiftRemainCount", Access::Self, GiftRemainCount},
    {"ConfirmZirNotificationReward", Access::Self, ConfirmReward},
    {"ConfirmCoupon", Access::Self, ConfirmCoupon},
    {"RequestZirBuffReward", Access::Self, ZirBuffReward},
    {"Dev/SendZirNotice", Access::Developer, SendNotice},
};

}  // namespace

// Claims a notice by deleting it, and returns its reward type and contents. The delete comes after
// every check, so a refused claim leaves the notice in place. The caller has to pass the result on
// to the grant, as nothing else keeps it.
std::optional<std::pair<int, std::string>> TakeNotice(CommandCall& call, const Account& account,
                                                      std::initializer_list<int> kinds) {
    Database& database = Store(call);
    const auto row = database.QueryOne(
        "SELECT kind, reward_type, reward_contents, expires FROM zir_notices WHERE guid = ? AND account_id = ?",
        {call.Text("guid"), account.id});
    // Another account's notice looks the same as a missing one, and so does one of a kind that the
    // caller did not name.
    if (!row || std::ranges::find(kinds, static_cast<int>(row->Int(0))) == kinds.end()) return std::nullopt;
    const auto expires = DateTime::TryParse(row->Text(3));
    // An expiry that cannot be read counts as run out, and so does one that falls exactly on the
    // present moment.
    if (!expires || *expires <= call.backend.Store().Now(account.id)) return std::nullopt;
    // The GUID alone is enough here: it is the table's key, and the query above has matched the
    // account.
    database.Run("DELETE FROM zir_notices WHERE guid = ?", {call.Text("guid")});
    return std::pair{static_cast<int>(row->Int(1)), row->Text(2)};
}

Account GrantNoticeReward(CommandCall& call, Account account, int type, const std::string& contents) {
    // The contents are a number in text for gold and gems: "250" gives 250, and text that does not
    // begin with a number gives 0.
    const int amount = std::atoi(contents.c_str());
    // Gold is kept in magicInk, the field that ConfirmReward answers as Gold. Types other than
    // gold and gems change no balance here; the callers in this file still send their type and
    // contents back to the client.
    if (type == kGold) AddWithin(account.magicInk, amount);
    if (type == kGems) AddWithin(account.cash, amount);
    call.backend.Store().Save(account);
    return account;
}

}  // namespace duelgate::devserver
