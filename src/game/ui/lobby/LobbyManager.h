#pragma once

#include <string>
#include <string_view>

#include "platform/object/Component.h"

namespace duelgate {

class NewGameLiftClientManager;
class UIManager_ForwardCanvas;
class UIManager_MainLobby;

/// The controller of the lobby's scene. It prepares the lobby's services when the scene comes up, hands over to the
/// lobby's interface, and is where matchmaking starts and ends for the lobby: the battle button asks it for a match,
/// and the matchmaking client reports every outcome to `MatchCallback`.
class LobbyManager : public Component {
public:
    // The outcomes of the matchmaking client that `MatchCallback` knows.
    static constexpr std::string_view MATCHMSG_ERR_REQUEST_TIMEOUT = "ERR_REQUEST_TIMEOUT";
    static constexpr std::string_view MATCHMSG_ERR_REQUEST_FAILURE = "ERR_REQUEST_FAILURE";
    static constexpr std::string_view MATCHMSG_FAILED_CANNOT_MATCHING = "FAILED_CANNOT_MATCHING";
    static constexpr std::string_view MATCHMSG_FAILED_UNAVAILABLE_CARD_IN_DECK = "FAILED_UNAVAILABLE_CARD_IN_DECK";
    static constexpr std::string_view MATCHMSG_FAILED_LACK_CARD = "FAILED_LACK_CARD";
    static constexpr std::string_view MATCHMSG_BAD_LATENCY = "BAD_LATENCY";
    static constexpr std::string_view MATCHMSG_FAILED = "FAILED";
    static constexpr std::string_view MATCHMSG_TIMED_OUT = "TIMED_OUT";
    static constexpr std::string_view MATCHMSG_CANCELLED = "CANCELLED";
    static constexpr std::string_view MATCHMSG_PLACING = "PLACING";
    static constexpr std::string_view MATCHMSG_SUCCEED = "SUCCEED";

    void Describe(Fields& fields) override;

    /// The controller of the running lobby; empty outside it.
    static Ref<LobbyManager> Instance();

    Ref<UIManager_ForwardCanvas> ForwardCanvasManager();
    Ref<NewGameLiftClientManager> Matchmaker() const { return matchmaker; }
    /// The running lobby's matchmaking client is looking for a match; never outside the lobby.
    static bool IsMatchmaking();
    Ref<UIManager_MainLobby> UIManager() const { return uiManager; }

    /// The battle button's request for a ranked match.
    void RequestPersonalMatch();
    void RequestCancelPersonalMatch();
    /// An accepted invitation to a friend match, whose server is being placed.
    void StartFriendMatch(std::string placementId);
    /// What became of a match request: one of the words above.
    void MatchCallback(std::string result);
    /// Back to the idle lobby: battle button, chat buttons and the friend-match wait overlay.
    void MatchCallbackInit();

    // The tutorial's progress.
    int GetNextTutorialFlag(int curFlag, bool mustSet);
    int SetNextTutorialFlag(bool mustSet);
    void RecvTutorialFlag(std::string response);
    void RecvSubTutorialFlag(std::string response);
    void InGameTutorialProc();

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine Initialize();
    /// The matchmaking banner slides away first, so that its words and the toast's never stand together.
    Routine ShowToastAfterBanner(std::string textNo);

    static inline Ref<LobbyManager> instance;
    Ref<UIManager_ForwardCanvas> forwardCanvasManager;
    Ref<NewGameLiftClientManager> matchmaker;
    Ref<UIManager_MainLobby> uiManager;
};

}  // namespace duelgate
