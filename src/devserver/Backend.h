#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/Accounts.h"
#include "devserver/Attendance.h"
#include "devserver/BackendSettings.h"
#include "devserver/ChannelEvents.h"
#include "devserver/Commands.h"
#include "devserver/Database.h"
#include "devserver/Decks.h"
#include "devserver/Fleet.h"
#include "devserver/Friends.h"
#include "devserver/LogInFailures.h"
#include "devserver/Matchmaking.h"
#include "devserver/Quests.h"
#include "devserver/RequestAnswers.h"
#include "devserver/RequestRate.h"
#include "devserver/Rules.h"
#include "devserver/Seasons.h"
#include "devserver/Server.h"
#include "devserver/Settlements.h"
#include "devserver/Shop.h"
#include "devserver/TimeBoxes.h"
#include "devserver/Trophies.h"

namespace duelgate::devserver {

/// The local backend: the commands, the version check, the bundle files and the channel's events.
class Backend : public ServerHandler {
public:
    /// Opens the database and reads the tables; throws if either cannot be used. `keptStoreHold` is the descriptor of
    /// the store's hold that an earlier image of this process kept open through its `exec` (`Database::Hold`).
    Backend(BackendSettings settings, ChannelOutput& output, std::optional<int> keptStoreHold = std::nullopt);
    ~Backend() override;

    HttpAnswer OnRequest(const HttpExchange& request) override;
    void OnChannelOpen(ChannelId channel, const std::string& peerAddress) override;
    void OnChannelEvent(ChannelId channel, std::string_view name, std::optional<std::string> argument) override;
    void OnChannelClose(ChannelId channel) override;

    // For the handlers.

    Accounts& Store() { return *accountStore; }
    Trophies& TrophyStore() { return *trophyStore; }
    TimeBoxes& TimeBoxStore() { return *timeBoxStore; }
    Attendance& AttendanceStore() { return *attendanceStore; }
    Quests& QuestStore() { return *questStore; }
    Decks& DeckStore() { return *deckStore; }
    Friends& FriendStore() { return *friendStore; }
    Database& Data() { return database; }
    Settlements& SettlementStore() { return *settlementStore; }
    Shop& ShopStore() { return *shopStore; }
    Seasons& SeasonStore() { return *seasonStore; }
    const Rules& GameRules() const { return gameRules; }
    const BackendSettings& Choices() const { return backendSettings; }
    /// This backend's hold of its store, for a start again that keeps it.
    const FileHold& StoreHold() const { return storeHold; }
    LogInFailures& PasswordFailures() { return passwordFailures; }
    /// Wrong transfer codes, by connection, by account and by device, and in total.
    LogInFailures& TransferCodeFailures() { return transferCodeFailures; }
    /// The key of a connection among the keys of accounts, which are letters and digits only.
    static std::string ConnectionKey(ChannelId channel);
    Fleet& MatchFleet() { return fleet; }
    Matchmaking& Matches() { return matchmaking; }

    /// The match of the player's that the fleet places or runs and that has not been settled for them; none if there
    /// is none. A player plays one match at a time.
    const Fleet::GameSession* LiveMatchOf(const std::string& playerId);

    /// One connection of the channel.
    struct Connection {
        std::string peerAddress;
        /// The signed-in player; empty before a log-in.
        std::string accountId;
        /// The match server's game session, once it is granted.
        std::optional<std::string> gameSessionId;
        int status = -1;
        /// Events that name their sender, come before any log-in: they wait for the next one.
        std::vector<std::pair<std::string, std::optional<std::string>>> held;
        /// Tells a hold's time-out from that of a later hold.
        int holdCount = 0;
        /// Signed in elsewhere since, or banned: a client comes back on a new connection, so nothing here waits any
        /// more.
        bool isPutOut = false;
        /// A player has logged in on it, or a match server signed in, at some time.
        bool hasSignedIn = false;
        /// Sign-ups with a password that it began.
        int passwordSignUps = 0;
        /// Log-ins whose password is being checked, or waiting for it.
        int passwordChecks = 0;
        /// The accounts that sign-ups on it made.
        int signUps = 0;
        /// The fingerprint of the device that its log-in named; empty if it named none.
        std::string deviceFingerprint;
    };
    Connection* FindConnection(ChannelId channel);
    /// The connection that the account is signed in on.
    std::optional<ChannelId> ConnectionOf(std::string_view accountId) const;

    /// The connection is now the account's, once the event's transaction is committed. Any other connection of the
    /// account is put out then.
    void SignIn(ChannelId channel, std::string_view accountId);
    void SignOut(ChannelId channel);

    /// Sends on the channel once the event being answered has been stored; at once outside an event.
    void Emit(ChannelId channel, std::string_view name, std::optional<std::string> argument);
    void AfterCommit(std::function<void()> action);
    /// Runs the action after the delay, outside any event.
    void Later(std::chrono::milliseconds delay, std::function<void()> action);

    /// Why the fleet places no new match for the player now, whatever the match: the player must be signed in on the
    /// channel, and its connection and its connection's address hold no more than their share of the fleet. Nothing
    /// if it may.
    std::optional<std::string> FleetShareRefusal(const std::string& playerId) {
        ForgetEndedCharges();
        return ShareRefusalOf(playerId);
    }
    /// The same for many players in a row: ended matches are forgotten once, before them.
    void ForgetEndedCharges();
    std::optional<std::string> ShareRefusalOf(const std::string& playerId) const;
    /// The match, just placed, counts against the share of each of its players' connections until it ends or is
    /// settled for that player.
    void ChargeMatch(const Fleet::GameSession& session);
    /// A deck that the deck page lets the player take into a match.
    bool HasPlayableDeck(const Account& account);

    /// A token for a match server's connection: one of a match is good until the fleet forgets that match, one of no
    /// match until its connection closes or asks again.
    std::string GrantMatchServer(ChannelId channel, std::string_view gameSessionId);

    /// Once the event's transaction is committed, hashes the password away from the server's thread, and then answers
    /// with `then` on it, as an event is answered. The connection's sign-ups and those being hashed are limited: past
    /// them the event is answered "ERR_DB" at once.
    void HashPasswordThen(ChannelId channel, std::string_view result, std::string password,
                          std::function<void(ChannelCall& call, const std::string& hash)> then);
    /// The same for a log-in's check of a password against its hash, within the same bounds: `perConnection` checks
    /// of one connection at once, and the checks and sign-ups together `atOnce`.
    void CheckPasswordThen(ChannelId channel, std::string_view result, std::string password, std::string hash,
                           std::function<void(ChannelCall& call, bool matches)> then);
    /// Whether a check would be taken now: one that would not is refused before the account is looked up.
    bool HasRoomToCheckPassword(ChannelId channel);
    /// Whether an account may be made now for a connection from the address, within what its address and all
    /// addresses together may make in the settings' window; logs why not if not. `TakeSignUp` also counts it.
    bool MaySignUpFrom(const std::string& peerAddress);
    bool TakeSignUp(const std::string& peerAddress);

    /// How long a connection that was put out may keep its socket before the backend closes it.
    static constexpr std::chrono::milliseconds kPutOutGrace{1000};
    /// How long events that name their sender wait for a log-in on a connection without one; then they are refused.
    static constexpr std::chrono::milliseconds kSignInWait{3000};

private:
    void Answer(ChannelId channel, const ChannelEvent& event, const std::optional<std::string>& argument);
    /// Runs a handler of the channel in its transaction, and sends what it sends once that is committed.
    void Run(ChannelId channel, std::string_view name, std::string_view result, const std::optional<Json>& payload,
             const std::function<void(ChannelCall& call)>& handler);
    /// Answers what waited on the connection, in the order it came.
    void ReleaseHeld(ChannelId channel);
    /// Whether one more event may wait on the connection for its log-in, within the settings' bounds.
    bool HasRoomToHold(const Connection& connection, const std::optional<std::string>& argument) const;
    HttpAnswer RunCommand(const HttpExchange& exchange, std::string_view name);
    /// Runs a step of a season's end in its transaction, and copies the store's log into its file in the background.
    void SettleSeasonStep(const std::function<void()>& step);
    void ScheduleSeasonStep(std::function<void()> step);
    /// Sends what the outbox held back, each guarded on its own, and empties it.
    void SendHeld(std::string_view after);
    HttpAnswer VersionCheck(const HttpExchange& exchange);
    /// Stores the accounts' latest times in a transaction that has written since `changesBefore`.
    void KeepClocksIfWritten(int64_t changesBefore);
    HttpAnswer BundleFile(std::string_view name);
    /// Why the caller may not run the command; nothing if it may.
    std::optional<std::string> Refusal(const Command& command, const Json& request, const Caller& caller);
    /// Whether the account has room for one more request within its rate, over all its connections.
    bool HasRoomForRequest(const std::string& accountId);

    BackendSettings backendSettings;
    ChannelOutput& channelOutput;
    /// The store's file, held before the store is opened and let go only after every connection to it is closed, as
    /// the store's locks on the file go with the first descriptor of it that the process closes: so it comes before
    /// them.
    FileHold storeHold;
    Database database;
    Rules gameRules;
    std::unique_ptr<Accounts> accountStore;
    std::unique_ptr<Trophies> trophyStore;
    std::unique_ptr<TimeBoxes> timeBoxStore;
    std::unique_ptr<Attendance> attendanceStore;
    std::unique_ptr<Quests> questStore;
    std::unique_ptr<Decks> deckStore;
    std::unique_ptr<Friends> friendStore;
    std::unique_ptr<Settlements> settlementStore;
    std::unique_ptr<Shop> shopStore;
    std::unique_ptr<Seasons> seasonStore;
    std::unique_ptr<RequestAnswers> requestAnswers;
    /// The store, for the background's copies of its log into the file; only that thread uses it.
    std::unique_ptr<Database> checkpointer;
    bool isCheckpointing = false;
    /// How long the last step of a season's end held the thread.
    std::chrono::milliseconds lastSeasonStep{0};
    /// The step that a step of the season's end asks for next, put off until that step's time is known.
    std::optional<std::function<void()>> nextSeasonStep;
    bool isSettlingSeasonStep = false;
    std::map<ChannelId, Connection> connections;
    /// What the event being answered sends, held back until its transaction is committed.
    std::optional<std::vector<std::function<void()>>> outbox;
    struct MatchServerToken {
        std::string gameSessionId;
        ChannelId channel = 0;
    };
    /// By the fingerprint of their tokens.
    std::map<std::string, MatchServerToken> matchServerTokens;
    /// Password sign-ups being hashed, and log-ins' passwords being checked, or waiting for it.
    int passwordSignUpsAtOnce = 0;
    /// The rate of each account's requests that has sent some lately.
    std::map<std::string, RequestRate> accountRates;
    /// The sign-ups taken within the window, oldest first, each by the address that made it, and their count for
    /// each address: an address is forgotten with its last sign-up, so no more are kept than the window's total.
    struct SignUp {
        double at = 0;
        std::string address;
    };
    std::deque<SignUp> recentSignUps;
    struct AddressSignUps {
        int count = 0;
        /// Its refusal is told in one line until its oldest sign-up leaves the window.
        bool isRefusalTold = false;
    };
    std::map<std::string, AddressSignUps, std::less<>> recentSignUpsByAddress;
    bool isSignUpRefusalTold = false;
    /// A placed match's charge to a player's connection and its address.
    struct MatchCharge {
        std::string gameSessionId;
        std::string playerId;
        ChannelId channel;
        std::string peerAddress;
    };
    std::vector<MatchCharge> matchCharges;
    Fleet fleet;
    Matchmaking matchmaking;
    LogInFailures passwordFailures;
    LogInFailures transferCodeFailures;
};

}  // namespace duelgate::devserver
