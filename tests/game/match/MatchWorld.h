// A small match on a stepped clock: a server with the turn notifier and both sides, and the match rules.
#pragma once

#include <memory>
#include <vector>

#include "game/core/GameSetting.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/NetworkGameTurnNotifier.h"
#include "game/match/PlayerInfo.h"
#include "platform/replication/ReplicationManager.h"
#include "support/LoadedStage.h"

namespace duelgate::test {

struct MatchWorld {
    MatchWorld() {
        setting.AllocateTurnTimeLength = 30;
        setting.StartCost = 5;
        setting.IncreaseCost = 3;
        setting.MaxAllocateUnitCount = 5;
        setting.IncomeCostRatio = 5;
        setting.SuddenDeathRound = 10;
        setting.FastForwardSpeed = 2;
        setting.MakeCurrent();
        const Ref<Object> match = stage.Build(R"(
Match:
  children:
    Notifier: {components: {NetObject: {}, NetworkGameTurnNotifier: {}}}
    North: {components: {NetObject: {}, PlayerInfo: {fieldType: NORTH}}}
    South: {components: {NetObject: {}, PlayerInfo: {fieldType: SOUTH}}}
)");
        manager = Object::Create("Net")->AddComponent<ReplicationManager>();
        manager->StartServer();
        stage.Frame();
        notifier = match->FindInChildren<NetworkGameTurnNotifier>();
        north = PlayerInfo::GetPlayerInfo(FieldType::NORTH);
        south = PlayerInfo::GetPlayerInfo(FieldType::SOUTH);
    }

    ~MatchWorld() {
        manager->Stop();
        GameManagerBase::Release();
    }

    /// Deals a side a deck of these cards.
    static void GiveDeck(PlayerInfo& side, const std::vector<DeckData>& cards) {
        side.SetInGamePlayerData(EIngameDeckType::Player, IngameUserInfoData("user", "nick", "C0001", 0, 0, 0), cards,
                                 {});
    }

    LoadedStage stage;
    GameSetting setting;
    Ref<ReplicationManager> manager;
    Ref<NetworkGameTurnNotifier> notifier;
    Ref<PlayerInfo> north;
    Ref<PlayerInfo> south;
};

}  // namespace duelgate::test
