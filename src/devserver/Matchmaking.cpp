#include "devserver/Matchmaking.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/time/Clock.h"

namespace duelgate::devserver {

std::string Matchmaking::ConfigurationFor(int rankScore) {
    return rankScore < kFirstSilverScore ? "DEVPersonalMatch-Bronze" : "DEVPersonalMatch";
}

void Matchmaking::Start(const std::string& userId, const std::string& ticketId, const std::string& configurationName) {
    std::erase_if(tickets,
                  [&](const Ticket& ticket) { return ticket.userId == userId && ticket.ticketId == ticketId; });
    for (Ticket& ticket : tickets) {
        if (ticket.userId == userId && ticket.status == "QUEUED") ticket.status = "CANCELLED";
    }
    tickets.push_back({userId, ticketId, configurationName, "QUEUED", {}, Clock::RealNow()});
}

Matchmaking::Ticket* Matchmaking::Find(const std::string& userId, const std::string& ticketId) {
    const auto found = std::ranges::find_if(
        tickets, [&](const Ticket& ticket) { return ticket.userId == userId && ticket.ticketId == ticketId; });
    return found == tickets.end() ? nullptr : &*found;
}

void Matchmaking::Advance(Fleet& fleet) {
    for (Ticket& first : tickets) {
        if (first.status != "QUEUED") continue;
        for (Ticket& second : tickets) {
            if (&second == &first || second.status != "QUEUED" || second.userId == first.userId ||
                second.configurationName != first.configurationName) {
                continue;
            }
            const Fleet::GameSession& session = fleet.Place(std::string(kRankedMatch), {first.userId, second.userId});
            Log::Info("Backend : matched {0} and {1} in {2}", first.userId, second.userId, session.gameSessionId);
            for (Ticket* ticket : {&first, &second}) {
                ticket->status = "PLACING";
                ticket->gameSessionId = session.gameSessionId;
            }
            break;
        }
    }
    const double now = Clock::RealNow();
    for (Ticket& ticket : tickets) {
        if (ticket.status == "QUEUED" && now - ticket.queuedAt >= kLoneTicketSeconds) ticket.status = "TIMED_OUT";
        if (ticket.status != "PLACING") continue;
        const Fleet::GameSession* session = fleet.FindGameSession(ticket.gameSessionId);
        if (!session || session->status == "TERMINATED") {
            ticket.status = "FAILED";
        } else if (session->status == "ACTIVE") {
            ticket.status = "COMPLETED";
        }
    }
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
