#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "game/assets/ResourceManager.h"
#include "game/battle/skills/SpellStone.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/PlayerField.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/AllocateDummy.h"
#include "game/match/AllocateHelper.h"
#include "game/match/CameraScroll.h"
#include "game/match/ClientMatchScene.h"
#include "game/match/GameManagerBase.h"
#include "game/match/InputManager.h"
#include "game/match/PlayerInfo.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Template.h"
#include "platform/ui/Label.h"
#include "support/LoadedStage.h"
#include "support/TestTurn.h"

namespace duelgate::test {
namespace {

/// The real match scene of a client playing south, in its standby, with the overlay canvas for the toasts.
struct PlacementWorld {
    PlacementWorld() {
        LoadMatchResources(stage);
        placement = EnterMatchScene(stage, turn, "InGameIntro", FieldType::SOUTH, "north-player", "south-player");
        root = GameManagerBase::Instance();
        CameraScroll::Instance()->InitCameraPostion(FieldType::SOUTH);
        EXPECT_TRUE(stage.RunUntil([] { return !CameraScroll::Instance()->IsChangingView(); }));
        input = InputManager::Instance();
        stage.TakeProblems();
    }

    ~PlacementWorld() { GameManagerBase::Release(); }

    static Vec3 Screen(Vec3 world) {
        const Vec3 at = Camera::Main()->WorldToScreen(world);
        return {at.x, at.y, 0};
    }

    /// The text of the toast that shows, if one does.
    static std::optional<std::string> Toast() {
        const Ref<Object> toast = Scenes::FindObject("LobbyMessageUI");
        if (!toast || !toast->IsActiveInHierarchy()) return std::nullopt;
        const Ref<Label> label = toast->FindInChildren<Label>();
        return label ? std::optional(label->Text()) : std::nullopt;
    }

    Ref<SpellStone> Stone(ESpellStonePosition position) const {
        return SpellStone::GetSpellStone(FieldType::SOUTH, position);
    }

    LoadedStage stage;
    TestTurn turn;
    Ref<GameManagerBase> root;
    Ref<AllocateHelper> placement;
    Ref<InputManager> input;
};

const HandCardData kCharacter("C0001", 2, 1, ECardClass::ECardClass_Normal);
constexpr Vec3 kOnOwnGrid{1, 0, 15};

// A ghost released on the own grid, clear of everyone, sends the placement at the snapped cell and waits for the
// answer; no new placement starts until then.
TEST(match_placement, a_ghost_released_on_the_grid_is_sent_and_waited_for) {
    PlacementWorld world;
    std::string placedKey;
    world.placement->OnAllocatedUnit = [&](const std::string& key, Vec3) { placedKey = key; };
    ASSERT_TRUE(world.placement->ReserveAllocateCharacter(kCharacter, kOnOwnGrid, 0));
    EXPECT_EQ(world.input->State(), InputManager::EState::ALLOCATING_CARD);
    world.placement->Relocate(PlacementWorld::Screen(kOnOwnGrid));
    ASSERT_TRUE(world.placement->Dummy()->IsAllocatable());
    world.placement->CompleteAllocate(PlacementWorld::Screen(kOnOwnGrid));
    EXPECT_EQ(placedKey, "C0001");
    EXPECT_TRUE(world.placement->IsRequesting());
    EXPECT_EQ(world.input->State(), InputManager::EState::WAITING_FOR_ALLOCATE);
    EXPECT_TRUE(FieldArea::IsOnOwnGrid(FieldType::SOUTH, world.placement->Dummy()->DummyPosition()));

    world.placement->Dummy()->AllocateEnd();
    EXPECT_TRUE(world.placement->isAllocating()) << "the answer has not come";
    EXPECT_FALSE(world.placement->ReserveAllocateCharacter(kCharacter, kOnOwnGrid, 1));
    world.placement->AllocateEnd();
    EXPECT_FALSE(world.placement->isAllocating());
    EXPECT_TRUE(world.placement->ReserveAllocateCharacter(kCharacter, kOnOwnGrid, 1));
    world.stage.TakeProblems();
}

// Released where it cannot go, a placement is cancelled with the toast that says why; a ghost moved off the grid turns
// its cell red.
TEST(match_placement, a_placement_released_where_it_cannot_go_says_why) {
    struct Case {
        std::string what;
        Vec3 releaseAt;
        bool isSpell;
        std::string toast;
    };
    for (const Case& c : {Case{"a ghost on the middle of the field", {0, 0, 0}, false, "00156"},
                          Case{"a ghost on the enemy's half", {0, 0, -15}, false, "00156"}}) {
        SCOPED_TRACE(c.what);
        PlacementWorld world;
        ASSERT_TRUE(world.placement->ReserveAllocateCharacter(kCharacter, kOnOwnGrid, 0));
        world.placement->Relocate(PlacementWorld::Screen(c.releaseAt));
        EXPECT_FALSE(world.placement->Dummy()->IsNotCollide()) << "off the grid the cell turns red";
        world.placement->CompleteAllocate(PlacementWorld::Screen(c.releaseAt));
        world.stage.Frame();
        EXPECT_EQ(PlacementWorld::Toast(), UIText(c.toast));
        EXPECT_FALSE(world.placement->isAllocating());
        EXPECT_FALSE(world.placement->Dummy()->IsUnitAllocating());
        EXPECT_EQ(world.input->State(), InputManager::EState::SELECTED_CARD);
        world.stage.TakeProblems();
    }
}

// A spell goes to the stone that the marker points at, wherever the finger is lifted: moved over the right stone and
// let go on the field, it is sent for the right stone.
TEST(match_placement, a_spell_goes_to_the_stone_that_the_marker_points_at) {
    PlacementWorld world;
    std::optional<AllocateHelper::AllocatingSpellData> sent;
    world.placement->OnAllocatedSpell = [&](const AllocateHelper::AllocatingSpellData& data) { sent = data; };
    world.input->ChangeState(InputManager::EState::SELECTED_CARD);
    ASSERT_TRUE(world.placement->ReserveAllocateSpell("S0001", world.Stone(ESpellStonePosition::Left), 2));
    world.placement->Relocate(PlacementWorld::Screen(world.Stone(ESpellStonePosition::Right)->Position()));
    EXPECT_EQ(world.placement->AllocateSpellData().pos, ESpellStonePosition::Right);
    world.placement->CompleteAllocate(PlacementWorld::Screen({0, 0, 0}));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->spellKey, "S0001");
    EXPECT_EQ(sent->pos, ESpellStonePosition::Right);
    EXPECT_EQ(sent->handIdx, 2);
    EXPECT_EQ(world.input->State(), InputManager::EState::WAITING_FOR_ALLOCATE);
    world.stage.TakeProblems();
}

// With both stones taken a spell has nowhere to go; and a spell is only reserved for a selected card.
TEST(match_placement, a_spell_finds_no_stone_when_both_are_taken) {
    PlacementWorld world;
    world.input->ChangeState(InputManager::EState::NONE);
    EXPECT_FALSE(world.placement->ReserveAllocateSpell("S0001", world.Stone(ESpellStonePosition::Left), 0));
    EXPECT_EQ(world.stage.TakeProblems().size(), 1u) << "the refusal is logged";

    world.input->ChangeState(InputManager::EState::SELECTED_CARD);
    ASSERT_TRUE(world.placement->ReserveAllocateSpell("S0001", world.Stone(ESpellStonePosition::Left), 0));
    world.Stone(ESpellStonePosition::Left)->spellKey = std::string("S0002");
    world.Stone(ESpellStonePosition::Right)->spellKey = std::string("S0002");
    world.placement->Relocate(PlacementWorld::Screen(kOnOwnGrid));
    world.stage.Frame();
    EXPECT_EQ(PlacementWorld::Toast(), UIText("00157"));
    EXPECT_FALSE(world.placement->isAllocating());
    EXPECT_EQ(world.input->State(), InputManager::EState::SELECTED_CARD);
    world.stage.TakeProblems();
}

// The end of the standby takes everything away: the ghost, its cell and rings, the tag and the stone's marker.
TEST(match_placement, the_end_of_the_standby_clears_every_placement) {
    PlacementWorld world;
    ASSERT_TRUE(world.placement->ReserveAllocateCharacter(kCharacter, kOnOwnGrid, 0));
    const Ref<Object> ghost = world.placement->Dummy()->Dummy();
    ASSERT_TRUE(ghost && ghost->IsActive());
    EXPECT_TRUE(world.placement->Dummy()->AllocateGrid()->IsActive());
    world.placement->CancelAllocate(true, true);
    EXPECT_FALSE(ghost->IsActive());
    EXPECT_LT(ghost->Position().y, -100) << "parked out of sight";
    EXPECT_FALSE(world.placement->Dummy()->AllocateGrid()->IsActive());
    EXPECT_FALSE(world.placement->isAllocating());
    EXPECT_TRUE(world.placement->unitBtns.empty());
    world.stage.TakeProblems();
}

}  // namespace
}  // namespace duelgate::test
