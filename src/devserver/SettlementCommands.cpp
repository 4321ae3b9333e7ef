// The settlement of a finished match, which only the server of that match reports: the reward confirmation moves the
// rank score, streaks, game counts and trophies of all its players at once, and the finished-match record of each goes
// into that player's history.
#include <algorithm>
#include <optional>

#include "devserver/Backend.h"
#include "devserver/Commands.h"
#include "devserver/Settlements.h"
#include "platform/log/Log.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"

namespace duelgate::devserver {
namespace {

/// The name of the computer's side in the records of a computer match.
constexpr std::string_view kComputerSide = "AiPlayer";

// The numbers of the client's reward types.
constexpr int kRankScoreReward = 5;
constexpr int kBoxReward = 15;

/// The match of the calling server; the access of the command has made sure that there is one.
const Fleet::GameSession& CallersMatch(CommandCall& call) {
    const Fleet::GameSession* session = call.backend.MatchFleet().FindGameSession(call.caller.gameSessionId.value());
    if (!session) throw NoRecord("no match that the fleet placed");
    return *session;
}

SettledMatch KindOf(const Fleet::GameSession& session) {
    if (session.matchType == Matchmaking::kRankedMatch) return SettledMatch::Ranked;
    if (session.matchType == Matchmaking::kComputerMatch) return SettledMatch::Computer;
    return SettledMatch::Friend;
}

bool PlaysIn(const Fleet::GameSession& session, std::string_view playerId) {
    return std::ranges::any_of(session.playerSessions,
                               [&](const Fleet::PlayerSession& player) { return player.playerId == playerId; });
}

/// The other player of the match, or the computer in a computer match.
std::string OpponentOf(const Fleet::GameSession& session, std::string_view playerId) {
    if (KindOf(session) == SettledMatch::Computer) return std::string(kComputerSide);
    for (const Fleet::PlayerSession& player : session.playerSessions) {
        if (player.playerId != playerId) return player.playerId;
    }
    return "";
}

SettledResult ResultOf(int number) {
    if (number < static_cast<int>(SettledResult::Win) || number > static_cast<int>(SettledResult::Draw)) {
        throw MissingKey(Format("\"result\" {0} is no result of a side", number));
    }
    return static_cast<SettledResult>(number);
}

SettledResult OtherSideOf(SettledResult result) {
    switch (result) {
        case SettledResult::Win: return SettledResult::Lose;
        case SettledResult::Lose: return SettledResult::Win;
        case SettledResult::Draw: return SettledResult::Draw;
    }
    return SettledResult::Draw;
}

/// Settles one player of the match and keeps the answer: what the result moved, as the reward records of the result
/// screen. Nothing if the match was settled for the player before its answers were kept.
std::optional<Json> SettlePlayer(CommandCall& call, const Fleet::GameSession& session, const std::string& playerId,
                                 SettledResult result, int endTurn) {
    std::optional<Account> account = call.backend.Store().Find(playerId);
    if (!account) throw NoRecord(Format("{0} of the match has no account", playerId));
    const SettledMatch kind = KindOf(session);
    const auto settlement = call.backend.SettlementStore().Settle(
        *account, session.gameSessionId, OpponentOf(session, playerId), kind, result, endTurn, Clock::UtcNow());
    if (!settlement) return std::nullopt;
    if (kind != SettledMatch::Friend) {
        call.backend.QuestStore().CountMatch(playerId, result == SettledResult::Win,
                                             call.backend.Store().Now(playerId));
        call.backend.QuestStore().NoteRankScore(playerId, call.backend.Store().Find(playerId)->rankScore);
    }
    Log::Info("Backend : {0} settled for {1}, rank score moved by {2}", session.gameSessionId, playerId,
              settlement->rankScoreChange);
    Json rewards = Json::Array();
    if (kind != SettledMatch::Friend) {
        rewards.Add({{"type", kRankScoreReward}, {"contents", std::to_string(settlement->rankScoreChange)}});
    }
    if (!settlement->trophy.empty()) rewards.Add({{"type", kBoxReward}, {"contents", settlement->trophy}});
    call.backend.SettlementStore().KeepAnswer(session.gameSessionId, playerId,
                                              {.result = result, .rewards = rewards.Write()});
    return rewards;
}

/// The settlement of a player's result, answered with the reward records of the result screen. The first of a
/// match's settlements settles all its players in its one transaction, each other player with the other side of the
/// result, so that no store holds a match settled for one side alone. Each player's answer is kept: the same
/// settlement asked again, by the other side or after a lost answer, gets that answer and changes nothing.
Reply ConfirmRewardDataNew(CommandCall& call) {
    const Fleet::GameSession& session = CallersMatch(call);
    const std::string playerId = call.Text("lID");
    if (!PlaysIn(session, playerId)) {
        Log::Warning("Backend : the server of {0} settles {1}, who plays in another match", session.gameSessionId,
                     playerId);
        return Reply::Word("ERR_INVALID_TOKEN");
    }
    const SettledMatch kind = KindOf(session);
    if (call.Int("type") != static_cast<int>(kind)) {
        Log::Warning("Backend : the server of {0} settles it as a match of type {1}", session.gameSessionId,
                     call.Int("type"));
        return Reply::Word("ERR_MISMATCH_KEY");
    }
    const SettledResult result = ResultOf(call.Int("result"));
    const int endTurn = call.Int("endTurnCount");
    if (const auto kept = call.backend.SettlementStore().AnswerOf(session.gameSessionId, playerId)) {
        if (kept->result != result) {
            Log::Warning("Backend : the server of {0} settles {1} with result {2}, which was settled with {3}",
                         session.gameSessionId, playerId, static_cast<int>(result), static_cast<int>(kept->result));
            return Reply::Word("ERR_MISMATCH_KEY");
        }
        Log::Info("Backend : {0} was settled for {1} before, and is answered as it was then", session.gameSessionId,
                  playerId);
        return Reply::Document(Json::Parse(kept->rewards));
    }
    const std::optional<Json> rewards = SettlePlayer(call, session, playerId, result, endTurn);
    if (!rewards) {
        Log::Warning("Backend : {0} was settled for {1} before", session.gameSessionId, playerId);
        return Reply::Word("ERR_ALREADY_SETTLED");
    }
    if (kind != SettledMatch::Computer) {
        for (const Fleet::PlayerSession& other : session.playerSessions) {
            if (other.playerId != playerId) SettlePlayer(call, session, other.playerId, OtherSideOf(result), endTurn);
        }
    }
    return Reply::Document(*rewards);
}

bool HasRecord(Backend& backend, const std::string& playerId, std::string_view gameSessionId) {
    return std::ranges::any_of(backend.SettlementStore().History(playerId), [&](const HistoryEntry& entry) {
        return entry.gameSessionId == gameSessionId && !entry.record.empty();
    });
}

/// A player's record of a friend match. The first of its two records is kept apart, where no read finds it; the
/// second puts both into the players' histories and the result into the friends' conversation, in its one
/// transaction, so that no store holds a friend match recorded for one player alone. Each is answered as received,
/// and a record sent again, after a lost answer or a restart, gets the same answer and changes nothing.
Reply RecordFriendMatch(CommandCall& call, const Fleet::GameSession& session, const PendingRecord& record) {
    Settlements& settlements = call.backend.SettlementStore();
    if (HasRecord(call.backend, record.userId, session.gameSessionId)) {
        Log::Info("Backend : the record of {0} for {1} came before, and is answered as it was then",
                  session.gameSessionId, record.userId);
        return Reply::Word("SUCCEED");
    }
    const std::optional<PendingRecord> first = settlements.PendingOf(session.gameSessionId, record.opponentId);
    if (!first) {
        settlements.KeepPending(session.gameSessionId, record);
        Log::Info("Backend : the record of {0} for {1} waits for the record of {2}", session.gameSessionId,
                  record.userId, record.opponentId);
        return Reply::Word("SUCCEED");
    }
    for (const PendingRecord* side : {&*first, &record}) {
        settlements.Record(side->userId, session.gameSessionId, side->opponentId, SettledMatch::Friend, side->result,
                           side->record, side->matchRecord);
    }
    settlements.DropPending(session.gameSessionId);
    FriendMatchEnded(call.backend, first->userId, first->opponentId, static_cast<int>(first->result));
    Log::Info("Backend : the records of {0} for {1} and {2} are kept", session.gameSessionId, first->userId,
              record.userId);
    return Reply::Word("SUCCEED");
}

/// The finished-match record of the "blueID" player against "redID", who is the other player of the match, or the
/// computer in a computer match.
Reply SendRecord(CommandCall& call, bool isFriendMatch) {
    const Fleet::GameSession& session = CallersMatch(call);
    const SettledMatch kind = KindOf(session);
    if ((kind == SettledMatch::Friend) != isFriendMatch) {
        Log::Warning("Backend : the server of {0} sends a record of another kind of match", session.gameSessionId);
        return Reply::Word("ERR_MISMATCH_KEY");
    }
    const std::string playerId = call.Text("blueID");
    const std::string opponentId = call.Text("redID");
    const bool isOpponent = playerId != opponentId && (kind == SettledMatch::Computer ? opponentId == kComputerSide
                                                                                      : PlaysIn(session, opponentId));
    if (!PlaysIn(session, playerId) || !isOpponent) {
        Log::Warning("Backend : the server of {0} sends a record of players of another match", session.gameSessionId);
        return Reply::Word("ERR_INVALID_TOKEN");
    }
    const std::optional<Json> record = Json::TryParse(call.Text("data"));
    if (!record || !record->IsObject()) throw MissingKey("\"data\" holds no record");
    const SettledResult result = ResultOf(record->GetOr("gameResult", 0));
    if (kind == SettledMatch::Friend) {
        return RecordFriendMatch(call, session,
                                 {.userId = playerId,
                                  .opponentId = opponentId,
                                  .result = result,
                                  .record = record->Write(),
                                  .matchRecord = call.Text("ingameRecordData")});
    }
    if (!call.backend.SettlementStore().Record(playerId, session.gameSessionId, opponentId, kind, result,
                                               record->Write(), call.Text("ingameRecordData"))) {
        Log::Warning("Backend : the record of {0} for {1} came before", session.gameSessionId, playerId);
        return Reply::Word("ERR_ALREADY_SETTLED");
    }
    return Reply::Word("SUCCEED");
}

Reply SendGameRecordData(CommandCall& call) {
    return SendRecord(call, false);
}

Reply SendFriendGameRecordData(CommandCall& call) {
    return SendRecord(call, true);
}

const Commands kCommands = {
    {"Ingame/ConfirmRewardData_New", Access::MatchServer, ConfirmRewardDataNew},
    {"Ingame/SendGameRecordData", Access::MatchServer, SendGameRecordData},
    {"Ingame/SendFriendGameRecordData", Access::MatchServer, SendFriendGameRecordData},
};

}  // namespace
}  // namespace duelgate::devserver
