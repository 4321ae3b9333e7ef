#include "devserver/Fleet.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "devserver/Secrets.h"
#include "platform/log/Log.h"
#include "platform/text/Format.h"

extern char** environ;

namespace duelgate::devserver {

const Fleet::GameSession& Fleet::Place(const std::string& matchType, const std::vector<std::string>& playerIds) {
    GameSession session;
    session.gameSessionId = Format("fleet-session-{0}-{1}", ++sessionCount, Secrets::NewToken().substr(0, 8));
    const auto running =
        std::ranges::count_if(processes, [](const auto& entry) { return entry.second.processId.has_value(); });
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
    for (const std::string& playerId : playerIds) session.playerSessions.push_back({playerId, Secrets::NewToken()});

    const std::string secret = Secrets::NewToken();
    Process& process = processes[Secrets::Fingerprint(secret)] = {session.gameSessionId};
    GameSession& placed = gameSessions[session.gameSessionId] = std::move(session);
    if (launcher && placed.status != "TERMINATED") {
        process.processId = launcher(placed.port, secret);
        if (!process.processId) placed.status = "TERMINATED";
    }
    return placed;
}

const Fleet::GameSession* Fleet::FindGameSession(const std::string& gameSessionId) const {
    const auto found = gameSessions.find(gameSessionId);
    return found == gameSessions.end() ? nullptr : &found->second;
}

Fleet::GameSession* Fleet::FindGameSession(const std::string& gameSessionId) {
    const auto found = gameSessions.find(gameSessionId);
    return found == gameSessions.end() ? nullptr : &found->second;
}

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

bool Fleet::MarkReady(const std::string& processSecret) {
    const auto process = processes.find(Secrets::Fingerprint(processSecret));
    if (process == processes.end()) return false;
    if (!process->second.isReady && IsPastReadyLimit(process->second)) {
        // The server gave up waiting for the answer long ago: its match is not to be placed on it.
        Log::Warning("Backend : the ready call of the match server of {0} came after {1} s",
                     process->second.gameSessionId, readyLimit.count());
        GiveUp(process);
        return false;
    }
    process->second.isReady = true;
    return true;
}

void Fleet::Forget(const std::string& processSecret) {
    const auto process = processes.find(Secrets::Fingerprint(processSecret));
    if (process == processes.end()) return;
    EraseSession(process->second.gameSessionId);
    if (process->second.processId) endingProcesses.push_back(*process->second.processId);
    processes.erase(process);
}

void Fleet::Reap() {
    std::erase_if(endingProcesses, [](int processId) {
        int status = 0;
        return waitpid(processId, &status, WNOHANG) != 0;
    });
    for (auto process = processes.begin(); process != processes.end();) {
        int status = 0;
        const auto session = gameSessions.find(process->second.gameSessionId);
        // A server that never started ends here too: nothing else would forget its session.
        const bool neverStarted =
            !process->second.processId && session != gameSessions.end() && session->second.status == "TERMINATED";
        if (neverStarted || (process->second.processId && waitpid(*process->second.processId, &status, WNOHANG) > 0)) {
            Log::Info("Backend : the match server of {0} ended", process->second.gameSessionId);
            EraseSession(process->second.gameSessionId);
            process = processes.erase(process);
        } else if (process->second.processId && !process->second.isReady && IsPastReadyLimit(process->second)) {
            Log::Warning("Backend : the match server of {0} did not call ready within {1} s",
                         process->second.gameSessionId, readyLimit.count());
            GiveUp(process++);
        } else {
            ++process;
        }
    }
}

Fleet::Launcher Fleet::MatchServers(std::filesystem::path program, std::string commandAddress,
                                    std::vector<std::string> settingArguments) {
    return [program = std::move(program), commandAddress = std::move(commandAddress),
            settingArguments = std::move(settingArguments),
            logNumber = 0](int port, const std::string& processSecret) mutable -> std::optional<int> {
        std::vector<std::string> words = {
            program.string(), "-", "-", std::to_string(port), std::to_string(++logNumber), "DEV", "default"};
        words.insert(words.end(), settingArguments.begin(), settingArguments.end());
        std::vector<char*> argv;
        for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);

        std::vector<std::string> variables = {Format("DUELGATE_FLEET={0}", commandAddress),
                                              Format("DUELGATE_FLEET_PROCESS={0}", processSecret)};
        for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
        std::vector<char*> envp;
        for (std::string& variable : variables) envp.push_back(variable.data());
        envp.push_back(nullptr);

        // The backend's threads block the stopping signals; the server must not inherit that.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
        // Nor the backend's sockets and files: a server that outlives its backend would hold the backend's port.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
        pid_t processId = 0;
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
    if (probe < 0) return true;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    const bool isFree = bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    return isFree;
}

}  // namespace

std::optional<Fleet::PortClaim> Fleet::PortClaim::Take(int port, int& error) {
    error = 0;
    std::error_code noFolder;
    const std::filesystem::path file =
        std::filesystem::temp_directory_path(noFolder) / Format("duelgate-match-port-{0}.lock", port);
    const int descriptor = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        error = errno;
        return std::nullopt;
    }
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        close(descriptor);
        return std::nullopt;
    }
    return PortClaim(descriptor);
}

Fleet::PortClaim& Fleet::PortClaim::operator=(PortClaim&& other) noexcept {
    if (this != &other) {
        if (descriptor >= 0) close(descriptor);
        descriptor = std::exchange(other.descriptor, -1);
    }
    return *this;
}

Fleet::PortClaim::~PortClaim() {
    if (descriptor >= 0) close(descriptor);
}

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
        if (!claim || !IsFreeOnThisMachine(port)) continue;
        portClaims.emplace(port, std::move(*claim));
        return port;
    }
    Log::Warning("Backend : every port for a match server is taken");
    return std::nullopt;
}

bool Fleet::IsPastReadyLimit(const Process& process) const {
    return std::chrono::steady_clock::now() - process.startedAt >= readyLimit;
}

void Fleet::GiveUp(std::map<std::string, Process>::iterator process) {
    Log::Warning("Backend : the match server of {0} is stopped, and its match fails", process->second.gameSessionId);
    if (process->second.processId) {
        kill(*process->second.processId, SIGKILL);
        endingProcesses.push_back(*process->second.processId);
    }
    EraseSession(process->second.gameSessionId);
    processes.erase(process);
}

void Fleet::EraseSession(const std::string& gameSessionId) {
    const auto session = gameSessions.find(gameSessionId);
    if (session == gameSessions.end()) return;
    portClaims.erase(session->second.port);
    gameSessions.erase(session);
}

}  // namespace duelgate::devserver
