// What the lobby asks for as it starts.
#include "devserver/Backend.h"
#include "devserver/Commands.h"
#include "devserver/LobbyRecords.h"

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

const Commands kCommands = {
    {"RequestMyTimeQuest", Access::Self, MyTimeQuest},
};

}  // namespace
}  // namespace duelgate::devserver
