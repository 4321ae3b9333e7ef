// A small match on a stepped clock: a server with the turn notifier and both sides, and the match rules.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "game/core/GameSetting.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/NetworkGameTurnNotifier.h"
#include "game/match/PlayerInfo.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "platform/replication/ReplicationManager.h"
#include "support/LoadedStage.h"

namespace duelgate::test {

/// A map of the two halves with a nexus each, on a grid of the real size, for tests that end a match.
constexpr std::string_view kTwoNexusMap = R"(
Map:
  components:
    IngameMapGroup: {playerFields: [South, North], portals: [South/Nexus, North/Nexus], ingameFieldArea: Grid}
  children:
    South:
      components: {PlayerField: {type: SOUTH, portal: Nexus}}
      children:
        Nexus:
          components: {NetObject: {}, Nexus: {ownerField: SOUTH, portalFx: Portal}}
          children: {Portal: {}}
    North:
      components: {PlayerField: {type: NORTH, portal: Nexus}}
      children:
        Nexus:
          components: {NetObject: {}, Nexus: {ownerField: NORTH, portalFx: Portal}}
          children: {Portal: {}}
    Grid:
      components:
        BoxCollider: {size: [24, 0, 20]}
        FieldArea: {tileXcount: 12, tileZcount: 10, fieldGrid: Lines}
      children: {Lines: {}}
)";

struct MatchWorld {
    /// With `asMatchServer` the manager is the match's own network manager, started as the match server, so that the
    /// rules that ask the match's server flag (a blow landing, a shot leaving) run too.
    explicit MatchWorld(bool asMatchServer = false) {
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
        if (asMatchServer) {
            const Ref<GameNetworkManagerBase> server = Object::Create("Net")->AddComponent<GameNetworkManagerBase>();
            server->StartNetServer("127.0.0.1", ReplicationManager::kNoPort, EMatchType::PERSONAL, false, "");
            manager = server;
        } else {
            manager = Object::Create("Net")->AddComponent<ReplicationManager>();
            manager->StartServer();
        }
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
