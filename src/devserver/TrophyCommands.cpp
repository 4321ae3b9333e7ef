// The trophies: the slot and the offer beside it, the cool time, the openings and their loot.
#include "devserver/Backend.h"
#include "devserver/Commands.h"
#include "devserver/LobbyRecords.h"
#include "devserver/Trophies.h"
#include "platform/log/Log.h"

namespace duelgate::devserver {
namespace {

struct Trophy {
    const TrophyRule& rule;
    const BoxRule& box;
};

Trophy RulesOf(const Rules& rules, std::string_view itemNo) {
    const TrophyRule* rule = rules.FindTrophy(itemNo);
    const BoxRule* box = rules.FindBox(itemNo);
    if (!rule || !box) throw NoRecord("a trophy that the tables do not have");
    return {*rule, *box};
}

Json DateOrEmpty(const std::optional<DateTime>& date) {
    return date ? Json(*date) : Json("");
}

/// The slot's keys, by the backend's clock; an empty slot has empty ones.
Json SlotKeys(Backend& backend, const std::optional<SlotTrophy>& slot, DateTime now) {
    if (!slot) {
        return {{"slotTrophyItemNo", ""}, {"slotTrophyGUID", ""},    {"slotTrophyType", 0},
                {"slotTrophyStatus", 0},  {"slotTrophyQuestNo", ""}, {"slotTrophyWaitStartTime", ""}};
    }
    const Trophy trophy = RulesOf(backend.GameRules(), slot->itemNo);
    return {{"slotTrophyItemNo", slot->itemNo},
            {"slotTrophyGUID", slot->guid},
            {"slotTrophyType", static_cast<int>(slot->type)},
            {"slotTrophyStatus", static_cast<int>(Trophies::StatusOf(*slot, trophy.rule, now))},
            {"slotTrophyQuestNo", slot->questNo},
            {"slotTrophyWaitStartTime", DateOrEmpty(slot->waitStart)}};
}

Reply UserTrophyData(CommandCall& call) {
    const Account account = call.Subject();
    Trophies& trophies = call.backend.TrophyStore();
    const DateTime now = call.backend.Store().Now(account.id);
    Json reply = SlotKeys(call.backend, trophies.Slot(account.id), now);
    const auto offer = trophies.New(account.id, now);
    reply.Set("newTrophyItemNo", offer ? offer->itemNo : "");
    reply.Set("newTrophyGUID", offer ? offer->guid : "");
    reply.Set("newTrophyType", offer ? static_cast<int>(offer->kind) : 0);
    reply.Set("newTrophyQuestNo", offer ? offer->questNo : "");
    reply.Set("newTrophyExpireTime", offer ? Json(offer->expires) : Json(""));
    return Reply::Document(reply);
}

Reply StartTrophyCoolTime(CommandCall& call) {
    const Account account = call.Subject();
    Trophies& trophies = call.backend.TrophyStore();
    const DateTime now = call.backend.Store().Now(account.id);
    const auto slot = trophies.Slot(account.id);
    if (!slot || slot->guid != call.Text("guid")) return Reply::Word("ERR_MISMATCH_KEY");
    if (slot->type == SlotType::OpenOnly) return Reply::Word("ERR_OPEN_ONLY");
    if (slot->waitStart) return Reply::Word("ERR_ALREADY_SET");
    trophies.StartCoolTime(account.id, now);
    return Reply::Document(SlotKeys(call.backend, trophies.Slot(account.id), now));
}

/// What an opening is about to take: the trophy whose loot it gives, and its price.
struct Opening {
    std::string lootOf;
    int price = 0;
};

std::variant<Opening, std::string_view> PlanOpening(CommandCall& call, const Account& account, OpenKind kind,
                                                    DateTime now) {
    Trophies& trophies = call.backend.TrophyStore();
    const std::string guid = call.Text("guid");
    if (kind == OpenKind::NewTrophy) {
        const auto offer = trophies.New(account.id, now);
        if (!offer) return "ERR_EXPIRED";
        if (offer->guid != guid) return "ERR_MISMATCH_KEY";
        const Trophy trophy = RulesOf(call.backend.GameRules(), offer->itemNo);
        const bool isFree = offer->kind == NewTrophyKind::OpensAtOnce || trophy.rule.freeWhenNew;
        return Opening{offer->itemNo, isFree ? 0 : trophy.box.price};
    }
    const auto slot = trophies.Slot(account.id);
    if (!slot || slot->guid != guid) return "ERR_MISMATCH_KEY";
    const Trophy trophy = RulesOf(call.backend.GameRules(), slot->itemNo);
    const SlotStatus status = Trophies::StatusOf(*slot, trophy.rule, now);
    if (kind == OpenKind::SlotAfterCoolTime && status != SlotStatus::CoolTimeDone) return "ERR_REMAIN_COOLTIME";
    // Opened without waiting, a trophy that may be waited for holds only what the quickest one does.
    const bool skipsWait = status == SlotStatus::NotChosen && slot->type == SlotType::OpenOrCoolTime;
    return Opening{skipsWait ? std::string(Trophies::kAtOnceLoot) : slot->itemNo,
                   Trophies::PriceOf(*slot, trophy.rule, trophy.box, now)};
}

// The tutorial's progress values during which its trophy guides open a trophy for nothing: the guide of the trophy
// on offer runs before the chance trophy's step is done, the slot trophy's before the normal trophy's step is.
constexpr int kBasicTutorialDone = 100;
constexpr int kNormalTrophyStepDone = 101;
constexpr int kChanceTrophyStepDone = 110;

/// Whether the account stands in the guide of that free opening, whatever its client says.
bool IsInTrophyGuide(const Account& account, OpenKind tutorialKind) {
    const int done = tutorialKind == OpenKind::NewTrophy ? kNormalTrophyStepDone : kChanceTrophyStepDone;
    return account.tutorialFlag == kBasicTutorialDone || account.tutorialFlag == done;
}

Reply OpenTrophy(CommandCall& call) {
    Account account = call.Subject();
    Trophies& trophies = call.backend.TrophyStore();
    const Rules& rules = call.backend.GameRules();
    const DateTime now = call.backend.Store().Now(account.id);
    const int type = call.Int("type");
    if (type < static_cast<int>(OpenKind::NewTrophy) || type > static_cast<int>(OpenKind::SlotAfterCoolTime)) {
        throw MissingKey("\"type\" is no kind of opening");
    }
    const auto kind = static_cast<OpenKind>(type);

    const auto plan = PlanOpening(call, account, kind, now);
    if (const auto* word = std::get_if<std::string_view>(&plan)) return Reply::Word(*word);
    Opening opening = std::get<Opening>(plan);
    // Each of the tutorial's free openings, of the offer and of the slot, is given once, and only in its guide.
    const OpenKind tutorialKind = kind == OpenKind::NewTrophy ? OpenKind::NewTrophy : OpenKind::SlotAtOnce;
    if (call.Int("tutorialFlag") == 1 && opening.price > 0 && IsInTrophyGuide(account, tutorialKind) &&
        trophies.TakeTutorialOpening(account.id, tutorialKind)) {
        opening.price = 0;
    }
    if (account.cash < opening.price) return Reply::Word("ERR_LACK_CASH");
    account.cash -= opening.price;

    Random random;
    const Loot loot = RollLoot(RulesOf(rules, opening.lootOf).box, rules, call.backend.Store().Inventory(account.id),
                               call.backend.Store().OwnedEmoticons(account.id), random);
    trophies.Grant(account, loot);
    if (kind == OpenKind::NewTrophy) {
        trophies.DropNew(account.id);
    } else {
        trophies.EmptySlot(account.id);
        trophies.MoveNewIntoSlot(account.id, now);
    }
    Log::Info("Backend : {0} opened a trophy for {1} gems", account.id, opening.price);

    // Only a trophy that this opening moved into the slot is named.
    Json response = LootRecord(loot);
    if (const auto slot = kind == OpenKind::NewTrophy ? std::nullopt : trophies.Slot(account.id)) {
        const Json keys = SlotKeys(call.backend, slot, now);
        for (const char* key : {"slotTrophyItemNo", "slotTrophyGUID", "slotTrophyType", "slotTrophyStatus"}) {
            response.Set(key, keys[key]);
        }
    }
    return Reply::Document(
        {{"openTrophyResponse", std::move(response)}, {"updatedObject", UpdatedObjectRecord(call.backend, account)}});
}

Reply UserChanceTrophyLosting(CommandCall& call) {
    call.backend.TrophyStore().DropNew(call.Subject().id);
    return Reply::Word("SUCCEED");
}

/// A trophy won, as a match's settlement gives one: the way in for tests and developers.
Reply GiveTrophy(CommandCall& call) {
    const Account account = call.Subject();
    const Json* questNo = call.request.Find("QuestNo");
    call.backend.TrophyStore().Award(account.id, call.Text("ItemNo"),
                                     questNo && questNo->IsText() ? questNo->ToText() : "",
                                     call.backend.Store().Now(account.id));
    return Reply::Word("SUCCEED");
}

const Commands kCommands = {
    {"RequestUserTrophyData", Access::Self, UserTrophyData},
    {"RequestStartTrophyCoolTime", Access::Self, StartTrophyCoolTime},
    {"RequestOpenTrophy", Access::Self, OpenTrophy, true},
    {"RequestUserChanceTrophyLosting", Access::Self, UserChanceTrophyLosting},
    {"Dev/GiveTrophy", Access::Developer, GiveTrophy},
};

}  // namespace
}  // namespace duelgate::devserver
