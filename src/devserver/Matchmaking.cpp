#include "devserver/Matchmaking.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/time/Clock.h"

namespace duelgate::devserver {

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

}  // namespace duelgate::devserver
