// What the lobby asks for as it starts, as far as this backend keeps it. Friends and chat are in FriendCommands.cpp,
// the inbox in ZirNotices.cpp, the shop's lists in ShopCommands.cpp.
#include "devserver/Backend.h"
#include "devserver/Commands.h"
#include "devserver/LobbyRecords.h"
#include "platform/time/Clock.h"

namespace duelgate::devserver {
namespace {

/// The timed box; with "IsConfirm" its box is opened once the cycle is over, and a new cycle begins.
Reply MyTimeQuest(CommandCall& call) {
    Account account = call.Subject();
    TimeBoxes& boxes = call.backend.TimeBoxStore();
    const DateTime now = call.backend.Store().Now(account.id);
    if (!call.Bool("IsConfirm")) return Reply::Document({{"TimeQuestInfo", boxes.Record(account.id, now)}});

    const auto box = boxes.Open(account.id, now);
    if (!box) return Reply::Word("ERR_NO_SUCCEED");
    Random random;
    const Loot loot = RollLoot(*box, call.backend.GameRules(), call.backend.Store().Inventory(account.id),
                               call.backend.Store().OwnedEmoticons(account.id), random);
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

Reply ConfirmTutorialReward(CommandCall& call) {
    call.Subject();
    call.Int("rewardType");
    // PENDING: the trophy of the first lobby steps into the slot, and the cards and gems of the tutorial's end, with
    // the slot trophy store; until then every claim is answered as taken, which moves the tutorial on.
    return Reply::Word("ERR_ALREADY_CONFIRMED");
}

const Commands kCommands = {
    {"RequestMyTimeQuest", Access::Self, MyTimeQuest},
    {"RequestMyAttendList", Access::Self, MyAttendList},
    {"ConfirmTutorialReward", Access::Self, ConfirmTutorialReward},
};

}  // namespace
}  // namespace duelgate::devserver
