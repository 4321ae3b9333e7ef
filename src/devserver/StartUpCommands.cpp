// What the lobby asks for as it starts, as far as this backend keeps it. Friends and chat are in FriendCommands.cpp,
// the inbox in ZirNotices.cpp, the shop's lists in ShopCommands.cpp.
#include "devserver/Backend.h"
#include "devserver/Commands.h"
#include "devserver/LobbyRecords.h"
#include "devserver/Trophies.h"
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

int IntOf(const SourceRow& row, std::string_view column) {
    const std::string* value = row.Find(column);
    return value && !value->empty() ? std::stoi(*value) : 0;
}

std::string TextOf(const SourceRow& row, std::string_view column) {
    const std::string* value = row.Find(column);
    return value ? *value : "";
}

/// The tutorial's two rewards, each given once: the trophy that its first lobby step opens goes into the slot, and its
/// end gives gems and cards. A second claim is answered as taken, which moves the tutorial on all the same.
Reply ConfirmTutorialReward(CommandCall& call) {
    Account account = call.Subject();
    const int type = call.Int("rewardType");
    constexpr int kFirst = 0, kFinish = 2;
    if (type != kFirst && type != kFinish) throw MissingKey("\"rewardType\" is no reward of the tutorial");
    const SourceRow* row =
        call.backend.GameRules().Table("tutorialRewards").rows.Find(type == kFirst ? "TUTORIAL_1" : "TUTORIAL_FINISH");
    if (!row) throw NoRecord("a reward of the tutorial that the tables do not have");
    Trophies& trophies = call.backend.TrophyStore();
    if (!trophies.TakeTutorialReward(account.id, type)) return Reply::Word("ERR_ALREADY_CONFIRMED");
    const DateTime now = call.backend.Store().Now(account.id);

    if (type == kFirst) {
        trophies.Award(account.id, TextOf(*row, "Trophy"), "", now);
        const auto slot = trophies.Slot(account.id);
        if (!slot) throw NoRecord("the tutorial's trophy in the slot");
        Json contents = Json::Object();
        contents.Set("slotTrophyItemNo", slot->itemNo);
        contents.Set("slotTrophyGUID", slot->guid);
        contents.Set("slotTrophyType", static_cast<int>(slot->type));
        const TrophyRule* rule = call.backend.GameRules().FindTrophy(slot->itemNo);
        contents.Set("slotTrophyStatus",
                     static_cast<int>(rule ? Trophies::StatusOf(*slot, *rule, now) : SlotStatus::NotChosen));
        contents.Set("slotTrophyWaitStartTime", slot->waitStart ? Json(*slot->waitStart) : Json(""));
        return Reply::Document({{"rewardType", type}, {"contents", std::move(contents)}});
    }

    account.cash += IntOf(*row, "Cash");
    Loot loot;
    if (const std::string cardNo = TextOf(*row, "CardNo"); !cardNo.empty()) {
        const CardRule* card = call.backend.GameRules().FindCard(cardNo);
        if (!card) throw NoRecord("a card of the tutorial's reward that the tables do not have");
        loot.cards.push_back({cardNo, card->cardClass, IntOf(*row, "CardCount")});
    }
    trophies.Grant(account, loot);
    return Reply::Document({{"rewardType", type},
                            {"contents",
                             {{"cardList", LootRecord(loot)["cardList"]},
                              {"updatedObject", UpdatedObjectRecord(call.backend, account)}}}});
}

const Commands kCommands = {
    {"RequestMyTimeQuest", Access::Self, MyTimeQuest},
    {"RequestMyAttendList", Access::Self, MyAttendList},
    {"ConfirmTutorialReward", Access::Self, ConfirmTutorialReward},
};

}  // namespace
}  // namespace duelgate::devserver
