#pragma once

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
#include "devserver/Fleet.h"
#include "devserver/Matchmaking.h"
#include "devserver/Rules.h"
#include "devserver/Server.h"
#include "devserver/TimeBoxes.h"
#include "devserver/Trophies.h"

namespace duelgate::devserver {

/// The local backend: the commands, the version check, the bundle files and the channel's events.
class Backend : public ServerHandler {
public:
    /// Opens the database and reads the tables; throws if either cannot be used.
    Backend(BackendSettings settings, ChannelOutput& output);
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
    const Rules& GameRules() const { return gameRules; }
    const BackendSettings& Choices() const { return backendSettings; }
    Fleet& MatchFleet() { return fleet; }
    Matchmaking& Matches() { return matchmaking; }

    /// One connection of the channel.
    struct Connection {
        std::string peerAddress;
        /// The signed-in player; empty before a log-in.
        std::string accountId;
        /// The match server's game session, once it is granted.
        std::optional<std::string> gameSessionId;
        int status = -1;
    };
    Connection* FindConnection(ChannelId channel);

    /// The connection is now the account's, once the event's transaction is committed. Any other connection of the
    /// account is put out then.
    void SignIn(ChannelId channel, std::string_view accountId);
    void SignOut(ChannelId channel);

    /// Sends on the channel once the event being answered has been stored; at once outside an event.
    void Emit(ChannelId channel, std::string_view name, std::optional<std::string> argument);
    void AfterCommit(std::function<void()> action);

    /// A token for a match server's connection; good until the backend stops.
    std::string GrantMatchServer(ChannelId channel, std::string_view gameSessionId);

    /// How long a connection that was put out may keep its socket before the backend closes it.
    static constexpr std::chrono::milliseconds kPutOutGrace{1000};

private:
    HttpAnswer RunCommand(const HttpExchange& exchange, std::string_view name);
    HttpAnswer VersionCheck(const HttpExchange& exchange);
    HttpAnswer BundleFile(std::string_view name);
    /// Why the caller may not run the command; nothing if it may.
    std::optional<std::string> Refusal(const Command& command, const Json& request, const Caller& caller);

    BackendSettings backendSettings;
    ChannelOutput& channelOutput;
    Database database;
    Rules gameRules;
    std::unique_ptr<Accounts> accountStore;
    std::unique_ptr<Trophies> trophyStore;
    std::unique_ptr<TimeBoxes> timeBoxStore;
    std::unique_ptr<Attendance> attendanceStore;
    std::map<ChannelId, Connection> connections;
    /// What the event being answered sends, held back until its transaction is committed.
    std::optional<std::vector<std::function<void()>>> outbox;
    /// By the fingerprint of their tokens.
    std::map<std::string, std::string> matchServerTokens;
    Fleet fleet;
    Matchmaking matchmaking;
};

}  // namespace duelgate::devserver
