#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace duelgate::devserver {

class Database;

/// The hosting fleet of the local backend: one match server process for each game session, each known by the secret
/// that it was started with. Once it keeps its matches in the store, a backend that starts again on that store knows
/// the servers that still run, with their game and player sessions, and forgets those whose process has gone; without
/// a store it lives in memory. A server ends when it can no longer reach its fleet for a while.
class Fleet {
public:
    struct PlayerSession {
        std::string playerId;
        std::string playerSessionId;
        bool isAccepted = false;
    };

    struct GameSession {
        std::string gameSessionId;
        std::string ipAddress = "127.0.0.1";
        int port = 0;
        int maximumPlayerSessionCount = 2;
        /// The value of the game property "MatchType".
        std::string matchType;
        std::vector<PlayerSession> playerSessions;
        /// "ACTIVATING" until its server listens, then "ACTIVE"; "TERMINATED" at the end, or when no server started.
        std::string status = "ACTIVATING";
    };

    /// Starts a process: the port it is to listen on and the secret it proves itself with. Answers its process id, or
    /// nothing if it could not be started.
    using Launcher = std::function<std::optional<int>(int port, const std::string& processSecret)>;

    /// Starts the match server program, which reaches the backend at its command address. The settings' arguments
    /// (as "--set", "KEY=VALUE") follow its own, so that it runs with the backend's choices.
    static Launcher MatchServers(std::filesystem::path program, std::string commandAddress,
                                 std::vector<std::string> settingArguments = {});

    explicit Fleet(Launcher launcher = {}) : launcher(std::move(launcher)) {}
    void SetLauncher(Launcher newLauncher) { launcher = std::move(newLauncher); }
    /// No more match servers than these run at once.
    void SetServerLimit(int limit) { serverLimit = limit; }
    /// A server whose ready call has not come within this time of its start is given up: see `Reap`.
    void SetReadyLimit(std::chrono::seconds limit) { readyLimit = limit; }

    /// Keeps the fleet's game sessions, player sessions and processes in the store from now on, the secrets by their
    /// fingerprints only, and takes back what an earlier backend on the store kept: the matches whose server still
    /// runs, with their ports claimed again. A kept process whose id no longer names the process that was started,
    /// as one that ended while no backend ran, is forgotten with its match. A kept match that no player has joined yet
    /// is terminated, so that its server ends: the searches that led to it did not outlive the earlier backend.
    void Keep(Database& database);

    /// Starts a match server for a new game session of these players, on a free port. The match is placed once that
    /// server has activated the session, which it does when it listens. Past the limit of servers, or without a port
    /// that it can claim, no server starts and the session is terminated at once.
    const GameSession& Place(const std::string& matchType, const std::vector<std::string>& playerIds);
    const GameSession* FindGameSession(const std::string& gameSessionId) const;
    GameSession* FindGameSession(const std::string& gameSessionId);
    /// The game sessions that the fleet still knows with a session of that player, in the order of their ids.
    std::vector<const GameSession*> GameSessionsOfPlayer(const std::string& playerId) const;

    /// The game session of the process with that secret; none for a secret that the fleet did not give.
    GameSession* SessionOf(const std::string& processSecret);
    bool IsReady(const std::string& processSecret) const;
    /// False, and the process given up as `Reap` gives it up, if its ready call comes later than the ready limit.
    bool MarkReady(const std::string& processSecret);

    /// Changes of a game session that the fleet knows, kept in the store as well.
    void SetStatus(GameSession& session, const std::string& status);
    /// Whether the player session is one of the game session's; it is then accepted.
    bool AcceptPlayerSession(GameSession& session, const std::string& playerSessionId);

    /// The process ended, by itself or otherwise: its match is forgotten.
    void Forget(const std::string& processSecret);

    /// Forgets the matches of the started processes that have ended, and of those that never started. A process whose
    /// ready call has not come within the ready limit is stopped, its port let go and its match ended, so that its
    /// players learn that the placement failed. Call it now and then.
    void Reap();

    /// The ports that the fleet's servers listen on begin here.
    static constexpr int kFirstPort = 7400;

private:
    struct Process {
        std::string gameSessionId;
        bool isReady = false;
        std::optional<int> processId;
        /// When the process began, in the system's clock ticks since the machine's start: a process id that a later
        /// process has taken names another start.
        std::optional<int64_t> processStart;
        std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
    };

    /// Holds a port for this fleet until it lets it go: no other fleet on this machine takes it meanwhile, even before
    /// the server that it is for listens. The claim ends with the fleet's process.
    class PortClaim {
    public:
        /// Nothing if another fleet holds the port; the error of the lock file if it cannot be opened.
        static std::optional<PortClaim> Take(int port, int& error);
        PortClaim(PortClaim&& other) noexcept : descriptor(std::exchange(other.descriptor, -1)) {}
        PortClaim& operator=(PortClaim&& other) noexcept;
        ~PortClaim();

    private:
        explicit PortClaim(int descriptor) : descriptor(descriptor) {}
        int descriptor;
    };

    /// A port that no server of this machine listens on and no fleet has claimed, now claimed by this one. Nothing if
    /// there is none, or if the claims cannot be made, as when the process has no descriptor left.
    std::optional<int> ClaimFreePort();
    void EraseSession(const std::string& gameSessionId);
    /// Whether the process has ended, or never started.
    static bool HasEnded(const Process& process);
    bool IsPastReadyLimit(const Process& process) const;
    /// Stops the process, which is still to be reaped, and forgets its match.
    void GiveUp(std::map<std::string, Process>::iterator process);

    /// What the store keeps of the fleet; nothing without a store.
    void StorePlaced(const std::string& fingerprint, const Process& process, const GameSession& session);
    void StoreErased(const std::string& gameSessionId);
    void TakeBackKept();

    Database* store = nullptr;
    Launcher launcher;
    /// By the fingerprints of their secrets.
    std::map<std::string, Process> processes;
    std::map<std::string, GameSession> gameSessions;
    /// By port, for the game sessions that the fleet knows.
    std::map<int, PortClaim> portClaims;
    /// The processes of forgotten matches, which are still to be reaped when they end.
    std::vector<int> endingProcesses;
    int sessionCount = 0;
    int serverLimit = std::numeric_limits<int>::max();
    std::chrono::seconds readyLimit{60};
};

}  // namespace duelgate::devserver
