#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "devserver/Fleet.h"
#include "platform/text/Json.h"

namespace duelgate::devserver {

class Database;

/// The players' matchmaking tickets, the matched session that each player keeps for a rejoin and the computer
/// opponent chosen for each player. The tickets live in memory; once it keeps them in the store, the matched sessions
/// and the chosen opponents outlive a restart of the backend with the matches that the fleet keeps.
class Matchmaking {
public:
    struct Ticket {
        std::string userId;
        std::string ticketId;
        std::string configurationName;
        /// "QUEUED" until paired, "PLACING" until its match listens, then "COMPLETED"; "TIMED_OUT" when nobody came,
        /// "CANCELLED" once stopped, "FAILED" when its match could not be started.
        std::string status = "QUEUED";
        std::string gameSessionId;
        /// Real seconds at which it was queued.
        double queuedAt = 0;
        /// Tells the order of tickets queued at one time.
        int64_t number = 0;
        /// Real seconds at which it ended.
        double endedAt = 0;
        /// Timed out, it has led to the computer match that the game plays in its place.
        bool isSpentOnComputer = false;

        bool HasEnded() const { return status != "QUEUED" && status != "PLACING"; }
        /// Ends it with that status now.
        void End(std::string endStatus);
    };

    /// A ticket that finds no partner for this long ends "TIMED_OUT", so that its player plays the computer.
    static constexpr double kLoneTicketSeconds = 20;
    /// A ticket that has ended is told to every poll of its player for this long, unless the player starts another: a
    /// poll whose answer was lost is followed by another a few seconds later. Then it is forgotten.
    static constexpr double kEndedTicketSeconds = 60;

    /// The game property "MatchType" of each kind of match, spelt as the match server reads it.
    static constexpr std::string_view kRankedMatch = "PsersonalMatch";
    static constexpr std::string_view kComputerMatch = "PersonalMatchAI";

    /// The game's battle button sends a player to the computer in place of the ranked queue with so many games at
    /// most, or a losing streak of so many; any other player plays the computer only once a ranked ticket timed out.
    static constexpr int kComputerMatchMostGames = 3;
    static constexpr int kComputerMatchLosingStreak = 2;

    /// The lowest silver rank score of the game's rank ladder.
    static constexpr int kFirstSilverScore = 250;

    /// The configuration that a player of this rank score searches, as the game names it for the local target: the
    /// ranked one, of bronze below the first silver score.
    static std::string ConfigurationFor(int rankScore);

    /// Queues a ticket in place of the user's earlier one, whatever became of that: a player searches once at a time.
    void Start(const std::string& userId, const std::string& ticketId, const std::string& configurationName);
    /// Tickets are keyed by user as well as by id: two users may make the same id.
    Ticket* Find(const std::string& userId, const std::string& ticketId);

    /// Times out the tickets that have waited their time, pairs queued tickets of one configuration, places their
    /// matches, follows the placements and forgets tickets that ended long enough ago. Run before a ticket is read. A
    /// ticket whose player may not be paired now, as one who still plays another match or has left, waits; a ticket
    /// that has waited its time is never paired, whether or not its player asked meanwhile.
    void Advance(Fleet& fleet, const std::function<bool(const std::string& userId)>& mayPair,
                 const std::function<void(const Fleet::GameSession&)>& onPlaced = {});

    /// The player's ticket timed out a short while ago and has led to no computer match yet.
    bool HasTimedOutTicket(const std::string& userId) const;
    void SpendTimedOutTicket(const std::string& userId);

    /// Forgets the matched sessions and the chosen opponents of matches that the fleet no longer knows, as after a
    /// server that died or never started: nobody can rejoin them, and no server of theirs is left to forget them.
    void ForgetEndedMatches(const Fleet& fleet);

    /// Keeps the matched sessions and the chosen opponents in the store from now on, and takes back those that an
    /// earlier backend on the store kept.
    void Keep(Database& database);

    /// The matched session that a player stored, by user.
    const std::map<std::string, Json>& MatchingInfos() const { return matchingInfos; }
    void SetMatchingInfo(const std::string& userId, Json info);
    void ForgetMatchingInfo(const std::string& userId);
    /// The computer opponent chosen for a player's match, by user.
    const std::map<std::string, Json>& Opponents() const { return opponents; }
    void SetOpponent(const std::string& userId, Json opponent);
    void ForgetOpponent(const std::string& userId);

private:
    Database* store = nullptr;
    std::map<std::string, Json> matchingInfos;
    std::map<std::string, Json> opponents;
    /// By user.
    std::map<std::string, Ticket> tickets;
    int64_t ticketCount = 0;
};

}  // namespace duelgate::devserver
