#include "devserver/Fleet.h"

#include <set>

#include "devserver/Secrets.h"
#include "platform/text/Format.h"

namespace duelgate::devserver {

const Fleet::GameSession& Fleet::Place(const std::string& matchType, const std::vector<std::string>& playerIds) {
    GameSession session;
    session.gameSessionId = Format("fleet-session-{0}-{1}", ++sessionCount, Secrets::NewToken().substr(0, 8));
    session.port = FreePort();
    session.matchType = matchType;
    session.maximumPlayerSessionCount = static_cast<int>(playerIds.size());
    for (const std::string& playerId : playerIds) session.playerSessions.push_back({playerId, Secrets::NewToken()});

    const std::string secret = Secrets::NewToken();
    processes[Secrets::Fingerprint(secret)] = {session.gameSessionId};
    const GameSession& placed = gameSessions[session.gameSessionId] = std::move(session);
    if (launcher) launcher(placed.port, secret);
    return placed;
}

const Fleet::GameSession* Fleet::FindGameSession(const std::string& gameSessionId) const {
    const auto found = gameSessions.find(gameSessionId);
    return found == gameSessions.end() ? nullptr : &found->second;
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

void Fleet::MarkReady(const std::string& processSecret) {
    if (const auto process = processes.find(Secrets::Fingerprint(processSecret)); process != processes.end()) {
        process->second.isReady = true;
    }
}

void Fleet::Forget(const std::string& processSecret) {
    const auto process = processes.find(Secrets::Fingerprint(processSecret));
    if (process == processes.end()) return;
    gameSessions.erase(process->second.gameSessionId);
    processes.erase(process);
}

int Fleet::FreePort() const {
    std::set<int> taken;
    for (const auto& [id, session] : gameSessions) taken.insert(session.port);
    int port = kFirstPort;
    while (taken.contains(port)) ++port;
    return port;
}

}  // namespace duelgate::devserver
