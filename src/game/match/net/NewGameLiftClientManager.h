#pragma once

#include <string>

#include "game/core/PersistentComponent.h"
#include "game/match/EMatchType.h"
#include "game/match/net/MatchingInfo.h"

namespace duelgate {

/// The client side of matchmaking, made once at start-up on an object of its own and kept for the run. It holds the
/// matched server's address and the player's sessions, and connects the match scene to that server.
// PENDING: the matchmaking requests (ranked, computer and friend matches, cancel) and the rejoin of a running match.
class NewGameLiftClientManager : public PersistentComponent<NewGameLiftClientManager> {
public:
    enum class State { None = 0, Matching = 1, Cancel = 2 };

    /// Makes the client if there is none yet; answers the one there is.
    static Ref<NewGameLiftClientManager> CreateInstance();

    /// Takes the player back into a match that still runs; false if it cannot.
    static bool ReconnectToMatchServer(const MatchingInfo& /*info*/) { return false; }

    /// Starts the match client to the matched server, unless the match network is already active. The address is the
    /// client's own, not the matched record's.
    void ConnectToNetServer(EMatchType matchType);

    // The lobby's controller asks these four, which its tests answer in place of the matchmaking.

    virtual bool isRequesting() const { return curState != State::None; }
    State CurState() const { return curState; }

    /// Idle, with a new ticket id.
    void Initialize();

    /// Asks for a ranked match, unless a request is in progress or a search runs. Every outcome goes to
    /// `LobbyManager::MatchCallback`.
    virtual void RequestPersonalMatchAsync();
    /// Waits for the placement of an accepted friend match.
    virtual void StartFriendMatching(std::string placementId);
    /// Stops the search; hosted by the caller.
    virtual Routine CancelMatchAsync();
    bool isConnected() const { return m_connectedServerPort != -1 && !m_connectedServerIp.empty(); }

    const std::string& connectedServerIp() const { return m_connectedServerIp; }
    void SetConnectedServerIp(std::string address) { m_connectedServerIp = std::move(address); }
    int connectedServerPort() const { return m_connectedServerPort; }
    void SetConnectedServerPort(int port) { m_connectedServerPort = port; }
    const std::string& connectedGamesessionId() const { return m_connectedGamesessionId; }
    void SetConnectedGamesessionId(std::string id) { m_connectedGamesessionId = std::move(id); }
    const std::string& playerSessionId() const { return m_playerSessionId; }
    void SetPlayerSessionId(std::string id) { m_playerSessionId = std::move(id); }

protected:
    void OnWake() override;

private:
    /// Without matchmaking, a developer's game (the setting client.developerMatch) takes the battle button to the seat
    /// that a developer placed for the player.
    void RequestPlacedSeat();
    void JoinPlacedSeat(const std::string& answer);

    State curState = State::None;
    std::string m_matchMakingTicketId;
    int m_connectedServerPort = -1;
    std::string m_connectedServerIp;
    std::string m_connectedGamesessionId;
    std::string m_playerSessionId;
    float requestTime = 0;
};

}  // namespace duelgate
