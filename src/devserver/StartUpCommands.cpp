// What the lobby asks for as it starts, as far as this backend keeps it. Friends and chat are in FriendCommands.cpp,
// the inbox in ZirNotices.cpp, the shop's lists in ShopCommands.cpp.
#include "devserver/Backend.h"
#include "devserver/Commands.h"
#include "devserver/LobbyRecords.h"
#include "devserver/Trophies.h"
#include "platform/log/Log.h"
#include "platform/storage/DataNode.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"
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

// The tutorial's rewards, by `ETutorialRewardType`.
constexpr int kFirstLobbyStepReward = 0;
constexpr int kSecondLobbyStepReward = 1;
constexpr int kBasicTutorialEndReward = 2;

std::string_view RewardName(int rewardType) {
    switch (rewardType) {
        case kFirstLobbyStepReward: return "TUTORIAL_1";
        case kSecondLobbyStepReward: return "TUTORIAL_2";
        case kBasicTutorialEndReward: return "TUTORIAL_FINISH";
        default: throw NoRecord("no tutorial reward of that type");
    }
}

int IntOf(const SourceRow& row, std::string_view column) {
    const std::string* value = row.Find(column);
    return value && !value->empty() ? std::stoi(*value) : 0;
}

std::string TextOf(const SourceRow& row, std::string_view column) {
    const std::string* value = row.Find(column);
    return value ? *value : std::string();
}

/// "C0025*2 C0020*2": the cards and their counts.
std::vector<Loot::Cards> CardsOf(const Rules& rules, const std::string& list) {
    std::vector<Loot::Cards> cards;
    for (const std::string& entry : Text::Split(list, ' ')) {
        if (entry.empty()) continue;
        const size_t star = entry.find('*');
        const std::string cardNo = entry.substr(0, star);
        const CardRule* card = rules.FindCard(cardNo);
        if (!card || star == std::string::npos) {
            DataNode().Fail(Format("tutorialRewards: {0} is no card and count that a player can own", entry));
        }
        cards.push_back({cardNo, card->cardClass, std::stoi(entry.substr(star + 1))});
    }
    return cards;
}

/// The trophy of a lobby step, into the empty slot.
Reply GiveTutorialTrophy(CommandCall& call, Account& account, int rewardType, const SourceRow& row) {
    Trophies& trophies = call.backend.TrophyStore();
    if (trophies.Slot(account.id)) return Reply::Word("ERR_ALREADY_TROPHY_INSERTED");
    if (!trophies.TakeTutorialReward(account.id, rewardType)) return Reply::Word("ERR_ALREADY_CONFIRMED");
    const DateTime now = call.backend.Store().Now(account.id);
    const std::string itemNo = TextOf(row, "Trophy");
    const TrophyRule* rule = call.backend.GameRules().FindTrophy(itemNo);
    if (!rule) throw NoRecord("a tutorial trophy that the tables do not have");
    trophies.Award(account.id, itemNo, "", now);
    const std::optional<SlotTrophy> slot = trophies.Slot(account.id);
    return Reply::Document({{"rewardType", rewardType},
                            {"contents",
                             {{"slotTrophyItemNo", slot->itemNo},
                              {"slotTrophyGUID", slot->guid},
                              {"slotTrophyType", static_cast<int>(slot->type)},
                              {"slotTrophyStatus", static_cast<int>(Trophies::StatusOf(*slot, *rule, now))},
                              {"slotTrophyWaitStartTime", ""}}}});
}

/// The gems and cards of the end of the basic tutorial.
Reply GiveTutorialEnd(CommandCall& call, Account& account, int rewardType, const SourceRow& row) {
    if (!call.backend.TrophyStore().TakeTutorialReward(account.id, rewardType)) {
        return Reply::Word("ERR_ALREADY_CONFIRMED");
    }
    Loot loot;
    loot.cards = CardsOf(call.backend.GameRules(), TextOf(row, "Cards"));
    const int cash = IntOf(row, "Cash");
    AddWithin(account.cash, cash);
    call.backend.TrophyStore().Grant(account, loot);
    Log::Info("Backend : {0} took the tutorial's end reward", account.id);
    return Reply::Document({{"rewardType", rewardType},
                            {"contents",
                             {{"cardList", LootRecord(loot)["cardList"]},
                              {"getCash", cash},
                              {"updatedObject", UpdatedObjectRecord(call.backend, account)}}}});
}

/// Each reward is given once; a second claim is answered as taken, which moves the player's tutorial on.
Reply ConfirmTutorialReward(CommandCall& call) {
    Account account = call.Subject();
    const int rewardType = call.Int("rewardType");
    const SourceRow* row =
        call.backend.GameRules().Table("tutorialRewards").rows.Find(std::string(RewardName(rewardType)));
    if (!row) throw NoRecord("a tutorial reward that the tables do not have");
    if (rewardType == kBasicTutorialEndReward) return GiveTutorialEnd(call, account, rewardType, *row);
    return GiveTutorialTrophy(call, account, rewardType, *row);
}

const Commands kCommands = {
    {"RequestMyTimeQuest", Access::Self, MyTimeQuest},
    {"RequestMyAttendList", Access::Self, MyAttendList},
    {"ConfirmTutorialReward", Access::Self, ConfirmTutorialReward},
};

}  // namespace
}  // namespace duelgate::devserver
