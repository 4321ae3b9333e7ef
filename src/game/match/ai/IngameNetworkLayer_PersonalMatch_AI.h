#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/match/ai/NormalGameAIDataRecorder.h"
#include "game/match/net/IngameNetworkLayer_PersonalMatch.h"
#include "game/match/net/PersonalAIMatchInfo.h"

namespace duelgate {

/// The match protocol of a computer match on the server: the user always sits on north; the layer fetches the
/// opponent and its recorded play, fits the recorded card levels to the user's deck, seats the opponent on south
/// without a connection, and readies the match with the user's client alone.
class IngameNetworkLayer_PersonalMatch_AI : public IngameNetworkLayer_PersonalMatch {
public:
    static constexpr float kWaitForMatchInfo = 20;
    static constexpr float kWaitForAIData = 20;

    using IngameNetworkLayer_PersonalMatch::IngameNetworkLayer_PersonalMatch;

    EMatchType matchType() const override { return EMatchType::PERSONAL_AI; }
    Routine OnServerStartAfter() override;
    void OnServerReconnectTimeout() override;
    bool AcceptConnectProcess(Ref<NetConnection> connection, const ConnectMessage& message) override;

    void ServerGetCurMatchingAIInfo(const std::string& response);
    void ServerGetAIDataByGUIDResult(const std::string& response);

    std::shared_ptr<PersonalAIMatchInfo> serverAIMatchInfo;
    std::shared_ptr<NormalGameAIDataRecorder::PlayerData> serverAIData;

    /// A secret as a log line may show it: its first four characters.
    static std::string Masked(const std::string& secret);

    /// Fits the recorded card levels to north's player: the average card level, the streaks and the rank score.
    static Routine FitCardLevelsToUser(std::shared_ptr<NormalGameAIDataRecorder::PlayerData> data);

private:
    void SetUpOpponent();
    void Post(const std::string& path, Json request, std::function<void(const std::string&)> handler, bool isCount);
};

}  // namespace duelgate
