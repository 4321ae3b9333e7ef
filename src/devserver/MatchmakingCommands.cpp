// Matchmaking: ranked tickets, the placement of a match against the computer, the sessions of a match as its players
// see them, and the matched session that a player keeps so that a restarted client can rejoin.
#include <utility>

#include "devserver/Backend.h"
#include "devserver/Commands.h"
#include "platform/log/Log.h"
#include "platform/time/Clock.h"

namespace duelgate::devserver {
namespace {

/// A player session id admits its player to the match: only that player sees it.
Json PlayerSessionsFor(const Fleet::GameSession& session, const std::string& viewer) {
    Json list = Json::Array();
    for (const Fleet::PlayerSession& player : session.playerSessions) {
        list.Add({{"PlayerId", player.playerId},
                  {"PlayerSessionId", player.playerId == viewer ? player.playerSessionId : std::string()}});
    }
    return list;
}

bool PlaysIn(const Fleet::GameSession& session, const std::string& playerId) {
    return std::ranges::any_of(session.playerSessions,
                               [&](const Fleet::PlayerSession& player) { return player.playerId == playerId; });
}

/// The match of that id if the caller plays in it.
const Fleet::GameSession* OwnSession(CommandCall& call, const std::string& gameSessionId) {
    const Fleet::GameSession* session = call.backend.MatchFleet().FindGameSession(gameSessionId);
    return session && PlaysIn(*session, *call.caller.playerId) ? session : nullptr;
}

Reply StartMatchmaking(CommandCall& call) {
    const Account account = call.Subject();
    const std::string ticketId = call.Text("TicketId");
    const std::string configurationName = call.Text("ConfigurationName");
    // The game makes a ticket's id of the player's id and the date.
    if (ticketId.empty() || ticketId.size() > call.backend.Choices().ticketIdBytes) {
        Log::Warning("Backend : {0} searches with a ticket id of {1} bytes", account.id, ticketId.size());
        return Reply::Word("ERR_CANNOT_MATCHING");
    }
    // The backend names the configuration from what it holds: one that two players agree on among themselves would
    // pair them with each other alone, every time.
    if (configurationName != Matchmaking::ConfigurationFor(account.rankScore)) {
        Log::Warning("Backend : {0} searches a configuration that is not its rank's", account.id);
        return Reply::Word("ERR_CANNOT_MATCHING");
    }
    if (!call.backend.HasPlayableDeck(account)) return Reply::Word("ERR_LACK_CARD");
    if (const Fleet::GameSession* live = call.backend.LiveMatchOf(account.id)) {
        Log::Warning("Backend : {0} searches a match while {1} is not over", account.id, live->gameSessionId);
        return Reply::Word("ERR_CANNOT_MATCHING");
    }
    if (const auto refusal = call.backend.FleetShareRefusal(account.id)) {
        Log::Warning("Backend : {0} may not search a match, {1}", account.id, *refusal);
        return Reply::Word("ERR_CANNOT_MATCHING");
    }
    call.backend.Matches().Start(account.id, ticketId, configurationName);
    Log::Info("Backend : {0} searches a match of {1}", account.id, configurationName);
    return Reply::Word("SUCCEED");
}

Reply DescribeMatchmaking(CommandCall& call) {
    const Account account = call.Subject();
    Matchmaking& matches = call.backend.Matches();
    // A player who has left the channel is not paired: the partner would wait for a room that never fills.
    call.backend.ForgetEndedCharges();
    matches.Advance(
        call.backend.MatchFleet(),
        [&](const std::string& playerId) {
            return !call.backend.LiveMatchOf(playerId) && !call.backend.ShareRefusalOf(playerId);
        },
        [&](const Fleet::GameSession& session) { call.backend.ChargeMatch(session); });
    Json list = Json::Array();
    if (const Matchmaking::Ticket* ticket = matches.Find(account.id, call.Text("TicketId"))) {
        Json connection = {
            {"GameSessionArn", ""}, {"IpAddress", ""}, {"Port", 0}, {"MatchedPlayerSessions", Json::Array()}};
        const Fleet::GameSession* session = call.backend.MatchFleet().FindGameSession(ticket->gameSessionId);
        if (ticket->status == "COMPLETED" && session) {
            connection = {{"GameSessionArn", session->gameSessionId},
                          {"IpAddress", session->ipAddress},
                          {"Port", session->port},
                          {"MatchedPlayerSessions", PlayerSessionsFor(*session, account.id)}};
        }
        list.Add({{"TicketId", ticket->ticketId},
                  {"Status", ticket->status},
                  {"GameSessionConnectionInfo", std::move(connection)}});
    }
    return Reply::Document({{"TicketList", std::move(list)}});
}

/// A ticket that is already paired goes on to its match: the partner's is placed too.
Reply StopMatchmaking(CommandCall& call) {
    Matchmaking::Ticket* ticket = call.backend.Matches().Find(*call.caller.playerId, call.Text("TicketId"));
    if (!ticket) return Reply::Word("ERR_NO_DATA");
    if (ticket->status == "QUEUED") ticket->End("CANCELLED");
    return Reply::Word("SUCCEED");
}

/// A match that the caller does not play in is described as having no one.
Reply DescribePlayerSessions(CommandCall& call) {
    const Fleet::GameSession* session = OwnSession(call, call.Text("GameSessionId"));
    return Reply::Document(
        {{"PlayerSessions", session ? PlayerSessionsFor(*session, *call.caller.playerId) : Json::Array()}});
}

Reply DescribeGameSessionDetails(CommandCall& call) {
    Json details = Json::Array();
    if (const Fleet::GameSession* session = OwnSession(call, call.Text("GameSessionId"))) {
        details.Add({{"GameSession", {{"GameSessionId", session->gameSessionId}, {"Status", session->status}}}});
    }
    return Reply::Document({{"GameSessionDetails", std::move(details)}});
}

/// "PENDING" while the match server starts, "FULFILLED" once it listens, "FAILED" when it could not be started or
/// has gone.
Reply DescribeGameSessionPlacement(CommandCall& call) {
    const Fleet::GameSession* session = OwnSession(call, call.Text("PlacementId"));
    std::string status = "FAILED";
    if (session && session->status == "ACTIVATING") status = "PENDING";
    if (session && session->status == "ACTIVE") status = "FULFILLED";
    const bool isFulfilled = status == "FULFILLED";
    return Reply::Document(
        {{"Status", status},
         {"IpAddress", isFulfilled ? session->ipAddress : std::string()},
         {"Port", isFulfilled ? session->port : 0},
         {"GameSessionArn", isFulfilled ? session->gameSessionId : std::string()},
         {"PlacedPlayerSessions", isFulfilled ? PlayerSessionsFor(*session, *call.caller.playerId) : Json::Array()}});
}

/// The authored opponent of the player's rank: the one of the highest rank score that the player has reached, else
/// the lowest of all.
std::pair<std::string, const SourceRow&> OpponentFor(const Rules& rules, int rankScore) {
    const SourceTable& table = rules.Table("aiOpponents");
    const std::pair<const std::string, SourceRow>* lowest = nullptr;
    const std::pair<const std::string, SourceRow>* reached = nullptr;
    const auto scoreOf = [](const auto& entry) { return std::stoi(entry.second.At("RankScore")); };
    for (const auto& entry : table.rows) {
        if (!lowest || scoreOf(entry) < scoreOf(*lowest)) lowest = &entry;
        if (scoreOf(entry) <= rankScore && (!reached || scoreOf(entry) > scoreOf(*reached))) reached = &entry;
    }
    const auto* chosen = reached ? reached : lowest;
    if (!chosen) throw std::runtime_error("the table aiOpponents has no opponent");
    return {chosen->first, chosen->second};
}

/// Places a match of the player against the computer and chooses the opponent that the player sees. While that match
/// is placed or runs, asking again answers it again.
Reply RequestPersonalAIMatch(CommandCall& call) {
    const Account account = call.Subject();
    if (!call.backend.HasPlayableDeck(account)) return Reply::Word("ERR_LACK_CARD");
    if (const Fleet::GameSession* live = call.backend.LiveMatchOf(account.id)) {
        const auto& opponents = call.backend.Matches().Opponents();
        const auto chosen = opponents.find(account.id);
        if (chosen != opponents.end() && chosen->second.GetOr("PlacementID", std::string()) == live->gameSessionId) {
            return Reply::Document(chosen->second);
        }
        Log::Warning("Backend : {0} asks for a computer match while {1} is not over", account.id, live->gameSessionId);
        return Reply::Word("ERR_CANNOT_MATCHING");
    }
    // As the game's battle button decides, and for anyone whose ranked search found nobody.
    Matchmaking& matches = call.backend.Matches();
    const bool isOwed = account.totalGameCount <= Matchmaking::kComputerMatchMostGames ||
                        account.losingStreak >= Matchmaking::kComputerMatchLosingStreak ||
                        matches.HasTimedOutTicket(account.id);
    if (!isOwed) {
        Log::Warning("Backend : {0} asks for a computer match that the game would not send it to", account.id);
        return Reply::Word("ERR_CANNOT_MATCHING");
    }
    if (const auto refusal = call.backend.FleetShareRefusal(account.id)) {
        Log::Warning("Backend : no computer match for {0}, {1}", account.id, *refusal);
        return Reply::Word("ERR_FAILED_PLACEMENT");
    }
    const auto [guid, row] = OpponentFor(call.backend.GameRules(), account.rankScore);
    const Fleet::GameSession& session =
        call.backend.MatchFleet().Place(std::string(Matchmaking::kComputerMatch), {account.id});
    if (session.status == "TERMINATED") return Reply::Word("ERR_FAILED_PLACEMENT");
    call.backend.ChargeMatch(session);
    matches.SpendTimedOutTicket(account.id);
    Json opponent = {{"AINick", row.At("Nickname")},
                     {"AIMainCard", row.At("MainCardNo")},
                     {"AIRankScore", std::stoi(row.At("RankScore"))},
                     {"AIDataGUID", guid},
                     {"PlacementID", session.gameSessionId},
                     {"CreationDate", Clock::UtcNow()}};
    call.backend.Matches().SetOpponent(account.id, opponent);
    Log::Info("Backend : {0} plays the computer in {1}", account.id, session.gameSessionId);
    return Reply::Document(opponent);
}

/// The player's own, or the opponent of a match whose server asks.
Reply GetCurMatchingAIInfo(CommandCall& call) {
    const auto& opponents = call.backend.Matches().Opponents();
    const auto found = opponents.find(call.Subject().id);
    if (found == opponents.end()) return Reply::Word("ERR_NO_DATA");
    return Reply::Document(found->second);
}

Reply RemoveCurMatchingAIInfo(CommandCall& call) {
    call.backend.Matches().ForgetOpponent(call.Subject().id);
    return Reply::Word("SUCCEED");
}

/// "playerIds" is a text that holds the JSON list of the matched user ids.
Reply InsertMatchingInfo(CommandCall& call) {
    const Account account = call.Subject();
    // What the game stores is a ticket id, a session id, an address and two user ids: a few hundred bytes.
    size_t bytes = 0;
    for (const char* key : {"matchTicketId", "gameSessionId", "serverIp", "playerIds"}) bytes += call.Text(key).size();
    if (std::cmp_greater(bytes, call.backend.Choices().matchingInfoBytes)) {
        Log::Warning("Backend : {0} stores a matched session of {1} bytes, which is refused", account.id, bytes);
        return Reply::Word("ERR_EXCEED_LENGTH");
    }
    const std::optional<Json> playerIds = Json::TryParse(call.Text("playerIds"));
    if (!playerIds || !playerIds->IsArray()) throw MissingKey("\"playerIds\" holds no list");
    call.backend.Matches().SetMatchingInfo(account.id, {{"matchType", call.Int("matchType")},
                                                        {"matchTicketId", call.Text("matchTicketId")},
                                                        {"gameSessionId", call.Text("gameSessionId")},
                                                        {"serverIp", call.Text("serverIp")},
                                                        {"serverPort", call.Int("serverPort")},
                                                        {"creationDate", Clock::UtcNow()},
                                                        {"matchedPlayerIds", *playerIds}});
    return Reply::Word("SUCCEED");
}

Reply GetMatchingInfo(CommandCall& call) {
    const auto& infos = call.backend.Matches().MatchingInfos();
    const auto found = infos.find(call.Subject().id);
    if (found == infos.end()) return Reply::Word("ERR_NO_DATA");
    return Reply::Document(found->second);
}

/// Its player forgets it, or the server of its match does at the end.
Reply RemoveMatchingInfo(CommandCall& call) {
    call.backend.Matches().ForgetMatchingInfo(call.Subject().id);
    return Reply::Word("SUCCEED");
}

const Commands kCommands = {
    {"GameLift/StartMatchmaking", Access::Self, StartMatchmaking},
    {"GameLift/DescribeMatchmaking", Access::Self, DescribeMatchmaking},
    {"GameLift/StopMatchmaking", Access::AnyPlayer, StopMatchmaking},
    {"GameLift/DescribePlayerSessions", Access::AnyPlayer, DescribePlayerSessions},
    {"GameLift/DescribeGameSessionDetails", Access::AnyPlayer, DescribeGameSessionDetails},
    {"GameLift/DescribeGameSessionPlacement", Access::AnyPlayer, DescribeGameSessionPlacement},
    {"Gamelift/RequestPersonalAIMatch", Access::Self, RequestPersonalAIMatch},
    {"Ingame/RequestGetCurMatchingAIInfo", Access::SelfOrMatchServer, GetCurMatchingAIInfo},
    {"Ingame/RemoveCurMatchingAIInfo", Access::SelfOrMatchServer, RemoveCurMatchingAIInfo},
    {"Ingame/InsertMatchingInfo", Access::Self, InsertMatchingInfo},
    {"Ingame/GetMatchingInfo", Access::Self, GetMatchingInfo},
    {"Ingame/RemoveMatchingInfo", Access::SelfOrMatchServer, RemoveMatchingInfo},
};

}  // namespace
}  // namespace duelgate::devserver
