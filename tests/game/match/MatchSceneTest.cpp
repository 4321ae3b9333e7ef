/*
 * Loads the match's resources and then the real InGameIntro scene, and checks that its objects
 * have found each other. The root, the map, both sides and their portals are reached through the
 * static lookups, so the test depends on the scene having run its first frames. Each side's info,
 * field and portal must agree on the same FieldType.
 */
#include <gtest/gtest.h>

#include "game/assets/ResourceManager.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Nexus.h"
#include "game/battle/units/PlayerField.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/PlayerInfo.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/scene/Scenes.h"
#include "support/LoadedStage.h"

namespace duelgate::test {
namespace {

TEST(match_scene, binds_the_root_to_the_map_and_each_side_to_its_own_half) {
    LoadedStage stage;
    stage.Finish(ResourceManager::Instance().LoadIngameResourcesAsync(stage.host));
    Scenes::Load("InGameIntro");
    stage.Frames(2);

    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->IncludedManagerType(EGameManagerType::InGameManager));
    const Ref<IngameMapGroup> map = IngameMapGroup::OfMatch();
    ASSERT_TRUE(map);
    EXPECT_EQ(map, root->ingameMapGroup);
    for (const FieldType side : {FieldType::NORTH, FieldType::SOUTH}) {
        SCOPED_TRACE(NameOf(side));
        const Ref<PlayerInfo> info = PlayerInfo::GetPlayerInfo(side);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->fieldType.Get(), side);
        // Compares the objects themselves: the side and the map must hold the same field, not
        // merely two fields of the same type.
        EXPECT_EQ(info->Field(), map->GetField(side));
        ASSERT_TRUE(map->GetPortal(side));
        EXPECT_EQ(map->GetPortal(side)->ownerField.Get(), side);
    }
    EXPECT_NE(PlayerInfo::GetPlayerInfo(FieldType::NORTH), PlayerInfo::GetPlayerInfo(FieldType::SOUTH));
    EXPECT_TRUE(NetworkSpawner::Instance());
    EXPECT_TRUE(GameTurnBase::Notifier());
    EXPECT_TRUE(GameNetworkManagerBase::GetGameNetworkManager<InGameNetworkManager>());
    stage.TakeProblems();
    // The root is reached through a static, so it is released before the stage goes, as
    // MatchWorld's destructor does too.
    GameManagerBase::Release();
}

}  // namespace
}  // namespace duelgate::test
