#pragma once

#include "game/match/devmodes/AITestData.h"
#include "game/match/net/IngameNetworkLayer_PersonalMatch.h"

namespace duelgate {

/// The protocol of the AI test on the match server: one human client on north, and on south an AI player without a
/// connection, whose placements, like north's, the test asset scripts.
class IngameNetworkLayer_PersonalMatch_AITest : public IngameNetworkLayer_PersonalMatch {
public:
    static constexpr float kWaitForUserData = 45;
    static constexpr float kWaitForAsset = 20;
    static constexpr float kWaitForUserClient = 30;

    using IngameNetworkLayer_PersonalMatch::IngameNetworkLayer_PersonalMatch;

    EMatchType matchType() const override { return EMatchType::PERSONAL_AITEST; }
    Routine OnServerStartAfter() override;
    void OnServerReconnectTimeout() override {}
    bool AcceptConnectProcess(Ref<NetConnection> connection, const ConnectMessage& message) override;

    /// None until the start finds it.
    Ref<AIGameDataAsset> AIGameData;

    bool isBreakRoom = false;

private:
    void SetUpAISide();
};

}  // namespace duelgate
