/*
 * Checks the battle map's geometry, the assets that spells name, and the effects and animations
 * the map plays. The geometry test places a bare copy of the map template in a plain Stage, and
 * the spell test walks the loaded storage without a map. The remaining tests build on HostedMap,
 * which opens the battle scene and starts a host before the test body runs. They call a method on
 * the nexus or map, let frames or seconds pass where the result needs them, and then look at scene
 * objects, animators or material colours.
 */
#include <gtest/gtest.h>

#include "game/assets/ResourceManager.h"
#include "game/battle/skills/Spell.h"
#include "game/battle/skills/SpellStone.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Nexus.h"
#include "game/battle/units/PlayerField.h"
#include "game/core/StorageMaster.h"
#include "game/fx/FxBase.h"
#include "platform/animation/Animator.h"
#include "platform/assets/Assets.h"
#include "platform/render/Renderer.h"
#include "platform/replication/ReplicationManager.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Template.h"
#include "support/LoadedStage.h"
#include "support/Stage.h"

namespace duelgate::test {

/// The tutorial's kind of match: server and client in one process.
class MapHost : public ReplicationManager {
protected:
    // Becomes ready directly on connecting, so HostedMap has no further step to take after
    // StartHost.
    void OnConnected() override { BecomeReady(); }
};
// The registration lets HostedMap create the component by name from its text description.
REGISTER_COMPONENT(MapHost);

namespace {

/// The minimum distance, in tiles, between a spell stone and anything else that can be placed.
constexpr float kStoneClearanceTiles = 1.415f;

TEST(MatchMap, TheHalvesNexusesAndStonesStandWhereTheRulesNeedThem) {
    Stage stage;
    stage.OpenContent();
    // The test works on a copy, so the template's own root is not the object placed on the stage.
    const Ref<IngameMapGroup> map =
        MakeCopy(Assets::Find<Template>("ingame/etc/IngameMap")->Root())->FindComponent<IngameMapGroup>();
    stage.Frame();

    EXPECT_EQ(FieldArea::tileSizeX, 2);
    EXPECT_EQ(FieldArea::tileSizeZ, 2);
    EXPECT_EQ(FieldArea::fieldArea()->TileXCount(), 12);
    EXPECT_EQ(FieldArea::fieldArea()->TileZCount(), 10);
    // The halves mirror each other through the origin: 12 tiles of 2 units make a width of 24, so
    // x starts at -12 for north and at 12 for south.
    EXPECT_EQ(FieldArea::GetAllocatePosFromGridPos(0, 0, FieldType::NORTH), Vec3(-12, 0, -27));
    EXPECT_EQ(FieldArea::GetAllocatePosFromGridPos(0, 0, FieldType::SOUTH), Vec3(12, 0, 27));

    std::vector<Vec3> cells;
    for (const FieldType side : {FieldType::NORTH, FieldType::SOUTH}) {
        // Both bounds are inclusive, giving 13 by 11 points per half and 286 in all, so the far
        // edges of the grid also count for the stone clearance below.
        for (int x = 0; x <= 12; ++x) {
            for (int z = 0; z <= 10; ++z) cells.push_back(FieldArea::GetAllocatePosFromGridPos(x, z, side));
        }
    }

    std::vector<Ref<SpellStone>> stones;
    for (const FieldType side : {FieldType::NORTH, FieldType::SOUTH}) {
        const Ref<PlayerField> field = map->GetField(side);
        // ASSERT rather than EXPECT, because the field is dereferenced further down and a null one
        // must end the test here.
        ASSERT_TRUE(field) << NameOf(side);
        const Ref<Nexus> nexus = map->GetPortal(side);
        ASSERT_TRUE(nexus);
        EXPECT_EQ(field->Portal(), nexus);
        EXPECT_EQ(nexus->GetObject()->Position().y, 0);
        // A nexus must lie off its side's grid and beyond its outer edge at 27, with the sign of z
        // telling the side: positive for south, negative for north.
        EXPECT_FALSE(FieldArea::IsOnOwnGrid(side, nexus->GetObject()->Position()));
        EXPECT_GT(std::abs(nexus->GetObject()->Position().z), 27) << "behind its own half";
        EXPECT_EQ(nexus->GetObject()->Position().z > 0, side == FieldType::SOUTH);

        for (const auto& [pos, stone] : {std::pair{ESpellStonePosition::Left, field->LeftSpellStone()},
                                         {ESpellStonePosition::Right, field->RightSpellStone()}}) {
            ASSERT_TRUE(stone);
            EXPECT_EQ(stone->ownerField, side);
            EXPECT_EQ(stone->position, pos);
            // The static lookup must return the very object that the field holds, not just one
            // with equal values.
            EXPECT_EQ(SpellStone::GetSpellStone(side, pos), stone);
            EXPECT_TRUE(stone->isAllocatable());
            EXPECT_TRUE(stone->ProjectileSpawnTf());
            stones.push_back(stone);
        }
    }

    // This needs a second pass, since distances between stones can be measured only once the
    // stones of both sides are collected.
    for (const Ref<SpellStone>& stone : stones) {
        const Vec3 at = stone->GetObject()->Position();
        EXPECT_EQ(at.y, 0);
        for (const Vec3& cell : cells) EXPECT_GE(Distance(at, cell), kStoneClearanceTiles * FieldArea::tileSizeAvg);
        for (const Ref<SpellStone>& other : stones) {
            // A stone is skipped against itself, as that distance is 0. The factor 2 is the tile
            // size checked above, so stones keep at least 2.83 units apart.
            if (other != stone) EXPECT_GE(Distance(at, other->GetObject()->Position()), kStoneClearanceTiles * 2);
        }
    }
}

TEST(MatchMap, EverySpellHasItsObjectAndEveryEffectThatItNames) {
    LoadedStage stage;
    // An empty key names no effect and passes. Any other key must find a template whose FxBase
    // carries the same key, so a template with a mismatched key fails too.
    const auto hasEffect = [](const std::string& key) {
        if (key.empty()) return true;
        const Ref<Template> fx = Assets::Find<Template>("ingame/cfx/" + key);
        return fx && fx->Root()->FindComponent<FxBase>() && fx->Root()->FindComponent<FxBase>()->FxKey() == key;
    };
    int spells = 0;
    for (const auto& [key, definition] : StorageMaster::Instance().spellStorage) {
        // Rows of other levels are neither checked nor counted.
        if (definition->level != 1) continue;
        ++spells;
        const Ref<Template> object = Assets::Find<Template>("ingame/etc/" + definition->spellKey);
        ASSERT_TRUE(object) << key;
        EXPECT_TRUE(object->Root()->FindComponent<Spell>()) << key;
        EXPECT_TRUE(hasEffect(definition->invoker.fxKey)) << key;
        // Inside this loop, stage is one effector of the spell and hides the LoadedStage above.
        for (const SpellEffectorData& stage : definition->effectors) {
            EXPECT_TRUE(hasEffect(stage.fxKey)) << key;
            // Pointers to the common base let one loop check six module types without copying
            // them. They point into the definition, which outlives the loop body.
            const std::vector<const SpellEffectModuleData*> modules{
                &stage.dmageSEModule,  &stage.statusEffectSEModule, &stage.crowdControllSEModule,
                &stage.shieldSEModule, &stage.healSEModule,         &stage.returnSEModule};
            for (const SpellEffectModuleData* module : modules) {
                EXPECT_TRUE(hasEffect(module->fxKey)) << key;
            }
        }
    }
    // The count keeps the test from passing on an empty storage, where the loop would check
    // nothing.
    EXPECT_EQ(spells, 8);
}

struct HostedMap : LoadedStage {
    HostedMap() {
        // The resources come first, then the scene, and the map is looked up only after a frame
        // has passed. The host starts last, with the map already found.
        Finish(ResourceManager::Instance().LoadIngameResourcesAsync(host));
        Scenes::Load("Battlefield");
        Frame();
        map = Scenes::FindActive<IngameMapGroup>();
        Build("Host: {components: {MapHost: {}}}")->FindComponent<MapHost>()->StartHost();
        Frames(2);
    }

    Ref<IngameMapGroup> map;
};

TEST(MatchMap, AHostShowsTheNexusesPortalAndItsHits) {
    HostedMap stage;
    const Ref<Nexus> nexus = stage.map->GetPortal(FieldType::NORTH);
    const Ref<Object> portal = nexus->PortalFx();
    const Ref<Fx_Switch> glow = portal->FindInChildren<Fx_Switch>();
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->FxKey(), "CFX_0007");
    EXPECT_TRUE(glow->isPlayingOn());

    // Going from 30 to 29 makes a loss of one point, which is enough to count as a hit.
    nexus->SetStartNexusHp(30);
    nexus->SetNexusHp(29, true);
    stage.Frame();  // A host's own client runs the call in the next frame.
    bool isShown = false;
    // Only direct children of the nexus are searched. The |= keeps a match even when later
    // children carry other effects.
    for (const Ref<Object>& child : nexus->GetObject()->Children()) {
        if (const Ref<Fx_OneTime> fx = child->FindComponent<Fx_OneTime>()) isShown |= fx->FxKey() == "CFX_0008";
    }
    EXPECT_TRUE(isShown);
    EXPECT_EQ(nexus->NowHp(), 29);
}

TEST(MatchMap, AFallenNexusHidesItsPortalExplodesAndShakesTheMap) {
    HostedMap stage;
    const Ref<Nexus> nexus = stage.map->GetPortal(FieldType::SOUTH);
    // Searches the active effects of all the scene, so it does not matter which object an effect
    // hangs on.
    const auto shown = [](std::string_view key) {
        for (const Ref<FxBase>& fx : Scenes::FindAllActive<FxBase>()) {
            if (fx->FxKey() == key) return true;
        }
        return false;
    };
    nexus->DestroyReadyFx();
    EXPECT_TRUE(shown("CFX_0034"));
    // The routine runs up to its first wait as soon as it starts, so the hidden portal and the
    // explosion are checked with no frame between. The shake needs one, as the animator changes
    // state when a frame runs.
    nexus->StartRoutine(nexus->Destroy());
    EXPECT_FALSE(nexus->PortalFx()->IsActive());
    EXPECT_TRUE(shown("CFX_0009"));
    stage.Frame();
    EXPECT_TRUE(stage.map->MapAnimator()->IsIn("shake"));
}

TEST(MatchMap, TheGatewayOpensForTheBattleAndClosesForTheStandby) {
    HostedMap stage;
    const Ref<Animator> gateway = stage.map->GateWayAnimator();
    stage.map->GateWayOpen(1);
    stage.Frame();
    EXPECT_TRUE(gateway->IsIn("open"));
    stage.Run(1);
    stage.map->GateWayOpen(1);  // Already open: no second trigger.
    // No frame has run since the second call, so a trigger set by it would still be pending here.
    EXPECT_FALSE(gateway->IsTriggered("Open"));
    stage.map->GateWayClose(1);
    stage.Frame();
    EXPECT_TRUE(gateway->IsIn("close"));
    EXPECT_FALSE(stage.map->isGateWayOpened());
}

TEST(MatchMap, TheFogClearsInHalfTheTimeThatItTakesToClose) {
    HostedMap stage;
    const Ref<Renderer> fog = stage.map->FogOfWarRenderers().at(0);
    // Reads the material anew at each call, so each check sees the tint of that moment.
    const auto alpha = [&] { return fog->CurrentMaterial().tint.a; };
    stage.map->FogOfWarOpen(0);
    // Clearing takes 0.5 s: a quarter of a second brings alpha from 1 to about 0.5, and after 0.55
    // s it is exactly 0. The tolerance of 0.07 leaves room for the frame steps.
    stage.Run(0.25);
    EXPECT_NEAR(alpha(), 0.5, 0.07);
    stage.Run(0.3);
    EXPECT_EQ(alpha(), 0);

    stage.map->FogOfWarClose(0);
    // Closing takes a full second, so half a second gives about 0.5.
    stage.Run(0.5);
    EXPECT_NEAR(alpha(), 0.5, 0.07);
    stage.map->FogOfWarOpen(0);  // Stops the closing, and clears from where it is.
    stage.Run(0.25);
    // The clearing takes its whole 0.5 s even from a half-closed fog: from 0.5, a quarter of a
    // second leaves 0.25, where a fixed speed would already have reached 0.
    EXPECT_NEAR(alpha(), 0.25, 0.07);
    stage.Run(0.3);
    EXPECT_EQ(alpha(), 0);

    // The argument is a delay in seconds. At 2.9 s nothing has moved, and at 4.1 s both the 3 s
    // wait and the 1 s closing are over.
    stage.map->FogOfWarClose(3);
    stage.Run(2.9);
    EXPECT_EQ(alpha(), 0);
    stage.Run(1.2);
    EXPECT_EQ(alpha(), 1);
}

}  // namespace
}  // namespace duelgate::test
