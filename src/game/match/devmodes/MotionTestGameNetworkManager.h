#pragma once

#include <memory>

#include "game/battle/units/FieldType.h"
#include "game/core/GameSetting.h"
#include "game/match/IngameUserInfoData.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/match/net/IngameNetworkLayer_PersonalMatch.h"

namespace duelgate {

/// The motion-test scene's network manager. The scene is entered directly, so it loads what a match needs itself and
/// then hosts match type 1001 on the address and port of its settings: the tester on one side and a placeholder
/// "AiPlayer" without a connection on the other.
///
/// Fields: those of `GameNetworkManagerBase`, `aiFieldType`, `userFieldType`.
class MotionTestGameNetworkManager : public GameNetworkManagerBase {
public:
    /// The resolution that the scene asks for.
    static constexpr Vec2i kResolution{540, 960};

    void Describe(Fields& fields) override;

    /// The scene's start-up, up to the start of the host.
    Routine WaitForReadyToLocalTest();

    FieldType aiFieldType = FieldType::SOUTH;
    FieldType userFieldType = FieldType::NORTH;

protected:
    void OnWake() override;
};

/// The protocol of the motion test: free rules, the tester on north as soon as its client asks, and "AiPlayer" on
/// south. Only the tester is waited for.
class IngameNetworkLayer_PersonalMatch_MotionTest : public IngameNetworkLayer_PersonalMatch {
public:
    /// Seconds for the tester's data from the start of the wait, and for its client after the player-set end.
    static constexpr float kWaitForUserData = 45;
    static constexpr float kWaitForUserClient = 30;

    /// The rules of the motion test.
    static std::shared_ptr<GameSettingData> Rules();

    /// The two sides' records; the tester's is under the signed-in user's id.
    static IngameUserInfoData UserRecord();
    static IngameUserInfoData PlaceholderRecord();

    using IngameNetworkLayer_PersonalMatch::IngameNetworkLayer_PersonalMatch;

    EMatchType matchType() const override { return EMatchType::NONE; }
    Routine OnServerStartBefore() override;
    Routine OnServerStartAfter() override;
    void OnServerReconnectTimeout() override {}
    bool AcceptConnectProcess(Ref<NetConnection> connection, const ConnectMessage& message) override;

private:
    /// Runs frames until the test holds or `limit` seconds of game time pass; `waitHeld` tells which.
    Routine WaitFor(std::function<bool()> test, float limit);
    bool waitHeld = false;
};

}  // namespace duelgate
