#pragma once

#include <string>
#include <vector>

#include "game/match/DeckData.h"
#include "game/match/HandCardData.h"
#include "game/match/net/IngameNetworkLayer_PersonalMatch.h"

namespace duelgate {

/// The match protocol of the tutorial, which the device hosts for its own client alone: it seats the player on
/// north with the tutorial's deck and hand, the scripted opponent on south without a connection, and starts the match
/// once the player's client is ready. A connection from anywhere but the host's own client is refused.
class IngameNetworkLayer_PersonalMatch_Tutorial : public IngameNetworkLayer_PersonalMatch {
public:
    /// Seconds for the player's data, for the scripted opponent's and for the client's readiness.
    static constexpr float kWaitForPlayerData = 45;
    static constexpr float kWaitForAIData = 30;
    static constexpr float kWaitForClientReady = 30;

    /// The player's deck of the first tutorial match, and the cards that come first into its hand, in order.
    static const std::vector<DeckData>& FirstMatchDeck();
    static const std::vector<DeckInCardData>& FirstMatchQueuedCards();

    /// The cards that come first into the hand in a later tutorial match, whose deck is the player's own.
    static const std::vector<DeckInCardData>& LaterMatchQueuedCards();

    using IngameNetworkLayer_PersonalMatch::IngameNetworkLayer_PersonalMatch;

    EMatchType matchType() const override { return EMatchType::TUTORIAL; }
    Routine OnServerStartBefore() override;
    Routine OnServerStartAfter() override;
    Routine ServerBreakRoom() override;
    void OnServerReconnectTimeout() override {}
    bool AcceptConnectProcess(Ref<NetConnection> connection, const ConnectMessage& message) override;

    void GetInGamePlayerDataResult_Tutorial(const std::string& response);

private:
    /// Runs frames until the test holds, or `limit` seconds of game time; `waitHeld` tells which.
    Routine WaitFor(std::function<bool()> test, float limit);
    bool waitHeld = false;
};

}  // namespace duelgate
