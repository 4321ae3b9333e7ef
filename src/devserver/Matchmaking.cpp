/*
 * Pairs waiting players into ranked matches and remembers what each player was told of a match and
 * an opponent. Start queues a ticket, and repeated calls of Advance move it on: from QUEUED to
 * TIMED_OUT, or through PLACING to COMPLETED or FAILED, until it is dropped some time after its
 * end. Tickets live in memory only. The matching infos and opponents are also written to the
 * database once Keep has been called, and ForgetEndedMatches removes those whose game session the
 * fleet no longer knows.
 */
#include "devserver/Matchmaking.h"

#include <algorithm>

#include "devserver/Database.h"
#include "platform/log/Log.h"
#include "platform/time/Clock.h"

namespace duelgate::devserver {

// Advance pairs only tickets of the same configuration, so the name also decides whom a ticket can
// meet. A score of exactly kFirstSilverScore already gets the second name.
std::string Matchmaking::ConfigurationFor(int rankScore) {
    return rankScore < kFirstSilverScore ? "DEVPersonalMatch-Bronze" : "DEVPersonalMatch";
}

void Matchmaking::Start(const std::string& userId, const std::string& ticketId, const std::string& configurationName) {
    // A user has one ticket at a time: a new start replaces the old one, whose id Find then no
    // longer accepts. The running number keeps the order of arrival even if two starts read the
    // same time.
    tickets[userId] = {userId, ticketId, configurationName, "QUEUED", {}, Clock::RealNow(), ++ticketCount};
}

Matchmaking::Ticket* Matchmaking::Find(const std::string& userId, const std::string& ticketId) {
    const auto found = tickets.find(userId);
    return found == tickets.end() || found->second.ticketId != ticketId ? nullptr : &found->second;
}

void Matchmaking::Ticket::End(std::string endStatus) {
    status = std::move(endStatus);
    endedAt = Clock::RealNow();
}

void Matchmaking::Advance(Fleet& fleet, const std::function<bool(const std::string& userId)>& mayPair,
                          const std::function<void(const Fleet::GameSession&)>& onPlaced) {
    const double now = Clock::RealNow();
    for (auto& [userId, ticket] : tickets) {
        // Before the pairing, so that a ticket which has waited too long is not matched in the
        // same pass.
        if (ticket.status == "QUEUED" && now - ticket.queuedAt >= kLoneTicketSeconds) ticket.End("TIMED_OUT");
    }
    // Oldest first, each is paired with the one before it of its configuration that still waits for a partner.
    std::vector<Ticket*> queued;
    for (auto& [userId, ticket] : tickets) {
        // A ticket that may not pair now stays QUEUED for a later pass, and its waiting time runs
        // on.
        if (ticket.status == "QUEUED" && mayPair(userId)) queued.push_back(&ticket);
    }
    std::ranges::sort(queued, {}, &Ticket::number);
    std::map<std::string, Ticket*> waiting;
    for (Ticket* second : queued) {
        Ticket& ticket = *second;
        // With A, B and C queued in one configuration, A is put down as waiting, B finds A and is
        // paired, and C waits in turn. C then stays QUEUED until a later pass brings a partner.
        const auto [partner, isFirst] = waiting.try_emplace(ticket.configurationName, &ticket);
        if (isFirst) continue;
        Ticket& first = *partner->second;
        // Only the pointer's entry goes; `first` refers to the ticket itself and stays valid.
        waiting.erase(partner);
        const Fleet::GameSession& session = fleet.Place(std::string(kRankedMatch), {first.userId, ticket.userId});
        Log::Info("Backend : matched {0} and {1} in {2}", first.userId, ticket.userId, session.gameSessionId);
        // The callback runs while both tickets still read QUEUED and do not have their session's
        // id yet.
        if (onPlaced) onPlaced(session);
        for (Ticket* paired : {&first, &ticket}) {
            paired->status = "PLACING";
            paired->gameSessionId = session.gameSessionId;
        }
    }
    // This includes the tickets paired just above, so a session that is already ACTIVE completes
    // them in the same pass.
    for (auto& [userId, ticket] : tickets) {
        if (ticket.status != "PLACING") continue;
        const Fleet::GameSession* session = fleet.FindGameSession(ticket.gameSessionId);
        if (!session || session->status == "TERMINATED") {
            ticket.End("FAILED");
        } else if (session->status == "ACTIVE") {
            ticket.End("COMPLETED");
        }
    }
    // An ended ticket is kept for a while, so that its outcome can still be looked up.
    std::erase_if(tickets, [&](const auto& entry) {
        return entry.second.HasEnded() && now - entry.second.endedAt >= kEndedTicketSeconds;
    });
}

bool Matchmaking::HasTimedOutTicket(const std::string& userId) const {
    const auto found = tickets.find(userId);
    // The age is checked here too, as an expired ticket stays in the map until the next Advance.
    return found != tickets.end() && found->second.status == "TIMED_OUT" && !found->second.isSpentOnComputer &&
           Clock::RealNow() - found->second.endedAt < kEndedTicketSeconds;
}

void Matchmaking::SpendTimedOutTicket(const std::string& userId) {
    if (const auto found = tickets.find(userId); found != tickets.end()) found->second.isSpentOnComputer = true;
}

namespace {

/// The key of the game session in a matched session, and in a chosen opponent.
constexpr const char* kMatchingInfoSession = "gameSessionId";
constexpr const char* kOpponentSession = "PlacementID";

}  // namespace

void Matchmaking::Keep(Database& database) {
    // Only the address is kept, so the database must outlive this object. Until this call the
    // setters and forgetters work in memory alone.
    store = &database;
    store->Script(R"(
        CREATE TABLE IF NOT EXISTS matching_infos (player_id TEXT PRIMARY KEY, game_session_id TEXT NOT NULL,
                                                   info TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS chosen_opponents (player_id TEXT PRIMARY KEY, game_session_id TEXT NOT NULL,
                                                     opponent TEXT NOT NULL);
    )");
    for (const SqlRow& row : store->Query("SELECT player_id, info FROM matching_infos")) {
        // A row whose text does not parse is left out of memory, and the loading goes on.
        if (std::optional<Json> info = Json::TryParse(row.Text(1))) matchingInfos[row.Text(0)] = std::move(*info);
    }
    for (const SqlRow& row : store->Query("SELECT player_id, opponent FROM chosen_opponents")) {
        if (std::optional<Json> opponent = Json::TryParse(row.Text(1))) opponents[row.Text(0)] = std::move(*opponent);
    }
}

void Matchmaking::SetMatchingInfo(const std::string& userId, Json info) {
    if (store) {
        // Written before the move below, which empties `info`. The session's id gets its own
        // column so that ForgetEndedMatches can delete by it without reading the JSON.
        store->Run("INSERT OR REPLACE INTO matching_infos (player_id, game_session_id, info) VALUES (?, ?, ?)",
                   {userId, info.GetOr(kMatchingInfoSession, std::string()), info.Write()});
    }
    matchingInfos[userId] = std::move(info);
}

void Matchmaking::ForgetMatchingInfo(const std::string& userId) {
    if (store) store->Run("DELETE FROM matching_infos WHERE player_id = ?", {userId});
    matchingInfos.erase(userId);
}

void Matchmaking::SetOpponent(const std::string& userId, Json opponent) {
    if (store) {
        store->Run("INSERT OR REPLACE INTO chosen_opponents (player_id, game_session_id, opponent) VALUES (?, ?, ?)",
                   {userId, opponent.GetOr(kOpponentSession, std::string()), opponent.Write()});
    }
    opponents[userId] = std::move(opponent);
}

void Matchmaking::ForgetOpponent(const std::string& userId) {
    if (store) store->Run("DELETE FROM chosen_opponents WHERE player_id = ?", {userId});
    opponents.erase(userId);
}

void Matchmaking::ForgetEndedMatches(const Fleet& fleet) {
    std::vector<std::string> ended;
    // Besides answering, it collects the session's id for the deletes below. Two players of one
    // match add the same id twice, which is harmless, as the second delete finds no row.
    const auto hasEnded = [&](const std::pair<const std::string, Json>& entry, const char* key) {
        const std::string gameSessionId = entry.second.GetOr(key, std::string());
        if (fleet.FindGameSession(gameSessionId)) return false;
        Log::Info("Backend : {0} forgets the ended match {1}", entry.first, gameSessionId);
        ended.push_back(gameSessionId);
        return true;
    };
    std::erase_if(matchingInfos, [&](const auto& entry) { return hasEnded(entry, kMatchingInfoSession); });
    std::erase_if(opponents, [&](const auto& entry) { return hasEnded(entry, kOpponentSession); });
    // Memory is cleared first and with or without a store, so a failing database cannot keep an
    // ended match alive for the players here.
    if (!store || ended.empty()) return;
    try {
        Database::Transaction transaction(*store);
        for (const std::string& gameSessionId : ended) {
            store->Run("DELETE FROM matching_infos WHERE game_session_id = ?", {gameSessionId});
            store->Run("DELETE FROM chosen_opponents WHERE game_session_id = ?", {gameSessionId});
        }
        transaction.Commit();
    } catch (const std::exception& error) {
        // What the store still holds of them is forgotten at the next look, as the fleet no longer knows their matches.
        Log::Warning("Backend : the store still holds what the players kept of ended matches, {0}", error.what());
    }
}

}  // namespace duelgate::devserver
