#include "devserver/Matchmaking.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/time/Clock.h"

namespace duelgate::devserver {

std::string Matchmaking::ConfigurationFor(int rankScore) {
    return rankScore < kFirstSilverScore ? "DEVPersonalMatch-Bronze" : "DEVPersonalMatch";
}

void Matchmaking::Start(const std::string& userId, const std::string& ticketId, const std::string& configurationName) {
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
        if (ticket.status == "QUEUED" && now - ticket.queuedAt >= kLoneTicketSeconds) ticket.End("TIMED_OUT");
    }
    // Oldest first, each is paired with the one before it of its configuration that still waits for a partner.
    std::vector<Ticket*> queued;
    for (auto& [userId, ticket] : tickets) {
        if (ticket.status == "QUEUED" && mayPair(userId)) queued.push_back(&ticket);
    }
    std::ranges::sort(queued, {}, &Ticket::number);
    std::map<std::string, Ticket*> waiting;
    for (Ticket* second : queued) {
        Ticket& ticket = *second;
        const auto [partner, isFirst] = waiting.try_emplace(ticket.configurationName, &ticket);
        if (isFirst) continue;
        Ticket& first = *partner->second;
        waiting.erase(partner);
        const Fleet::GameSession& session = fleet.Place(std::string(kRankedMatch), {first.userId, ticket.userId});
        Log::Info("Backend : matched {0} and {1} in {2}", first.userId, ticket.userId, session.gameSessionId);
        if (onPlaced) onPlaced(session);
        for (Ticket* paired : {&first, &ticket}) {
            paired->status = "PLACING";
            paired->gameSessionId = session.gameSessionId;
        }
    }
    for (auto& [userId, ticket] : tickets) {
        if (ticket.status != "PLACING") continue;
        const Fleet::GameSession* session = fleet.FindGameSession(ticket.gameSessionId);
        if (!session || session->status == "TERMINATED") {
            ticket.End("FAILED");
        } else if (session->status == "ACTIVE") {
            ticket.End("COMPLETED");
        }
    }
    std::erase_if(tickets, [&](const auto& entry) {
        return entry.second.HasEnded() && now - entry.second.endedAt >= kEndedTicketSeconds;
    });
}

bool Matchmaking::HasTimedOutTicket(const std::string& userId) const {
    const auto found = tickets.find(userId);
    return found != tickets.end() && found->second.status == "TIMED_OUT" && !found->second.isSpentOnComputer &&
           Clock::RealNow() - found->second.endedAt < kEndedTicketSeconds;
}

void Matchmaking::SpendTimedOutTicket(const std::string& userId) {
    if (const auto found = tickets.find(userId); found != tickets.end()) found->second.isSpentOnComputer = true;
}

void Matchmaking::ForgetEndedMatches(const Fleet& fleet) {
    const auto hasEnded = [&](const std::pair<const std::string, Json>& entry, const char* key) {
        const std::string gameSessionId = entry.second.GetOr(key, std::string());
        if (fleet.FindGameSession(gameSessionId)) return false;
        Log::Info("Backend : {0} forgets the ended match {1}", entry.first, gameSessionId);
        return true;
    };
    std::erase_if(matchingInfos, [&](const auto& entry) { return hasEnded(entry, "gameSessionId"); });
    std::erase_if(opponents, [&](const auto& entry) { return hasEnded(entry, "PlacementID"); });
}

}  // namespace duelgate::devserver
