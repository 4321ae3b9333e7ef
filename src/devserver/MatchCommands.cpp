// A match's players: what its server loads of each of them, and the placement of a match by a developer, which
// matchmaking does not need.
#include "devserver/Backend.h"
#include "devserver/Commands.h"
#include "devserver/LobbyRecords.h"
#include "platform/log/Log.h"

namespace duelgate::devserver {
namespace {

/// The game property "MatchType" of a ranked match, spelt as the match server reads it.
constexpr std::string_view kPersonalMatch = "PsersonalMatch";
constexpr int kPlayersOfAMatch = 2;

/// The player's current deck as `DeckData`, each card at the level that the player has it.
Json MatchDeck(Backend& backend, const Account& account) {
    std::map<std::string, int> levels;
    for (const OwnedCard& card : backend.Store().Inventory(account.id)) levels[card.cardNo] = card.level;
    Json list = Json::Array();
    for (const auto& [cardNo, count] : backend.Store().Deck(account.id, account.deckIndex)) {
        const auto level = levels.find(cardNo);
        list.Add({{"cardKey", cardNo}, {"cardCount", count}, {"level", level == levels.end() ? 1 : level->second}});
    }
    return list;
}

/// Only the match server of the player's own match asks (`Access::MatchServer`).
Reply InGamePlayerDataSingle(CommandCall& call) {
    const Account account = call.Subject();
    Json deck = MatchDeck(call.backend, account);
    if (deck.Count() == 0) return Reply::Word("ERR_NO_DECK");
    return Reply::Document({
        {"PlayerData",
         {{"ID", account.id},
          {"Nickname", account.nickname},
          {"winningStreak", account.winningStreak},
          {"currentSeasonRankScore", account.rankScore},
          {"mainCardNo", account.mainCardNo},
          {"losingStreak", account.losingStreak}}},
        {"PlayerDeck", std::move(deck)},
        {"PlayerEmoticonIDList", EmoticonSlotRecords(call.backend, account)},
        // Players keep no map skin here, so every match stands on the first one.
        {"mapSkinAttributeData", {{"index", 0}, {"cardList", Json::Array()}}},
    });
}

/// Places a ranked match of two accounts, north first, and answers its game session with each player's session: the
/// way in for tests and developers. The server listens once the session's status is "ACTIVE".
Reply PlaceMatch(CommandCall& call) {
    const Json* ids = call.request.Find("PlayerIds");
    if (!ids || !ids->IsArray() || ids->Count() != kPlayersOfAMatch) {
        throw MissingKey("\"PlayerIds\" is no list of two user ids");
    }
    std::vector<std::string> playerIds;
    for (const Json& id : ids->Items()) {
        if (!id.IsText()) throw MissingKey("\"PlayerIds\" holds a value that is no user id");
        if (!call.backend.Store().Find(id.ToText())) throw NoRecord("\"PlayerIds\" names no account");
        playerIds.push_back(id.ToText());
    }
    if (playerIds[0] == playerIds[1]) throw MissingKey("\"PlayerIds\" names one account twice");

    const Fleet::GameSession& session = call.backend.MatchFleet().Place(std::string(kPersonalMatch), playerIds);
    Log::Info("Backend : a developer placed the match {0} on port {1}", session.gameSessionId, session.port);
    Json players = Json::Array();
    for (const Fleet::PlayerSession& player : session.playerSessions) {
        players.Add({{"PlayerId", player.playerId}, {"PlayerSessionId", player.playerSessionId}});
    }
    return Reply::Document({{"GameSessionId", session.gameSessionId},
                            {"IpAddress", session.ipAddress},
                            {"Port", session.port},
                            {"Status", session.status},
                            {"PlayerSessions", std::move(players)}});
}

/// The caller's own seat in a placed match that has not ended, for a game whose developer setting lets its
/// battle button take it there without matchmaking. "ERR_NO_DATA" when the caller has none.
Reply PlacedSeat(CommandCall& call) {
    const std::string& playerId = call.caller.playerId.value();
    for (const Fleet::GameSession* session : call.backend.MatchFleet().GameSessionsOfPlayer(playerId)) {
        if (session->status == "TERMINATED") continue;
        for (const Fleet::PlayerSession& player : session->playerSessions) {
            if (player.playerId != playerId) continue;
            return Reply::Document({{"GameSessionId", session->gameSessionId},
                                    {"IpAddress", session->ipAddress},
                                    {"Port", session->port},
                                    {"PlayerSessionId", player.playerSessionId}});
        }
    }
    return Reply::Word("ERR_NO_DATA");
}

/// Ends a placed match as the fleet's operator would: its server hears of it at its next question, and ends.
Reply TerminateMatch(CommandCall& call) {
    Fleet::GameSession* session = call.backend.MatchFleet().FindGameSession(call.Text("GameSessionId"));
    if (!session) throw NoRecord("no match of that game session");
    call.backend.MatchFleet().SetStatus(*session, "TERMINATED");
    Log::Info("Backend : a developer terminated the match {0}", session->gameSessionId);
    return Reply::Word("SUCCEED");
}

/// The player's matches that the fleet still runs or places, each with its status, for a client that lost its match
/// and asks whether it can go back. "ERR_NO_DATA" when there is none.
Reply CheckGameSessionActive(CommandCall& call) {
    const Account account = call.Subject();
    Json details = Json::Array();
    for (const Fleet::GameSession* session : call.backend.MatchFleet().GameSessionsOfPlayer(account.id)) {
        details.Add({{"GameSession",
                      {{"GameSessionId", session->gameSessionId},
                       {"IpAddress", session->ipAddress},
                       {"Port", session->port},
                       {"Status", session->status}}}});
    }
    if (details.Count() == 0) return Reply::Word("ERR_NO_DATA");
    return Reply::Document({{"GameSessionDetails", std::move(details)}});
}

const Commands kCommands = {
    {"Ingame/GetInGamePlayerData_Single", Access::SelfOrMatchServer, InGamePlayerDataSingle},
    {"Gamelift/CheckGameSessionActive", Access::Self, CheckGameSessionActive},
    {"Dev/PlaceMatch", Access::Developer, PlaceMatch},
    {"Dev/TerminateMatch", Access::Developer, TerminateMatch},
    {"Dev/PlacedSeat", Access::Developer, PlacedSeat},
};

}  // namespace
}  // namespace duelgate::devserver
