/*
 * Places matches on match server processes of this machine, one port and one process to a match,
 * and follows them until they end. Place claims a port, starts the server and hands it a secret;
 * the server's later calls find their match by the secret's fingerprint, through processes to
 * gameSessions. Forget and Reap remove a match from both maps and free its port, and Reap has to
 * be called again and again to notice ended or silent servers. With Keep, changes are also written
 * to a database, from which a restarted backend takes up the servers that still run.
 */
#include "devserver/Fleet.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "devserver/Database.h"
#include "devserver/Secrets.h"
#include "platform/log/Log.h"
#include "platform/text/Format.h"

// POSIX leaves this declaration to the program; MatchServers copies the variables into the
// server's environment.
extern char** environ;

namespace duelgate::devserver {
namespace {

/// When the process began, in clock ticks since the machine's start; nothing for a process that does not run, or that
/// has ended and waits for its parent to reap it.
std::optional<int64_t> StartOf(int processId) {
    std::ifstream file(Format("/proc/{0}/stat", processId));
    std::string line;
    if (!std::getline(file, line)) return std::nullopt;
    // The program's name, in brackets, may hold spaces and brackets of its own: the fields follow the last one.
    const size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) return std::nullopt;
    std::istringstream fields(line.substr(nameEnd + 1));
    std::string state;
    if (!(fields >> state) || state == "Z" || state == "X") return std::nullopt;
    // The start is the 22nd field; the state was the third.
    constexpr int kStateField = 3;
    constexpr int kStartField = 22;
    std::string skipped;
    // Skips fields 4 to 21, so the next read takes field 22.
    for (int field = kStateField + 1; field < kStartField; ++field) fields >> skipped;
    int64_t start = 0;
    if (!(fields >> start)) return std::nullopt;
    return start;
}

}  // namespace

// Without this call the fleet lives in memory alone and the Store methods do nothing. It belongs
// before the first Place, since matches placed earlier are not written down afterwards. The fleet
// holds on to the pointer, so the database has to outlive it.
void Fleet::Keep(Database& database) {
    store = &database;
    store->Script(R"(
        CREATE TABLE IF NOT EXISTS fleet_game_sessions (game_session_id TEXT PRIMARY KEY, ip_address TEXT NOT NULL,
                                                        port INTEGER NOT NULL,
                                                        maximum_player_session_count INTEGER NOT NULL,
                                                        match_type TEXT NOT NULL, status TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS fleet_player_sessions (game_session_id TEXT NOT NULL
                                                              REFERENCES fleet_game_sessions (game_session_id),
                                                          seat INTEGER NOT NULL, player_id TEXT NOT NULL,
                                                          player_session_id TEXT NOT NULL,
                                                          is_accepted INTEGER NOT NULL DEFAULT 0,
                                                          PRIMARY KEY (game_session_id, seat));
        CREATE TABLE IF NOT EXISTS fleet_processes (secret_fingerprint TEXT PRIMARY KEY,
                                                    game_session_id TEXT NOT NULL
                                                        REFERENCES fleet_game_sessions (game_session_id),
                                                    process_id INTEGER, process_start INTEGER,
                                                    is_ready INTEGER NOT NULL DEFAULT 0);
    )");
    TakeBackKept();
}

// Rebuilds both maps from the store. A process that still runs is taken back with its session, its
// players and its port; the rows of the others are deleted. One transaction covers all changes to
// the rows.
void Fleet::TakeBackKept() {
    Database::Transaction transaction(*store);
    std::vector<std::string> forgotten;
    for (const SqlRow& row : store->Query(
             "SELECT p.secret_fingerprint, p.game_session_id, p.process_id, p.process_start, p.is_ready, s.ip_address, "
             "s.port, s.maximum_player_session_count, s.match_type, s.status FROM fleet_processes p "
             "JOIN fleet_game_sessions s ON s.game_session_id = p.game_session_id")) {
        Process process{row.Text(1), row.Int(4) != 0};
        if (!row.IsNull(2)) process.processId = static_cast<int>(row.Int(2));
        if (!row.IsNull(3)) process.processStart = row.Int(3);
        // The process id alone is not enough, since the system may have given it to another
        // program meanwhile. The start time tells the two apart, and StartOf gives nothing for a
        // process that is gone, which equals no stored start.
        const bool runs =
            process.processId && process.processStart && StartOf(*process.processId) == process.processStart;
        if (!runs) {
            // A backend that started again in its own process is still the parent of a server that has ended.
            if (process.processId) waitpid(*process.processId, nullptr, WNOHANG);
            Log::Info("Backend : the match server of {0} no longer runs, so its match is forgotten",
                      process.gameSessionId);
            forgotten.push_back(process.gameSessionId);
            continue;
        }
        // The column numbers follow the SELECT above: 0 to 4 come from the process, 5 to 9 from
        // its session.
        GameSession session;
        session.gameSessionId = process.gameSessionId;
        session.ipAddress = row.Text(5);
        session.port = static_cast<int>(row.Int(6));
        session.maximumPlayerSessionCount = static_cast<int>(row.Int(7));
        session.matchType = row.Text(8);
        session.status = row.Text(9);
        // The seat order restores the order in which Place was given the players.
        for (const SqlRow& player :
             store->Query("SELECT player_id, player_session_id, is_accepted FROM fleet_player_sessions "
                          "WHERE game_session_id = ? ORDER BY seat",
                          {session.gameSessionId})) {
            session.playerSessions.push_back({player.Text(0), player.Text(1), player.Int(2) != 0});
        }
        // Its players searched with tickets that went with the backend before, so none who has not joined yet can
        // find the match: it would only keep them from another one until its server gave up on them.
        if (session.status != "TERMINATED" &&
            std::ranges::none_of(session.playerSessions, &PlayerSession::isAccepted)) {
            Log::Info("Backend : the match {0}, which no player has joined, ends", session.gameSessionId);
            session.status = "TERMINATED";
            store->Run("UPDATE fleet_game_sessions SET status = ? WHERE game_session_id = ?",
                       {session.status, session.gameSessionId});
        }
        // The claim of the backend that started the server ended with it; no other fleet takes the port meanwhile,
        // since the server listens on it.
        int error = 0;
        if (std::optional<PortClaim> claim = PortClaim::Take(session.port, error)) {
            // Holding the claim again makes ClaimFreePort pass over this port for new matches.
            portClaims.emplace(session.port, std::move(*claim));
        } else {
            // The match is kept all the same; EraseSession later finds no claim to remove, which
            // does no harm.
            Log::Warning("Backend : the port {0} of the match {1} cannot be claimed again", session.port,
                         session.gameSessionId);
        }
        Log::Info("Backend : the match server of {0} on port {1} is kept from before the restart",
                  session.gameSessionId, session.port);
        // The log lines and the session took their copies of the id earlier, because the process
        // is moved from here.
        processes[row.Text(0)] = std::move(process);
        gameSessions[session.gameSessionId] = std::move(session);
    }
    for (const std::string& gameSessionId : forgotten) StoreErased(gameSessionId);
    // Sessions of no process, as a placement whose server never started.
    for (const SqlRow& row :
         store->Query("SELECT game_session_id FROM fleet_game_sessions WHERE game_session_id NOT IN "
                      "(SELECT game_session_id FROM fleet_processes)")) {
        // These rows would otherwise stay for good, as the loop above reaches sessions only
        // through their process.
        StoreErased(row.Text(0));
    }
    transaction.Commit();
}

// The session goes in first, because the player and process rows refer to it.
void Fleet::StorePlaced(const std::string& fingerprint, const Process& process, const GameSession& session) {
    if (!store) return;
    store->Run(
        "INSERT INTO fleet_game_sessions (game_session_id, ip_address, port, maximum_player_session_count, "
        "match_type, status) VALUES (?, ?, ?, ?, ?, ?)",
        {session.gameSessionId, session.ipAddress, int64_t{session.port}, int64_t{session.maximumPlayerSessionCount},
         session.matchType, session.status});
    // Seats count from 0 in list order, so that reading them back by seat gives the same list.
    int64_t seat = 0;
    for (const PlayerSession& player : session.playerSessions) {
        store->Run(
            "INSERT INTO fleet_player_sessions (game_session_id, seat, player_id, player_session_id, is_accepted) "
            "VALUES (?, ?, ?, ?, ?)",
            {session.gameSessionId, seat++, player.playerId, player.playerSessionId, int64_t{player.isAccepted}});
    }
    // Serves both the process id and its start: an empty value becomes NULL, which TakeBackKept
    // reads as not known.
    const auto orNull = [](const auto& value) -> SqlValue {
        if (!value) return nullptr;
        return static_cast<int64_t>(*value);
    };
    store->Run(
        "INSERT INTO fleet_processes (secret_fingerprint, game_session_id, process_id, process_start, is_ready) "
        "VALUES (?, ?, ?, ?, ?)",
        {fingerprint, session.gameSessionId, orNull(process.processId), orNull(process.processStart),
         int64_t{process.isReady}});
}

// Deletes in the reverse order of StorePlaced, so that no row is left referring to a deleted
// session. The maps in memory are not touched; EraseSession does that part.
void Fleet::StoreErased(const std::string& gameSessionId) {
    if (!store) return;
    store->Run("DELETE FROM fleet_processes WHERE game_session_id = ?", {gameSessionId});
    store->Run("DELETE FROM fleet_player_sessions WHERE game_session_id = ?", {gameSessionId});
    store->Run("DELETE FROM fleet_game_sessions WHERE game_session_id = ?", {gameSessionId});
}

// Gives back a session even when no server could be had; its status is then "TERMINATED", which
// the caller has to check. The reference points into gameSessions and ends when Forget, Reap or a
// late MarkReady erases the session.
const Fleet::GameSession& Fleet::Place(const std::string& matchType, const std::vector<std::string>& playerIds) {
    GameSession session;
    // The counter is not stored, so after a restart it may repeat numbers of kept matches; the 8
    // characters of a token keep the ids apart.
    session.gameSessionId = Format("fleet-session-{0}-{1}", ++sessionCount, Secrets::NewToken().substr(0, 8));
    const auto running =
        std::ranges::count_if(processes, [](const auto& entry) { return entry.second.processId.has_value(); });
    // Servers that were forgotten or killed but not yet reaped count too: with a limit of 4, three
    // running and one ending refuse the next match. Without a launcher no process starts, so no
    // limit applies.
    const bool isFull = launcher && running + std::ssize(endingProcesses) >= serverLimit;
    if (isFull) {
        Log::Warning("Backend : {0} match servers run, so the match {1} is refused", serverLimit,
                     session.gameSessionId);
        session.status = "TERMINATED";
    } else if (const auto port = ClaimFreePort()) {
        session.port = *port;
    } else {
        session.status = "TERMINATED";
    }
    session.matchType = matchType;
    session.maximumPlayerSessionCount = static_cast<int>(playerIds.size());
    // Each player gets a token of their own, which AcceptPlayerSession later matches.
    for (const std::string& playerId : playerIds) session.playerSessions.push_back({playerId, Secrets::NewToken()});

    // The secret itself goes to the launcher alone; the map and the store know it by its
    // fingerprint.
    const std::string secret = Secrets::NewToken();
    const std::string fingerprint = Secrets::Fingerprint(secret);
    Process& process = processes[fingerprint] = {session.gameSessionId};
    // From here on the local session is moved from, so the code below reads placed instead.
    GameSession& placed = gameSessions[session.gameSessionId] = std::move(session);
    if (launcher && placed.status != "TERMINATED") {
        process.processId = launcher(placed.port, secret);
        if (process.processId) {
            // The new process is a child not yet reaped, so its id cannot have passed to another
            // process before its start is read.
            process.processStart = StartOf(*process.processId);
        } else {
            // The entry and its port claim stay until Reap finds a terminated session without a
            // process and clears both.
            placed.status = "TERMINATED";
        }
    }
    // Stored after the launch, so that one insert carries the process id, its start and the final
    // status.
    StorePlaced(fingerprint, process, placed);
    return placed;
}

const Fleet::GameSession* Fleet::FindGameSession(const std::string& gameSessionId) const {
    const auto found = gameSessions.find(gameSessionId);
    return found == gameSessions.end() ? nullptr : &found->second;
}

// The pointer leads into the map itself, so changes made directly through it are not stored;
// SetStatus and AcceptPlayerSession write both places.
Fleet::GameSession* Fleet::FindGameSession(const std::string& gameSessionId) {
    const auto found = gameSessions.find(gameSessionId);
    return found == gameSessions.end() ? nullptr : &found->second;
}

// Goes through every session and includes terminated ones, so a caller that wants a live match has
// to look at the status. The pointers last as long as their sessions stay in the map.
std::vector<const Fleet::GameSession*> Fleet::GameSessionsOfPlayer(const std::string& playerId) const {
    std::vector<const GameSession*> found;
    for (const auto& [id, session] : gameSessions) {
        if (std::ranges::any_of(session.playerSessions,
                                [&](const PlayerSession& player) { return player.playerId == playerId; })) {
            found.push_back(&session);
        }
    }
    return found;
}

// Two lookups: the fingerprint finds the process, and the process names its session. An unknown
// secret, or one already forgotten, gives null.
Fleet::GameSession* Fleet::SessionOf(const std::string& processSecret) {
    const auto process = processes.find(Secrets::Fingerprint(processSecret));
    if (process == processes.end()) return nullptr;
    const auto session = gameSessions.find(process->second.gameSessionId);
    return session == gameSessions.end() ? nullptr : &session->second;
}

bool Fleet::IsReady(const std::string& processSecret) const {
    const auto process = processes.find(Secrets::Fingerprint(processSecret));
    return process != processes.end() && process->second.isReady;
}

// A first call within the limit marks the server ready, and repeated calls succeed however late
// they come. False means that the secret is unknown or that the server answered too late and has
// been stopped.
bool Fleet::MarkReady(const std::string& processSecret) {
    const std::string fingerprint = Secrets::Fingerprint(processSecret);
    const auto process = processes.find(fingerprint);
    if (process == processes.end()) return false;
    if (!process->second.isReady && IsPastReadyLimit(process->second)) {
        // The server gave up waiting for the answer long ago: its match is not to be placed on it.
        Log::Warning("Backend : the ready call of the match server of {0} came after {1} s",
                     process->second.gameSessionId, readyLimit.count());
        // This comes before GiveUp, which leaves the store alone and erases the process entry that
        // holds the id.
        StoreErased(process->second.gameSessionId);
        GiveUp(process);
        return false;
    }
    process->second.isReady = true;
    if (store) store->Run("UPDATE fleet_processes SET is_ready = 1 WHERE secret_fingerprint = ?", {fingerprint});
    return true;
}

void Fleet::SetStatus(GameSession& session, const std::string& status) {
    session.status = status;
    if (store) {
        store->Run("UPDATE fleet_game_sessions SET status = ? WHERE game_session_id = ?",
                   {status, session.gameSessionId});
    }
}

bool Fleet::AcceptPlayerSession(GameSession& session, const std::string& playerSessionId) {
    for (PlayerSession& player : session.playerSessions) {
        // An empty id is never a match, even for a player whose own id is empty.
        if (playerSessionId.empty() || player.playerSessionId != playerSessionId) continue;
        player.isAccepted = true;
        if (store) {
            store->Run(
                "UPDATE fleet_player_sessions SET is_accepted = 1 WHERE game_session_id = ? AND player_session_id = ?",
                {session.gameSessionId, playerSessionId});
        }
        // Accepting the same player again succeeds as well; nothing here tells the two calls
        // apart.
        return true;
    }
    return false;
}

// Lets go of the match without stopping its server. The process id moves to endingProcesses, where
// it counts against the server limit until Reap collects it.
void Fleet::Forget(const std::string& processSecret) {
    const auto process = processes.find(Secrets::Fingerprint(processSecret));
    if (process == processes.end()) return;
    StoreErased(process->second.gameSessionId);
    EraseSession(process->second.gameSessionId);
    if (process->second.processId) endingProcesses.push_back(*process->second.processId);
    // Erased last, because the calls above read the session id out of this entry.
    processes.erase(process);
}

// For a child that has ended this also reaps it, after which its id may be used again. The caller
// therefore drops the entry as soon as the answer is true.
bool Fleet::HasEnded(const Process& process) {
    if (!process.processId) return false;
    int status = 0;
    const pid_t reaped = waitpid(*process.processId, &status, WNOHANG);
    // With WNOHANG, waitpid gives 0 for a child that still runs, its id once it is reaped, and -1
    // on failure, as for a process that is no child.
    if (reaped != -1) return reaped > 0;
    // Not a child of this backend: one that an earlier backend on the store started, which only its start tells.
    return StartOf(*process.processId) != process.processStart;
}

// Collects ended servers, forgets their matches and stops servers that did not call ready in time.
// Memory is brought up to date first, then the store in one transaction.
void Fleet::Reap() {
    // Anything but 0 drops the entry: a positive result means reaped, and -1 is what waitpid gives
    // for a server taken over from an earlier backend, which it could never reap.
    std::erase_if(endingProcesses, [](int processId) {
        int status = 0;
        return waitpid(processId, &status, WNOHANG) != 0;
    });
    std::vector<std::string> ended;
    // The step is left out of the loop's head because two of the branches erase the current entry.
    for (auto process = processes.begin(); process != processes.end();) {
        const auto session = gameSessions.find(process->second.gameSessionId);
        // A server that never started ends here too: nothing else would forget its session.
        const bool neverStarted =
            !process->second.processId && session != gameSessions.end() && session->second.status == "TERMINATED";
        if (neverStarted || HasEnded(process->second)) {
            Log::Info("Backend : the match server of {0} ended", process->second.gameSessionId);
            // The id is copied before the entry that holds it is erased; the store needs it after
            // the loop.
            ended.push_back(process->second.gameSessionId);
            EraseSession(process->second.gameSessionId);
            process = processes.erase(process);
        } else if (process->second.processId && !process->second.isReady && IsPastReadyLimit(process->second)) {
            Log::Warning("Backend : the match server of {0} did not call ready within {1} s",
                         process->second.gameSessionId, readyLimit.count());
            ended.push_back(process->second.gameSessionId);
            // The iterator steps on before GiveUp erases the old entry, and erasing from a
            // std::map leaves the other iterators valid. The killed process is collected by a
            // later Reap.
            GiveUp(process++);
        } else {
            ++process;
        }
    }
    if (!store || ended.empty()) return;
    // The maps are already right at this point, so a failing store is logged and does not reach
    // the caller.
    try {
        Database::Transaction transaction(*store);
        for (const std::string& gameSessionId : ended) StoreErased(gameSessionId);
        transaction.Commit();
    } catch (const std::exception& error) {
        // What the store still holds of them is forgotten at the next start, as their processes are gone.
        Log::Warning("Backend : the store still holds the ended matches, {0}", error.what());
    }
}

// Builds the launcher that Place calls with a port and a secret. It owns copies of the program
// path, the address and the arguments, and gives back the process id, or nothing when the start
// fails.
Fleet::Launcher Fleet::MatchServers(std::filesystem::path program, std::string commandAddress,
                                    std::vector<std::string> settingArguments) {
    return [program = std::move(program), commandAddress = std::move(commandAddress),
            settingArguments = std::move(settingArguments),
            logNumber = 0](int port, const std::string& processSecret) mutable -> std::optional<int> {
        // The log number lives in the launcher and grows with each attempt, so the first server
        // gets 1 and the second 2.
        std::vector<std::string> words = {
            program.string(), "-", "-", std::to_string(port), std::to_string(++logNumber), "DEV", "default"};
        words.insert(words.end(), settingArguments.begin(), settingArguments.end());
        std::vector<char*> argv;
        // These pointers lead into words, which must not change from here until the spawn. The
        // cast only fits the parameter's type, as posix_spawn does not write to the arguments.
        for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);

        // The secret travels in the environment and not among the arguments, which process
        // listings show. Both variables stand ahead of the inherited ones, so a lookup that takes
        // the first entry of a name finds these.
        std::vector<std::string> variables = {Format("DUELGATE_FLEET={0}", commandAddress),
                                              Format("DUELGATE_FLEET_PROCESS={0}", processSecret)};
        for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
        std::vector<char*> envp;
        // As with argv, the pointers are taken only once the list is complete, since growing it
        // could move the strings.
        for (std::string& variable : variables) envp.push_back(variable.data());
        envp.push_back(nullptr);

        // The backend's threads block the stopping signals; the server must not inherit that.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        // The mask takes effect only together with the flag set on the next line.
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
        // Nor the backend's sockets and files: a server that outlives its backend would hold the backend's port.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptors 0, 1 and 2 stay open, so the server shares the backend's standard streams;
        // everything from 3 on is closed.
        posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
        pid_t processId = 0;
        // posix_spawn returns the error number itself instead of setting errno, so strerror gets
        // that value.
        const int error = posix_spawn(&processId, program.c_str(), &actions, &attributes, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (error != 0) {
            Log::Error("Backend : the match server {0} did not start: {1}", program.string(), std::strerror(error));
            return std::nullopt;
        }
        Log::Info("Backend : a match server starts on port {0}", port);
        return processId;
    };
}

namespace {

/// Whether nothing on this machine holds the port for datagrams, which the match servers listen with.
bool IsFreeOnThisMachine(int port) {
    const int probe = socket(AF_INET, SOCK_DGRAM, 0);
    // When not even a socket can be had, the port counts as free and the claim alone decides.
    if (probe < 0) return true;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    // Binding to all addresses also fails when the port is held on just one of them.
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    const bool isFree = bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // The probe gives the port back at once so that the server can bind it; until then the
    // PortClaim keeps other fleets away.
    close(probe);
    return isFree;
}

}  // namespace

// Claims a port among the fleets of this machine by locking a file named after it. Nothing with
// error 0 means that the lock was refused, and a nonzero error that the file could not be opened.
// The system drops the lock when the process ends, so a file left behind claims nothing.
std::optional<Fleet::PortClaim> Fleet::PortClaim::Take(int port, int& error) {
    error = 0;
    std::error_code noFolder;
    const std::filesystem::path file =
        std::filesystem::temp_directory_path(noFolder) / Format("duelgate-match-port-{0}.lock", port);
    // Mode 0600 keeps other users from opening the file, so their fleets get EACCES for this port.
    // O_CLOEXEC keeps the descriptor, and the lock with it, out of started programs.
    const int descriptor = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        error = errno;
        return std::nullopt;
    }
    // LOCK_NB makes a held lock fail at once instead of waiting until the other fleet lets go.
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        close(descriptor);
        return std::nullopt;
    }
    return PortClaim(descriptor);
}

// Frees the claim held so far, then takes over the other's descriptor and leaves -1 there, so that
// one object alone closes it. The self check keeps an object from closing its own claim.
Fleet::PortClaim& Fleet::PortClaim::operator=(PortClaim&& other) noexcept {
    if (this != &other) {
        if (descriptor >= 0) close(descriptor);
        descriptor = std::exchange(other.descriptor, -1);
    }
    return *this;
}

Fleet::PortClaim::~PortClaim() {
    // Closing the descriptor releases the lock; a claim that was moved from holds -1 and has
    // nothing to close.
    if (descriptor >= 0) close(descriptor);
}

// Takes the lowest port from kFirstPort on that neither this fleet, another fleet nor another
// program holds. Nothing means that no port is left or that lock files cannot be opened.
std::optional<int> Fleet::ClaimFreePort() {
    constexpr int kLastPort = 65535;
    for (int port = kFirstPort; port <= kLastPort; ++port) {
        if (portClaims.contains(port)) continue;
        int error = 0;
        std::optional<PortClaim> claim = PortClaim::Take(port, error);
        // Another user's lock file is that user's claim; any other failure would fail for every port alike.
        if (error != 0 && error != EACCES && error != EPERM) {
            Log::Warning("Backend : no port for a match server can be claimed: {0}", std::strerror(error));
            return std::nullopt;
        }
        // The claim comes before the probe, because a server that another fleet is just starting
        // may not have bound its port yet. If the probe fails, the claim goes out of scope here
        // and its lock is released.
        if (!claim || !IsFreeOnThisMachine(port)) continue;
        portClaims.emplace(port, std::move(*claim));
        return port;
    }
    Log::Warning("Backend : every port for a match server is taken");
    return std::nullopt;
}

// The steady clock keeps the wait right when the machine's time of day is set meanwhile.
bool Fleet::IsPastReadyLimit(const Process& process) const {
    return std::chrono::steady_clock::now() - process.startedAt >= readyLimit;
}

// Kills the server and drops its match from memory; the caller erases it from the store. The
// iterator is invalid afterwards.
void Fleet::GiveUp(std::map<std::string, Process>::iterator process) {
    Log::Warning("Backend : the match server of {0} is stopped, and its match fails", process->second.gameSessionId);
    if (process->second.processId) {
        // SIGKILL cannot be caught or blocked, so a hanging server ends too; its id is kept for
        // Reap to collect.
        kill(*process->second.processId, SIGKILL);
        endingProcesses.push_back(*process->second.processId);
    }
    EraseSession(process->second.gameSessionId);
    processes.erase(process);
}

// Frees the port along with the session, and does nothing for an unknown id.
void Fleet::EraseSession(const std::string& gameSessionId) {
    const auto session = gameSessions.find(gameSessionId);
    if (session == gameSessions.end()) return;
    // A forgotten server may still listen for a while; until it stops, the probe in ClaimFreePort
    // passes over its port.
    portClaims.erase(session->second.port);
    gameSessions.erase(session);
}

}  // namespace duelgate::devserver
