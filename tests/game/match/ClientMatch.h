// The match as one client sees it, on a stepped clock: a host, whose own client receives every client call that its
// server sends, with the match display of the client over a two-nexus map.
#pragma once

#include <string>
#include <string_view>

#include "game/assets/AssetBundlesManager.h"
#include "game/assets/ResourceManager.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/MatchWorld.h"
#include "game/ui/match/UIManager_InGame.h"

namespace duelgate::test {

struct ClientMatch {
    /// The local player plays `mySide`; the match root is a component of the class `rootClass`.
    explicit ClientMatch(FieldType mySide = FieldType::SOUTH, std::string_view rootClass = "InGameManager") {
        LoadedStage& stage = world.stage;
        world.manager->Stop();
        stage.Finish(AssetBundlesManager::Instance()->LoadIngameAssetAsync(stage.host));
        stage.Finish(ResourceManager::Instance().LoadIngameResourcesAsync(stage.host));
        stage.Build(kTwoNexusMap);
        root = stage.Build("Root: {components: {" + std::string(rootClass) + ": {ingameMapGroup: Map}}}")
                   ->FindComponent<GameManagerBase>();
        UserInfo::Instance().Id = "me";
        (mySide == FieldType::NORTH ? world.north : world.south)->id = "me";
        world.manager->StartHost();
        stage.Frame();
        ui = SpawnMaster::SpawnUi<UIManager_InGame>("InGameUi", Vec3(0));
        stage.Frame();
        stage.TakeProblems();
    }

    ~ClientMatch() { UserInfo::Instance().Id.clear(); }

    NetworkGameTurnNotifier& Notifier() { return *world.notifier; }

    /// The state and turn as the server has sent them.
    void SetTurn(EStateType state, int turn) {
        world.notifier->turnType = state;
        world.notifier->nowTurn = turn;
        world.stage.Frame();
    }

    MatchWorld world;
    Ref<GameManagerBase> root;
    Ref<UIManager_InGame> ui;
};

}  // namespace duelgate::test
