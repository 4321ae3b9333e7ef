// The ranking, one player's recent, season and all-time records, and the signed-in player's match history, all
// from the settled matches.
#include <algorithm>
#include <unordered_map>

#include "devserver/Backend.h"
#include "devserver/Commands.h"
#include "platform/log/Log.h"

namespace duelgate::devserver {
namespace {

/// How many players the ranking lists.
constexpr int kRankingRows = 100;
/// How many of the latest matches the recent record covers.
constexpr int kRecentMatches = 10;
/// The match types of the game's history: a personal match, and one against the computer.
constexpr int kPersonalMatchType = 1;
constexpr int kComputerMatchType = 6;

// The place is 0 in every row, so only the order of the list tells it.
Json RankingRow(const Account& account) {
    return {{"id", account.id},
            {"nickname", account.nickname},
            {"guildName", ""},
            {"mainCardNo", account.mainCardNo},
            {"ranking", 0},
            {"rankScore", account.rankScore},
            {"changedRanking", 0},
            {"rankRating", 0},
            {"mainCard", account.mainCardNo}};
}

Reply CurrentUserRankingData(CommandCall& call) {
    Accounts& accounts = call.backend.Store();
    Json current = Json::Array();
    for (const Account& account : accounts.Ranked(kRankingRows)) current.Add(RankingRow(account));
    Json last = Json::Array();
    // Taken by value because the score is overwritten with the one before the last change;
    // RankingRow then serves both lists, as it reads only rankScore.
    for (Account account : accounts.Ranked(kRankingRows, true)) {
        account.rankScore = account.preRankScore;
        last.Add(RankingRow(account));
    }
    return Reply::Document({{"CurrentUserRankingData", current}, {"LastUserRankingData", last}});
}

/// A side of a settled match's record, found by its player's id; the other side with `other`.
std::optional<Json> SideOf(const HistoryEntry& entry, std::string_view userId, bool other = false) {
    // The sides are in matchRecord, a separate text from the record that PersonalRecords parses. A
    // text that cannot be read gives no side instead of an error.
    const std::optional<Json> record = Json::TryParse(entry.matchRecord);
    if (!record || !record->IsObject()) return std::nullopt;
    const Json* sides = record->Find("playerDatas");
    if (!sides || !sides->IsObject()) return std::nullopt;
    for (const Json::Member& side : sides->Members()) {
        // The comparison is turned round by `other`: between A and B, asking for A answers A, and
        // asking with `other` answers B. A side without an id counts as an empty id, so it can be
        // taken for the other one.
        if ((side.value.GetOr("id", "") == userId) != other) return side.value;
    }
    return std::nullopt;
}

/// The settled matches of the history that carry their records, newest first.
std::vector<HistoryEntry> RecordedMatches(Backend& backend, std::string_view userId) {
    std::vector<HistoryEntry> entries = backend.SettlementStore().History(userId);
    // Friend matches are dropped as well, so they reach neither the figures nor the history. The
    // order is kept, which the callers need for cutting the list or walking it backwards. Only
    // record is tested here, so matchRecord may still be unusable and SideOf may find nothing.
    std::erase_if(entries, [](const HistoryEntry& entry) {
        return entry.settledAt.empty() || entry.record.empty() || entry.kind == SettledMatch::Friend;
    });
    return entries;
}

// The result is seen from the player's side, so whatever is neither a draw nor a win names the
// opponent: by the id in the match record, or else by the one in the history entry.
std::string WinnerOf(const HistoryEntry& entry, std::string_view userId, const std::optional<Json>& opponent) {
    if (entry.result == SettledResult::Draw) return "DRAW";
    if (entry.result == SettledResult::Win) return std::string(userId);
    return opponent ? opponent->GetOr("id", entry.opponentId) : entry.opponentId;
}

Reply LastPlayerRecordDatas(CommandCall& call) {
    const Account account = call.Subject();
    std::vector<HistoryEntry> entries = RecordedMatches(call.backend, account.id);
    // The newest come first, so cutting the end keeps the latest ten.
    if (entries.size() > kRecentMatches) entries.resize(kRecentMatches);
    int oldRankScore = account.rankScore;
    Json list = Json::Array();
    // Oldest first, as the matches were played.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        // Undoes one match after another to reach the score before the oldest one listed: from
        // 1050, changes of +20, -10 and +15 lead back to 1025.
        oldRankScore -= entry->rankScoreChange;
        const std::optional<Json> side = SideOf(*entry, account.id);
        list.Add({{"WinnerID", WinnerOf(*entry, account.id, SideOf(*entry, account.id, true))},
                  {"playerData", side.value_or(Json::Object())}});
    }
    Json cards = Json::Array();
    // The costs of all cards in the rules are sent along, whether the matches used them or not.
    for (const CardRule& card : call.backend.GameRules().Cards())
        cards.Add({{"CardNo", card.cardNo}, {"Cost", card.cost}});
    // The score can also change without a match, as through "Dev/SetRankScore", so the subtraction
    // may end below 0: a score set to 0 after a win of 20 would give -20.
    return Reply::Document({{"ID", account.id},
                            {"oldRankScore", std::max(oldRankScore, 0)},
                            {"list", list},
                            {"cardCollectionData", cards}});
}

using Tally = std::vector<std::pair<std::string, int>>;

// New keys go to the end, so a tally keeps the order in which its cards first appeared; TopThree
// settles ties by it.
void AddTo(Tally& tally, const std::string& key, int amount) {
    const auto found = std::ranges::find(tally, key, &Tally::value_type::first);
    if (found != tally.end()) {
        found->second += amount;
    } else {
        tally.emplace_back(key, amount);
    }
}

// Sorts its own copy. With A 4, B 7, C 4 and D 4 the answer is B, A, C, as the stable sort leaves
// equal cards in their order.
Json TopThree(Tally tally) {
    std::ranges::stable_sort(tally, std::ranges::greater{}, &Tally::value_type::second);
    Json list = Json::Array();
    for (size_t index = 0; index < tally.size() && index < 3; ++index) {
        list.Add({{"CardNo", tally[index].first}, {"Value", tally[index].second}});
    }
    return list;
}

/// The figures of a player over some of the settled matches: the three cards of most cost spent, most placements and
/// most locks, with the wins and the best winning streak among them.
Json PlayerRecord(Backend& backend, const Account& account, const std::vector<HistoryEntry>& entries, int wins) {
    // Serves as the price list and also as the filter: a card that the rules do not know is left
    // out of all three tallies.
    std::unordered_map<std::string, int> costs;
    for (const CardRule& card : backend.GameRules().Cards()) costs.emplace(card.cardNo, card.cost);
    Tally costTotals;
    Tally placements;
    Tally locks;
    for (const HistoryEntry& entry : entries) {
        const std::optional<Json> side = SideOf(entry, account.id);
        if (!side) continue;
        for (const Json& round : (*side)["statusByRound"].Items()) {
            // Two placements of a card with cost 3 add 6 to its cost total and 2 to its
            // placements. Units and spells are counted alike.
            const auto place = [&](const Json& placement) {
                const std::string key = placement.GetOr("key", "");
                const auto cost = costs.find(key);
                if (cost == costs.end()) return;
                AddTo(costTotals, key, cost->second);
                AddTo(placements, key, 1);
            };
            for (const Json& unit : round["unitAllocateInfos"].Items()) place(unit);
            for (const Json& spell : round["spellAllocateInfos"].Items()) place(spell);
            for (const Json& lock : round["unitLockInfos"].Items()) {
                const std::string key = lock.GetOr("key", "");
                // An entry counts only while it says that the card is locked; one without the mark
                // is taken as not locked.
                if (lock.GetOr("isLocked", false) && costs.contains(key)) AddTo(locks, key, 1);
            }
        }
    }
    // Rank, score and streak come from the account, so they are the same in the season's answer
    // and the all-time one. Only the wins and the top cards depend on what the caller passes.
    return {{"ID", account.id},
            {"Nickname", account.nickname},
            {"MainCard", account.mainCardNo},
            {"Rank", backend.Store().RankOf(account)},
            {"RankScore", account.rankScore},
            {"UserCount", backend.Store().Count()},
            {"WinningStreak", account.winningStreak},
            {"WinCount", wins},
            {"top3Info",
             {{"costarr", TopThree(costTotals)}, {"droparr", TopThree(placements)}, {"lockarr", TopThree(locks)}}}};
}

int WinsOf(const std::vector<HistoryEntry>& entries) {
    return static_cast<int>(std::ranges::count(entries, SettledResult::Win, &HistoryEntry::result));
}

Reply SeasonPlayerRecordDatas(CommandCall& call) {
    const Account account = call.Subject();
    std::vector<HistoryEntry> entries = RecordedMatches(call.backend, account.id);
    const std::string seasonStart = call.backend.SeasonStore().StartOfCurrent().ToText();
    // The dates are compared as text, which is right only while settledAt has the same sortable
    // form that ToText gives. A match settled exactly at the start belongs to the season.
    std::erase_if(entries, [&](const HistoryEntry& entry) { return entry.settledAt < seasonStart; });
    return Reply::Document(PlayerRecord(call.backend, account, entries, WinsOf(entries)));
}

Reply TotalPlayerRecordDatas(CommandCall& call) {
    const Account account = call.Subject();
    // The wins are the account's own total, not a count of these entries, so they may differ from
    // the number of matches behind the top cards.
    return Reply::Document(
        PlayerRecord(call.backend, account, RecordedMatches(call.backend, account.id), account.totalWinCount));
}

Json UserSide(const std::optional<Json>& side, std::string_view fallbackId) {
    // Without a readable side only the id is known, and the other fields are left out rather than
    // filled with defaults.
    if (!side) return {{"userID", std::string(fallbackId)}};
    return {{"userID", side->GetOr("id", std::string(fallbackId))},
            {"userNickname", side->GetOr("nickname", "")},
            {"csRankRating", 0},
            {"csRankScore", side->GetOr("rankScore", 0)},
            {"currentMapSkinIndex", 0},
            {"mainCardNo", side->GetOr("mainCardNo", "")},
            {"deckDatas", (*side)["deckDatas"].IsArray() ? (*side)["deckDatas"] : Json::Array()}};
}

/// The ranked and computer matches of the player after the date, oldest first.
Json PersonalRecords(CommandCall& call, std::string_view after) {
    const Account account = call.Subject();
    std::vector<HistoryEntry> entries = RecordedMatches(call.backend, account.id);
    Json list = Json::Array();
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        // The stored record is the base of the answer: the keys set below are added or replaced,
        // and its others go out as they are.
        std::optional<Json> record = Json::TryParse(entry->record);
        if (!record || !record->IsObject()) continue;
        const std::string date = record->GetOr("date", entry->settledAt);
        // A match with exactly the given date is skipped, so the last one that the lobby holds is
        // not sent twice. An empty date lets all through.
        if (!after.empty() && date <= after) continue;
        record->Set("date", date);
        record->Set("matchType", entry->kind == SettledMatch::Computer ? kComputerMatchType : kPersonalMatchType);
        record->Set("rankOrLeagueScore", entry->rankScoreChange);
        record->Set("myUserInfo", UserSide(SideOf(*entry, account.id), account.id));
        // The history entry still names the opponent when the match record has no side for them.
        record->Set("redUserInfo", UserSide(SideOf(*entry, account.id, true), entry->opponentId));
        list.Add(*record);
    }
    return {{"personalArr", list}};
}

Reply AllMyMatchRecordDatas(CommandCall& call) {
    return Reply::Document(PersonalRecords(call, {}));
}

Reply StackedMyMatchRecordDatas(CommandCall& call) {
    // Expects the "date" of the newest match already received, as PersonalRecords wrote it.
    return Reply::Document(PersonalRecords(call, call.Text("lastRecordDate")));
}

/// The reward of a finished season, given once: the answer lists what it gave.
Reply ConfirmSeasonReward(CommandCall& call) {
    Account account = call.Subject();
    // Confirming comes before paying, and no band means nothing to pay, so a second request with
    // the same guid must end here.
    const std::optional<SeasonBand> band = call.backend.SeasonStore().Confirm(account.id, call.Text("guid"));
    if (!band) return Reply::Word("ERR_APPROVED_RETURN");
    AddWithin(account.magicInk, band->gold);
    AddWithin(account.cash, band->gems);
    call.backend.Store().Save(account);
    Log::Info("Backend : {0} took the season reward of {1} gold and {2} gems", account.id, band->gold, band->gems);
    // Only the reward part of the band's record is sent; the new balances are not in this answer.
    return Reply::Document(Seasons::BandRecord(*band)["Reward"]);
}

// The ranking and the three player records are open to any player, while the match history and the
// season reward are for the account itself.
const Commands kCommands = {
    {"ConfirmSeasonReward", Access::Self, ConfirmSeasonReward},
    {"RequestCurrentUserRankingData", Access::AnyPlayer, CurrentUserRankingData},
    {"RequestLastPlayerRecordDatas", Access::AnyPlayer, LastPlayerRecordDatas},
    {"RequestSeasonPlayerRecordDatas", Access::AnyPlayer, SeasonPlayerRecordDatas},
    {"RequestTotalPlayerRecordDatas", Access::AnyPlayer, TotalPlayerRecordDatas},
    {"RequestAllMyMatchRecordDatas", Access::Self, AllMyMatchRecordDatas},
    {"RequestStackedMyMatchRecordDatas", Access::Self, StackedMyMatchRecordDatas},
};

}  // namespace
}  // namespace duelgate::devserver
