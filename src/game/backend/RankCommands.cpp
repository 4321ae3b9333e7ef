// The ranking list, one player's recent, season and all-time records, and the signed-in player's match history.
#include <algorithm>
#include <unordered_map>

#include "game/backend/NodeJSRestfulManager.h"
#include "game/backend/OpenTrophyOrBoxResponse.h"
#include "game/backend/PlayerRecordResponses.h"
#include "game/core/ECardType.h"
#include "game/core/GlobalGameData.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/TakeRewardData.h"
#include "game/lobby/data/UserInfo.h"
#include "game/lobby/data/UserMatchRecordDataManager_New.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/profile/RankPopUpUI.h"
#include "game/ui/profile/SeasonPopUps.h"
#include "game/ui/profile/UserInfoPopUpUI_InfoPage.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "platform/log/Log.h"
#include "platform/text/Format.h"

namespace duelgate {
namespace {

// The lookup can fail in two ways: nothing is registered under the name, or the registered Ref is
// itself null. Both come out as a null Ref here, so the three record handlers need only one test
// before they use the page.
Ref<UserInfoPopUpUI_InfoPage> InfoPage() {
    const auto page = FindRegistered<Ref<UserInfoPopUpUI_InfoPage>>("UserInfoPopUpUI_InfoPage");
    return page ? *page : nullptr;
}

// Ranks both lists in place, then gives the current one to the total ranking view. If that view is
// not registered when the answer comes, the ranked list is dropped, because nothing here keeps it
// for later.
void OnRankingData(NodeJSRestfulManager&, const BackendReply& reply) {
    auto lists = reply.Read<CurrentUserRankingDataResponse>();
    // An unreadable reply or an empty current list stops here, so the view keeps whatever rows it
    // was showing.
    if (!lists || lists->CurrentUserRankingData.empty()) return;
    // This must come before the view gets the rows, as it fills in the ranking and changedRanking
    // of each one.
    NodeJSRestfulManager::RankUserRankingDatas(*lists);
    const auto view = FindRegistered<Ref<RankPopUpUI_Total>>("RankPopUpUI_Total");
    if (view && *view) (*view)->SetUserTotalRankingDatas(lists->CurrentUserRankingData);
}

// Counts the outcomes from the WinnerID of each match and has ProcessPlayerRecordData work out the
// card figures, then gives both to the info page. For a player "a" and the winners a, DRAW, b, a,
// the page gets 2 wins, 1 loss and 1 draw.
void OnLastPlayerRecordDatas(NodeJSRestfulManager&, const BackendReply& reply) {
    const auto records = reply.Read<LastPlayerRecordDatasResponse>();
    if (!records) return;
    int wins = 0;
    int losses = 0;
    int draws = 0;
    for (const PlayerRecordDatasResponseItem& match : records->list) {
        // The outcome is seen from the side of the player whose records were asked for, which need
        // not be the signed-in player. A winner that is neither that ID nor the word DRAW counts
        // as a loss.
        if (match.WinnerID == records->ID) {
            ++wins;
        } else if (match.WinnerID == "DRAW") {
            ++draws;
        } else {
            ++losses;
        }
    }
    const ProcessedPlayerRecordData figures =
        NodeJSRestfulManager::ProcessPlayerRecordData(records->list, records->cardCollectionData);
    const Ref<UserInfoPopUpUI_InfoPage> page = InfoPage();
    if (!page) return;
    page->SetLastRecordData(records->ID, records->oldRankScore, wins, losses, draws);
    // The three pointers lead into figures, a local of this handler, so they are valid only until
    // it returns.
    page->SetLastSlotData(&figures.costDic, &figures.dropDic, &figures.lockDic);
}

// Takes the type that the season and the all-time replies have in common, so one function logs
// both. It changes nothing, and a reply without top3Info logs nothing.
void LogTop3(const PlayerRecordDatasResponse& record) {
    if (!record.top3Info) return;
    const auto log = [](std::string_view name, const std::vector<Tope3DataItem>& items) {
        for (const Tope3DataItem& item : items) Log::Info("{0} : {1} {2}", name, item.CardNo, item.Value);
    };
    log("costarr", record.top3Info->costarr);
    log("droparr", record.top3Info->droparr);
    log("lockarr", record.top3Info->lockarr);
}

// Logs the top cards first, so they reach the log even when no info page is registered to show the
// record.
void OnSeasonPlayerRecordDatas(NodeJSRestfulManager&, const BackendReply& reply) {
    const auto record = reply.Read<SeasonPlayerRecordDatasResponse>();
    if (!record) return;
    LogTop3(*record);
    const Ref<UserInfoPopUpUI_InfoPage> page = InfoPage();
    if (!page) return;
    page->SetSeasonRecordData(record->ID, record->Nickname, record->MainCard, record->Rank, record->RankScore,
                              record->UserCount, record->WinningStreak, record->WinCount);
    // The page gets a null pointer when the reply has no top3Info, and otherwise a pointer into
    // record, which ends with this handler.
    page->SetSeasonSlotData(record->top3Info ? &*record->top3Info : nullptr);
}

// Takes the same path as the season handler but fills the page's total setters, so the two records
// do not overwrite each other on the page through these calls.
void OnTotalPlayerRecordDatas(NodeJSRestfulManager&, const BackendReply& reply) {
    const auto record = reply.Read<TotalPlayerRecordDatasResponse>();
    if (!record) return;
    LogTop3(*record);
    const Ref<UserInfoPopUpUI_InfoPage> page = InfoPage();
    if (!page) return;
    page->SetTotalRecordData(record->ID, record->Nickname, record->MainCard, record->Rank, record->RankScore,
                             record->UserCount, record->WinningStreak, record->WinCount);
    page->SetTotalSlotData(record->top3Info ? &*record->top3Info : nullptr);
}

/// Both history replies: the records, oldest first, go to the store that the record list registered.
void OnMatchRecordDatas(const BackendReply& reply, bool logCount) {
    // An empty deciphered text ends here, before any attempt to read records from it.
    if (reply.Deciphered().empty()) return;
    const auto records = reply.Read<AllMyMatchRecordDatas>();
    if (!records) return;
    // Only the request for the whole history logs the count; the request by lastRecordDate passes
    // false. The single records are logged for both.
    if (logCount) Log::Info("Data Count : {0}", records->personalArr.size());
    for (const PersonalMatchRecordData& record : records->personalArr) {
        Log::Info("{0} {1} give {2} recv {3} result {4} gold {5} score {6} : {7} {8} {9} {10} - {11} {12} {13} {14}",
                  record.date, record.matchType, record.giveDamage, record.recvDamage, record.gameResult,
                  record.goldReward, record.rankOrLeagueScore, record.myUserInfo.userID, record.myUserInfo.userNickname,
                  record.myUserInfo.csRankScore, record.myUserInfo.mainCardNo, record.redUserInfo.userID,
                  record.redUserInfo.userNickname, record.redUserInfo.csRankScore, record.redUserInfo.mainCardNo);
    }
    // This store is looked up as a shared_ptr, while the screens in these handlers are looked up
    // as a Ref. If it is not registered, the records are logged and then dropped.
    const auto store =
        FindRegistered<std::shared_ptr<UserMatchRecordDataManager_New>>("UserMatchRecordDataManager_New");
    // Both history replies end in this same call, so nothing here tells the store whether it got
    // the whole history or a further part of it.
    if (store && *store) (*store)->AddUserMatchRecordDatas(records->personalArr);
}

// The commands are constants that name their handlers, so the handlers have to be declared above
// them. The values given to Send further down stand in the order of each command's keys.
const BackendCommand kCurrentUserRankingData{
    .path = "RequestCurrentUserRankingData", .keys = {}, .notesEveryReply = true, .onReply = OnRankingData};
const BackendCommand kLastPlayerRecordDatas{
    .path = "RequestLastPlayerRecordDatas", .keys = {"ID"}, .onReply = OnLastPlayerRecordDatas};
const BackendCommand kSeasonPlayerRecordDatas{
    .path = "RequestSeasonPlayerRecordDatas", .keys = {"ID"}, .onReply = OnSeasonPlayerRecordDatas};
const BackendCommand kTotalPlayerRecordDatas{
    .path = "RequestTotalPlayerRecordDatas", .keys = {"ID"}, .onReply = OnTotalPlayerRecordDatas};
const BackendCommand kAllMyMatchRecordDatas{
    .path = "RequestAllMyMatchRecordDatas",
    .keys = {"ID"},
    .onReply = [](NodeJSRestfulManager&, const BackendReply& reply) { OnMatchRecordDatas(reply, true); }};
// The second key tells the backend which record the caller got to, and the reply goes through the
// same handler as the whole history.
const BackendCommand kStackedMyMatchRecordDatas{
    .path = "RequestStackedMyMatchRecordDatas",
    .keys = {"ID", "lastRecordDate"},
    .onReply = [](NodeJSRestfulManager&, const BackendReply& reply) { OnMatchRecordDatas(reply, false); }};

/// The season's reward, which the backend has given: the balances are asked for again, and the rewards shown from
/// the state before.
void OnConfirmSeasonReward(NodeJSRestfulManager& client, const BackendReply& reply) {
    // These words are logged and end the handler before the pop-up is told of a success, before
    // anything is queued and before the balances are requested.
    if (reply.IsAnyOf({"ERR_DB", "ERR_NO_RESPONSE", "ERR_INVALID_TOKEN", "ERR_MISMATCH_KEY", "ERR_APPROVING_RETURN",
                       "ERR_APPROVED_RETURN"})) {
        return Log::Info("ConfirmSeasonReward Response : {0}", reply.text);
    }
    if (reply.Deciphered().empty()) return;
    const auto rewards = reply.Read<std::vector<CS_Reward::RewardData>>();
    if (!rewards) return;
    if (const auto popUp = FindRegistered<Ref<SeasonEndPopupUI>>("SeasonEndPopupUI"); popUp && *popUp) {
        (*popUp)->RequestConfirmedMySeasonRewardResult(true);
    }
    // The reply holds only the rewards, so the player's ID is taken from the request that it
    // answers.
    const std::string id = reply.request.GetOr<std::string>("ID", "");
    // One snapshot serves all the rewards, and it is taken before the requests below can bring in
    // new balances. With two rewards, both entries start from the same previous gold, cash and
    // inventory, not from a running sum.
    const TakeRewardData before = TakeRewardData::Before();
    client.RequestCardInventoryArray(id, false);
    client.RequestUserMagicInk(id, false, true);
    client.RequestUserCash(id, false, true);
    client.RequestEmoticonInventoryArray_New(id);
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    // Each reward becomes its own queue entry, so that the reward screen can show them one after
    // another. Without a lobby store they are still logged, but not queued.
    for (const CS_Reward::RewardData& reward : *rewards) {
        Log::Info("ConfirmSeasonReward : {0} {1}", reward.type, reward.contents);
        if (store) {
            store->EnqueueZirRewardWaitQueue(
                {before.prevGameMoneyAmount, before.prevCashAmount, before.prevInventory, reward});
        }
    }
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    const Ref<TakeRewardUI> screen = lobby ? lobby->RewardUI() : nullptr;
    if (screen && store) {
        // The first entry is taken out of the queue here and handed to the screen, so the function
        // given to Open sees only what is left. If three rewards go into an empty queue, one is
        // shown at once and two still wait.
        if (const std::optional<TakeRewardData> first = store->DequeueZirRewardWaitQueue()) {
            // A box shows the picture of the box that it opened.
            if (first->rewardData.type == ERewardType::BOX && screen->BoxUI()) {
                // Contents that cannot be parsed leave the box picture as it was; the reward data
                // still go to the screen below.
                if (const auto opening = first->rewardData.TryParseRewardContents<OpenTrophyOrBoxResponse>()) {
                    screen->BoxUI()->SetBoxData(opening->slotTrophyItemNo);
                }
            }
            screen->SetData(*first);
        }
        // The function captures nothing and looks the store up again at each call, so it does not
        // depend on this handler's locals, which are gone by the time the screen asks whether more
        // rewards wait.
        screen->Open([] {
            const Ref<LobbyDataManager> data = LobbyDataManager::Instance();
            return data && !data->ZirRewardWaitQueueIsEmpty();
        });
    }
    // The broadcast tells the listeners of the notice area, and it is sent only once the client
    // infos are loaded.
    if (store && store->UserClientInfos().isLoaded())
        store->UserClientInfos().Broadcast(EUserInfoType::ZIR_NOTICE_INFO);
}

// The handler tests the error words itself, as endsOn is None. The counting is left to the isCount
// that the caller of ConfirmSeasonReward passes on.
const BackendCommand kConfirmSeasonReward{.path = "ConfirmSeasonReward",
                                          .keys = {"ID", "guid"},
                                          .counting = ECounting::AsCallerSays,
                                          .endsOn = EEndWords::None,
                                          .onReply = OnConfirmSeasonReward};

/// Standard competition ranking in the list's own order: a score that is not lower than the row before shares its
/// place.
void RankInOrder(std::vector<UserRankingData>& rows) {
    // Nothing is sorted here, so the rows must arrive with the highest score first. The scores 50,
    // 40, 40, 30 get the places 1, 2, 2 and 4: the tie copies the 2, and the last row takes its
    // position 3 plus 1.
    for (size_t position = 0; position < rows.size(); ++position) {
        // The test for position 0 has to stand first. It keeps position - 1 from wrapping round on
        // an unsigned index, and it starts the list at place 1.
        if (position == 0 || rows[position].rankScore < rows[position - 1].rankScore) {
            rows[position].ranking = static_cast<int>(position) + 1;
        } else {
            rows[position].ranking = rows[position - 1].ranking;
        }
    }
}

/// Adds to a tally that keeps the order in which its keys first came.
void AddTo(RankedCardFigures& tally, const std::string& key, int amount) {
    // A plain search through the vector is enough to find the key and leaves the order of the
    // entries alone. Adding A 3, B 2, A 3 gives A 6, B 2.
    const auto found = std::ranges::find(tally, key, &std::pair<std::string, int>::first);
    if (found != tally.end()) {
        found->second += amount;
    } else {
        tally.emplace_back(key, amount);
    }
}

// Takes the tally by value, so a caller that has finished with its own can move it in.
RankedCardFigures TopThree(RankedCardFigures tally) {
    // The sort is stable, so among equal amounts the key that came first stays ahead. A 5, B 7, C
    // 5, D 5 becomes B 7, A 5, C 5, and D drops out.
    std::ranges::stable_sort(tally, std::ranges::greater{}, &std::pair<std::string, int>::second);
    // Only longer tallies are cut. With two cards the result has two entries, so a reader of the
    // figures must not count on three.
    if (tally.size() > 3) tally.resize(3);
    return tally;
}

}  // namespace

// Gives both lists their places and then compares them by player id. It writes into the rows it
// was given, and any ranking or changedRanking that they held before is replaced.
void NodeJSRestfulManager::RankUserRankingDatas(CurrentUserRankingDataResponse& lists) {
    // Both lists must have their places before the comparison below, since it subtracts one place
    // from the other.
    RankInOrder(lists.CurrentUserRankingData);
    RankInOrder(lists.LastUserRankingData);
    std::unordered_map<std::string, int> previous;
    // If an id occurs twice in the last list, try_emplace keeps the first row, which is the one
    // that stands higher in the list.
    for (const UserRankingData& row : lists.LastUserRankingData) previous.try_emplace(row.id, row.ranking);
    for (UserRankingData& row : lists.CurrentUserRankingData) {
        const auto found = previous.find(row.id);
        // A positive number is a climb: from place 5 to place 2 gives 5 - 2 = 3, and from 2 to 5
        // gives -3. A player who was not in the last list gets 0, the same as one who kept the
        // place.
        row.changedRanking = found != previous.end() ? found->second - row.ranking : 0;
    }
}

// Goes through each round of each match once and builds three tallies: the cost spent on each
// card, how often it was placed, and how often it was locked. Cards that are not in
// cardCollectionData are left out of all three. An empty match list gives three empty results.
ProcessedPlayerRecordData NodeJSRestfulManager::ProcessPlayerRecordData(
    const std::vector<PlayerRecordDatasResponseItem>& list, const std::vector<CardCostDicItem>& cardCollectionData) {
    std::unordered_map<std::string, int> costs;
    // The first cost listed for a card wins; a repeated CardNo does not change it.
    for (const CardCostDicItem& card : cardCollectionData) costs.try_emplace(card.CardNo, card.Cost);
    RankedCardFigures costTotals;
    RankedCardFigures placements;
    RankedCardFigures locks;
    // Units and spells share this step. It adds to both tallies or to neither, so costTotals and
    // placements hold the same keys.
    const auto place = [&](const std::string& key) {
        const auto cost = costs.find(key);
        if (cost == costs.end()) return;
        // The cost is added anew at each placement. A card of cost 3 that was placed four times
        // ends with a cost total of 12 and a placement count of 4.
        AddTo(costTotals, key, cost->second);
        AddTo(placements, key, 1);
    };
    for (const PlayerRecordDatasResponseItem& match : list) {
        for (const PlayerRoundStatus& round : match.playerData.statusByRound) {
            for (const UnitAllocateInfo& unit : round.unitAllocateInfos) place(unit.key);
            for (const SpellAllocateInfo& spell : round.spellAllocateInfos) place(spell.key);
            for (const UnitLockInfo& lock : round.unitLockInfos) {
                // A lock counts once for each round in which it is listed as locked, so a unit
                // kept locked over three rounds adds 3. The cost lookup also keeps unknown keys
                // from reaching GetCardType.
                if (!lock.isLocked || !costs.contains(lock.key)) continue;
                const ECardType type = GlobalGameData::GetCardType(lock.key);
                // Locks of buildings and spells are left out of the lock tally, though their
                // placements still count above.
                if (type == ECardType::BuildingCharacter || type == ECardType::Spell) continue;
                AddTo(locks, lock.key, 1);
            }
        }
    }
    // The order must match the members of the result. All three parts have the same type, so a
    // swap would still compile and would show costs as counts. The tallies are moved because they
    // are not used again.
    return {TopThree(std::move(costTotals)), TopThree(std::move(placements)), TopThree(std::move(locks))};
}

// Of the ranking commands this is the one that takes isCount from its caller; the requests below
// pass none.
void NodeJSRestfulManager::ConfirmSeasonReward(const std::string& ID, const std::string& guid, bool isCount) {
    Send(kConfirmSeasonReward, {ID, guid}, isCount);
}

void NodeJSRestfulManager::RequestCurrentUserRankingData() {
    Send(kCurrentUserRankingData, {});
}

void NodeJSRestfulManager::RequestLastPlayerRecordDatas(const std::string& ID) {
    Send(kLastPlayerRecordDatas, {ID});
}

void NodeJSRestfulManager::RequestSeasonPlayerRecordDatas(const std::string& ID) {
    Send(kSeasonPlayerRecordDatas, {ID});
}

void NodeJSRestfulManager::RequestTotalPlayerRecordDatas(const std::string& ID) {
    Send(kTotalPlayerRecordDatas, {ID});
}

void NodeJSRestfulManager::RequestAllMyMatchRecordDatas(const std::string& ID) {
    Send(kAllMyMatchRecordDatas, {ID});
}

// The date goes out as the text the caller gives, with no check or conversion here.
void NodeJSRestfulManager::RequestStackedMyMatchRecordDatas(const std::string& ID, const std::string& lastRecordDate) {
    Send(kStackedMyMatchRecordDatas, {ID, lastRecordDate});
}

}  // namespace duelgate
