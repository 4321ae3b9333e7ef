// What the lobby asks for as it starts, as far as this backend keeps it: friends, chat, the inbox and the shop's lists
// are empty until their own commands fill them.
#include "devserver/Backend.h"
#include "devserver/Commands.h"
#include "platform/time/Clock.h"

namespace duelgate::devserver {
namespace {

/// The timed quest runs in whole intervals from midnight, so its next reward always lies ahead.
DateTime TimeQuestStart(const Rules& rules, DateTime now) {
    const int intervalMinutes = rules.TimeQuest(now)["Interval"].As<int>();
    const double sinceMidnight = (now - now.Date()).TotalMinutes();
    return now.Date().AddMinutes(static_cast<int64_t>(sinceMidnight / intervalMinutes) * intervalMinutes);
}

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

Reply MyTimeQuest(CommandCall& call) {
    call.Subject();
    const Rules& rules = call.backend.GameRules();
    // A box is claimed only once its time is up, which the start of the quest's interval never is.
    if (call.Bool("IsConfirm")) return Reply::Word("ERR_NO_SUCCEED");
    return Reply::Document({{"TimeQuestInfo", rules.TimeQuest(TimeQuestStart(rules, Clock::UtcNow()))}});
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
