// What the lobby asks for as it starts, as far as this backend keeps it: friends, chat, the inbox and the shop's lists
// are empty until their own commands fill them.
#include "devserver/Backend.h"
#include "devserver/Commands.h"
#include "devserver/LobbyRecords.h"
#include "platform/time/Clock.h"

namespace duelgate::devserver {
namespace {

Reply AcceptFriendInviteCode(CommandCall& call) {
    call.Subject();
    call.Text("InviteCode");
    // No invitation code is ever issued here, so none matches.
    return Reply::Word("ERR_MISMATCH_KEY");
}

Reply FriendsList(CommandCall& call) {
    call.Subject();
    return Reply::Document({{"friendList", Json::Array()}, {"requestedList", Json::Array()}});
}

Reply MyFriendChatData(CommandCall& call) {
    call.Subject();
    return Reply::Document(Json::Array());
}

/// The timed box; with "IsConfirm" its box is opened once the cycle is over, and a new cycle begins.
Reply MyTimeQuest(CommandCall& call) {
    Account account = call.Subject();
    TimeBoxes& boxes = call.backend.TimeBoxStore();
    const DateTime now = call.backend.Store().Now(account.id);
    if (!call.Bool("IsConfirm")) return Reply::Document({{"TimeQuestInfo", boxes.Record(account.id, now)}});

    const auto box = boxes.Open(account.id, now);
    if (!box) return Reply::Word("ERR_NO_SUCCEED");
    Random random;
    const Loot loot = RollLoot(*box, call.backend.GameRules(), call.backend.Store().Inventory(account.id), random);
    call.backend.TrophyStore().Grant(account, loot);
    Json reward = LootRecord(loot);
    // The box's number picks its picture.
    reward.Set("slotTrophyItemNo", box->itemNo);
    return Reply::Document({{"TimeQuestInfo", boxes.Record(account.id, now)},
                            {"Reward", std::move(reward)},
                            {"updatedObject", UpdatedObjectRecord(call.backend, account)},
                            {"ConfirmCount", boxes.OpenedCount(account.id)}});
}

/// Asking for the calendar is what counts the day as attended.
Reply MyAttendList(CommandCall& call) {
    const Account account = call.Subject();
    return Reply::Document(call.backend.AttendanceStore().Calendar(account.id, call.backend.Store().Now(account.id)));
}

Reply ZirNotifications(CommandCall& call) {
    call.Subject();
    return Reply::Document({{"messageList", Json::Array()}, {"approveItemList", Json::Array()}});
}

Reply CashProductData(CommandCall&) {
    return Reply::Document(Json::Array());
}

Reply LimitedPackageData(CommandCall& call) {
    call.Subject();
    return Reply::Word("ERR_NO_PACKAGE");
}

Reply NextTodayUpdateTime(CommandCall& call) {
    call.Subject();
    const DateTime now = Clock::UtcNow();
    return Reply::Value(now.Date().AddDays(1).ToText(DateTime::kIsoFormat));
}

Reply ConfirmTutorialReward(CommandCall& call) {
    call.Subject();
    call.Int("rewardType");
    // PENDING: the trophy of the first lobby steps into the slot, and the cards and gems of the tutorial's end, with
    // the slot trophy store; until then every claim is answered as taken, which moves the tutorial on.
    return Reply::Word("ERR_ALREADY_CONFIRMED");
}

const Commands kCommands = {
    {"RequestAcceptFriendInviteCode", Access::Self, AcceptFriendInviteCode},
    {"RequestFriendsList", Access::Self, FriendsList},
    {"RequestMyFriendChatData", Access::Self, MyFriendChatData},
    {"RequestMyTimeQuest", Access::Self, MyTimeQuest},
    {"RequestMyAttendList", Access::Self, MyAttendList},
    {"RequestAllZirNotificationData", Access::Self, ZirNotifications},
    {"RequestStackedZirNotificationData", Access::Self, ZirNotifications},
    {"RequestCashProductData", Access::AnyPlayer, CashProductData},
    {"RequestLimitedPackageData", Access::Self, LimitedPackageData},
    {"RequestNextTodayUpdateTime", Access::Self, NextTodayUpdateTime},
    {"ConfirmTutorialReward", Access::Self, ConfirmTutorialReward},
};

}  // namespace
}  // namespace duelgate::devserver
