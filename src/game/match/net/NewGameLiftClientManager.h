#pragma once

#include <optional>
#include <string>

#include "game/core/PersistentComponent.h"
#include "game/match/EMatchType.h"
#include "game/match/net/MatchingInfo.h"
#include "game/net/EConnectTargetServer.h"
#include "platform/http/HttpCall.h"
#include "platform/text/Json.h"
#include "platform/time/DateTime.h"

namespace duelgate {

/// The client side of matchmaking, made once at start-up on an object of its own and kept for the run. It holds the
/// matched server's address and the player's sessions, and connects the match scene to that server.
///
/// Its own requests go to the load balancer under "GameLift/" in the backend's envelope, and it tests each answer
/// once a frame; they do not pass through the backend client's reply queue.
class NewGameLiftClientManager : public PersistentComponent<NewGameLiftClientManager> {
public:
    enum class State { None = 0, Matching = 1, Cancel = 2 };

    /// Makes the client if there is none yet; answers the one there is.
    static Ref<NewGameLiftClientManager> CreateInstance();

    /// Takes the player back into a match that still runs; false if it cannot. Blocks while it asks the backend.
    static bool ReconnectToMatchServer(const MatchingInfo& info);
    bool ReconnectToNetServer(const MatchingInfo& matchingInfo);
    bool CheckGameSessionActive(const std::string& gameSessionId);
    bool CheckMyPlayerSession(const std::string& gameSessionId);
    /// The reply to the opponent of a running match against the computer.
    static void ServerGetCurMatchingAIInfo(const std::string& response);

    /// "{user id}{month}{day}{hour}{minute}{second}" in local time, unpadded, with every "_" removed.
    static std::string CreateMatchMakingTicketId(const std::string& userId, const DateTime& localTime);
    /// Empty, with an error logged, for a target or match type that has none.
    static std::string GetMatchMakingConfigName(EConnectTargetServer target, EMatchType matchType, int rankScore);
    /// The lobby hears of the failure, if there is one; the state goes back to `None` with a new ticket id.
    void MatchFailure(const std::string& result);
    const std::string& matchMakingTicketId();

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

    /// Reading an answer: an empty body, a refused token and a failed exchange all read "ERR_FAILED".
    static std::string GetResponse(const HttpCall& call);

protected:
    void OnWake() override;
    void OnQuit() override;

    /// The request, or none when it cannot be made: then the restart pop-up is open and every sequence is stopped.
    virtual std::optional<HttpCall> CreateWebRequest(const std::string& methodName, Json json,
                                                     std::chrono::milliseconds timeout);

private:
    Routine RequestPersonalMatch();
    Routine CheckPersonalMatchSuccess();
    Routine RequestPlayerSessionsInfo(MatchingInfo matchingInfo, bool isFriend);
    void RequestPlayerSessionsInfoResult(const std::string& response, MatchingInfo matchingInfo, bool isFriend);
    Routine ReadyToPersonalMatch(MatchingInfo matchingInfo, bool logsRecord, EMatchType matchType);
    Routine RequestPersonalAIMatch(float delay);
    /// The placement poll of both kinds: the computer match's with its opponent, the friend match's without.
    Routine CheckPlacementSuccess(std::string placementId, bool isAI);
    Routine ReadyToPersonalAIMatch(MatchingInfo matchingInfo);
    Routine ReconnectToPersonalAIMatch(MatchingInfo matchingInfo);
    /// Keeps the matched server's address and the player's own session, and the record in the user data.
    void TakeSession(MatchingInfo& record, const std::string& ip, int port, const std::string& gameSessionId,
                     const std::vector<std::pair<std::string, std::string>>& players);
    /// Waits the frames until the call is done or the own wait, counted in `requestTime`, has passed.
    Wait AnswerOrTimeout(const HttpCall& call, float limitSeconds);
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
