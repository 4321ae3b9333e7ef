#pragma once

#include <memory>

#include "game/match/ai/NormalGameAIDataRecorder.h"
#include "game/match/net/IngameNetworkLayer_PersonalMatch.h"
#include "game/match/net/PersonalAIMatchInfo.h"

namespace duelgate {

/// The protocol of the AI-data creation on the match server: one human client on north, whose profile and deck the
/// AI deck builder gives, against the computer opponent on south, which plays the recorded document `serverAIData`.
/// None of its waits has a limit.
class IngameNetworkLayer_PersonalMatch_CreateAIData : public IngameNetworkLayer_PersonalMatch {
public:
    using IngameNetworkLayer_PersonalMatch::IngameNetworkLayer_PersonalMatch;

    EMatchType matchType() const override { return EMatchType::PERSONAL_CREATA_AIDATA; }
    Routine OnServerStartAfter() override;
    void OnServerReconnectTimeout() override;
    bool AcceptConnectProcess(Ref<NetConnection> connection, const ConnectMessage& message) override;

    /// The opponent's descriptor and its recorded play; whoever hosts the mode gives them.
    std::shared_ptr<PersonalAIMatchInfo> serverAIMatchInfo;
    std::shared_ptr<NormalGameAIDataRecorder::PlayerData> serverAIData;

private:
    void SetUpOpponent();
};

}  // namespace duelgate
