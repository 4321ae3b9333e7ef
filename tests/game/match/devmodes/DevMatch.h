// The match server of one developer match in one process: the match scene, its network manager started as a server
// for the mode, and the human side's player object, which its client would ask for, bound to north.
#pragma once

#include <string>

#include "game/assets/ResourceManager.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Nexus.h"
#include "game/battle/units/PlayerField.h"
#include "game/core/GameSetting.h"
#include "game/core/StorageMaster.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/Player.h"
#include "game/match/PlayerInfo.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/match/net/HandshakeSeats.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/assets/Assets.h"
#include "platform/replication/Replication.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Template.h"
#include "support/LoadedStage.h"

namespace duelgate::test {

/// The sides as they stand in the scene; the human client is admitted and ready once its player object is bound.
class DevSeats final : public HandshakeSeats {
public:
    std::string Id(int side) const override {
        const Ref<PlayerInfo> info = Side(side);
        return info ? info->id.Get() : std::string();
    }
    Ref<NetConnection> Connection(int) const override { return nullptr; }
    void Seat(int side, const std::string& userId, Ref<NetConnection>) override {
        if (const Ref<PlayerInfo> info = Side(side)) info->id = userId;
    }
    bool IsDataSet(int side) const override {
        const Ref<PlayerInfo> info = Side(side);
        return info && info->IsDataSet();
    }
    bool IsClientReady(int side) const override {
        const Ref<GameManagerBase> root = GameManagerBase::Instance();
        const Ref<Player> player = root ? root->GetPlayer(side == 0 ? FieldType::NORTH : FieldType::SOUTH) : nullptr;
        return player && player->IsClientReady();
    }
    void SetPlayerData(const std::string&) override {}
    bool AcceptPlayerSession(Ref<NetConnection>, const ConnectMessage&) override {
        ++sessionChecks;
        return acceptsSessions;
    }
    bool TryGetAllPlayerSessions(int, std::vector<FleetPlayerSession>&) override { return false; }
    void RequestPlayerData(const std::string& userId) override { requested.push_back(userId); }
    void RemoveMatchingInfo(const std::string&) override {}
    void StartMatch() override {
        if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) root->Ready();
    }

    std::vector<std::string> requested;
    /// Whether the fleet role admits a player session, and how often it was asked.
    bool acceptsSessions = true;
    int sessionChecks = 0;

private:
    static Ref<PlayerInfo> Side(int side) {
        return PlayerInfo::GetPlayerInfo(side == 0 ? FieldType::NORTH : FieldType::SOUTH);
    }
};

/// Short standbys and a small nexus, so that a match ends in a few minutes of game time.
inline std::shared_ptr<GameSettingData> QuickRules() {
    auto rules = std::make_shared<GameSettingData>();
    rules->SettingName = "default";
    rules->AllocateTimeLength = 4;
    rules->MaxAllocateCount = 8;
    rules->StartCost = 6;
    rules->IncreaseCost = 4;
    rules->NexusHp = 4;
    rules->Round = 6;
    rules->etcData = "1_0.5&2_1&4_2/2_-0.3&4_-0.8/1_3&2_5&3_7&4_9&5_11";
    return rules;
}

class DevMatch {
public:
    explicit DevMatch(EMatchType matchType) {
        GameManagerBase::MatchRandom().Seed(7);
        stage.Finish(ResourceManager::Instance().LoadIngameResourcesAsync(stage.host));
        Scenes::Load("InGameIntro");
        stage.Frame();
        root = Scenes::FindActive<InGameManager>();
        stage.AddAsset("Template", "DevPlayer", "components: {NetObject: {}, Player: {}}");
        manager = GameNetworkManagerBase::Instance();
        manager->SetPlayerTemplate(Assets::Find<Template>("DevPlayer")->Root());
        manager->StartNetServer("127.0.0.1", ReplicationManager::kNoPort, matchType, false, "");
        auto owned = std::make_unique<DevSeats>();
        seats = owned.get();
        manager->NetworkLayer->SetSeats(std::move(owned));
        NetworkSpawner::RegistTableTemplates();
        root->IngameSetting().Initialize(QuickRules());
        root->IngameSetting().MakeCurrent();
        stage.Frame();
    }

    ~DevMatch() {
        manager->ReplicationManager::Stop();
        GameManagerBase::Release();
    }

    /// The human client's connect request, as the layer hears it.
    bool Connect(const std::string& id) {
        return manager->NetworkLayer->AcceptConnectProcess({}, ConnectMessage{EInGameStart::NewGame, id, "psess"});
    }

    /// The human side's player object, bound to north as the fleet role binds its connection, and ready.
    void SeatUser() {
        const Ref<Object> object = MakeCopy(Assets::Find<Template>("DevPlayer")->Root());
        Replication::Spawn(object);
        stage.Frame();
        user = object->FindComponent<Player>();
        const Ref<PlayerInfo> north = PlayerInfo::GetPlayerInfo(FieldType::NORTH);
        user->id = north->id.Get();
        user->playerType = EPlayerType::Player;
        user->fieldType = FieldType::NORTH;
        if (const Ref<PlayerField> field = north->Field()) field->owner = user;
        north->isConnected = true;
        user->CmdClientReady();
    }

    /// Whether the match is at its end and both sides have their result.
    static bool HasEnded() {
        const auto resultOf = [](FieldType side) {
            const Ref<PlayerInfo> info = PlayerInfo::GetPlayerInfo(side);
            const Ref<PlayerField> field = info ? info->Field() : nullptr;
            return field ? field->gameResult : EGameResult::NONE;
        };
        return GameTurnBase::CurrentState() == EStateType::EndGame && resultOf(FieldType::NORTH) != EGameResult::NONE &&
               resultOf(FieldType::SOUTH) != EGameResult::NONE;
    }

    /// Runs until the match has ended, or the game time runs out.
    bool PlayToEnd(double limitSeconds) { return stage.RunUntil(&DevMatch::HasEnded, limitSeconds); }

    LoadedStage stage;
    Ref<GameNetworkManagerBase> manager;
    Ref<InGameManager> root;
    DevSeats* seats = nullptr;
    Ref<Player> user;
};

}  // namespace duelgate::test
