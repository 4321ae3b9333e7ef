#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/assets/ResourceManager.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/PlayerField.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/AllocateHelper.h"
#include "game/match/CameraScroll.h"
#include "game/match/ClientMatchScene.h"
#include "game/match/GameManagerBase.h"
#include "game/match/InputManager.h"
#include "game/match/Player.h"
#include "game/match/PlayerInfo.h"
#include "game/ui/match/InGameUI_UnitLockBtn.h"
#include "platform/assets/Assets.h"
#include "platform/render/Camera.h"
#include "platform/render/WorldPicture.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Template.h"
#include "platform/text/Format.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/PointerRouter.h"
#include "support/Hand.h"
#include "support/LoadedStage.h"
#include "support/TestTurn.h"

namespace duelgate::test {
namespace {

/// The real match scene of a client playing south, in its standby, with a character of its own placed on its grid and
/// the lock button over it.
struct LockWorld {
    LockWorld() {
        LoadMatchResources(stage);
        placement = EnterMatchScene(stage, turn, "InGameIntro", FieldType::SOUTH, "north-player", "south-player");
        PlayerInfo::GetPlayerInfo(FieldType::SOUTH)->MaxAllocateUnitCount = 3;
        character = PlaceStandbyCharacter(stage, FieldType::SOUTH, {1, 0, 15});
        placement->AddOffenceUI(character, true);
        button = character->LockButton();
        stage.Frame();
        stage.TakeProblems();
    }

    ~LockWorld() { GameManagerBase::Release(); }

    Ref<Object> Group() const { return button->GetObject()->FindChild("Group"); }

    /// The text of the toast that shows, if one does.
    static std::optional<std::string> Toast() {
        const Ref<Object> toast = Scenes::FindObject("LobbyMessageUI");
        if (!toast || !toast->IsActiveInHierarchy()) return std::nullopt;
        const Ref<Label> label = toast->FindInChildren<Label>();
        return label ? std::optional(label->Text()) : std::nullopt;
    }

    LoadedStage stage;
    TestTurn turn;
    Ref<AllocateHelper> placement;
    Ref<Character> character;
    Ref<InGameUI_UnitLockBtn> button;
};

// A tap asks for the lock to change, and the button waits hidden for the answer; a character that cannot change says
// why and keeps its button.
TEST(unit_lock_button, a_tap_locks_or_unlocks_or_says_why_not) {
    struct Case {
        std::string what;
        bool isLockable, isLocked;
        int freeLocks, unitLimit;
        std::optional<std::string> toast;
    };
    for (const Case& c :
         {Case{"an unlocked character", true, false, 0, 3, std::nullopt},
          Case{"a locked character", true, true, 0, 3, std::nullopt}, Case{"a full side", true, false, 0, 0, "00172"},
          Case{"a character kept by a skill", true, false, 1, 3, "00171"},
          Case{"a character that cannot be locked", false, false, 0, 3, "00184"}}) {
        SCOPED_TRACE(c.what);
        LockWorld world;
        ASSERT_TRUE(world.button);
        world.character->isLockable = c.isLockable;
        world.character->isLocked = c.isLocked;
        world.character->RpcSetFreeLockCount(c.freeLocks, false);
        PlayerInfo::GetPlayerInfo(FieldType::SOUTH)->MaxAllocateUnitCount = c.unitLimit;
        world.button->Show();
        ASSERT_TRUE(world.Group()->IsActive());

        const PointerEvent event{};
        world.button->OnPointerDown(event);
        world.button->OnPointerUp(event);
        world.stage.Frame();
        EXPECT_EQ(LockWorld::Toast(), c.toast ? std::optional(UIText(*c.toast)) : std::nullopt);
        EXPECT_EQ(world.Group()->IsActive(), c.toast.has_value()) << "a request hides the button until its answer";
        EXPECT_FALSE(world.placement->isAllocatedCharacterRelocating());
        world.stage.TakeProblems();
    }
}

// The server's refusal of a lock reaches every client: each shows its unit buttons again, and only the client of the
// refused side says why.
TEST(unit_lock_button, a_refused_lock_brings_the_buttons_back_on_every_client) {
    for (const FieldType refused : {FieldType::SOUTH, FieldType::NORTH}) {
        SCOPED_TRACE(NameOf(refused));
        LockWorld world;
        ASSERT_TRUE(world.button);
        world.button->Show();
        world.placement->HideAllUnitBtns();
        ASSERT_FALSE(world.Group()->IsActive());

        const Ref<Player> player =
            world.stage.Build("Refusing: {components: {NetObject: {}, Player: {}}}")->FindComponent<Player>();
        player->RpcCanLockCharacter(refused);
        world.stage.Frame();
        EXPECT_TRUE(world.Group()->IsActive());
        EXPECT_EQ(LockWorld::Toast(), refused == FieldType::SOUTH ? std::optional(UIText("00172")) : std::nullopt);
        world.stage.TakeProblems();
    }
}

// A press that moves starts moving the character instead, and never touches its lock.
TEST(unit_lock_button, a_drag_moves_the_character_and_leaves_its_lock) {
    LockWorld world;
    ASSERT_TRUE(world.button);
    world.button->Show();
    const PointerEvent event{};
    world.button->OnPointerDown(event);
    world.button->OnDrag(event);
    EXPECT_TRUE(world.placement->isAllocatedCharacterRelocating());
    EXPECT_EQ(InputManager::Instance()->State(), InputManager::EState::RELOCATING_CHARACTER);
    // Let go off the grid, the move is given up; the lock stays as it was.
    world.button->OnPointerUp(event);
    EXPECT_FALSE(world.placement->isAllocatedCharacterRelocating());
    EXPECT_FALSE(world.character->isLocked.Get());
    world.stage.TakeProblems();
}

/// Where a card's figure, standing upright on `feet` and facing the camera, lies on the screen.
Rect FigureOnScreen(Vec3 feet) {
    const Ref<Object> picture =
        Assets::Find<Template>("ingame/characters/C0003")->Root()->FindChild("Model/Body/Picture");
    const Vec2 size = picture->FindComponent<WorldPicture>()->Size() * Vec2(picture->LocalScale());
    const Camera& camera = *Camera::Main();
    Rect bounds{Vec2(1e9f), Vec2(-1e9f)};
    for (const Vec2 corner : {Vec2(-0.5f, 0), Vec2(0.5f, 0), Vec2(-0.5f, 1), Vec2(0.5f, 1)}) {
        const Vec2 point(camera.WorldToScreen(feet + camera.Rotation() * Vec3(corner * size, 0)));
        bounds = {glm::min(bounds.min, point), glm::max(bounds.max, point)};
    }
    return bounds;
}

// A press on a character's figure, below its small button, and a drag from there move the character, on tiles near
// the standby's camera and far from it; letting go off the grid gives the move up.
TEST(unit_lock_button, a_drag_from_the_figure_moves_the_character) {
    LockWorld world;
    CameraScroll::Instance()->InitCameraPostion(FieldType::SOUTH);
    CameraScroll::Instance()->ShowStandbyPhaseView(0);
    world.stage.Frames(60);
    world.button->Close();
    world.character->GetObject()->DestroyNow();
    Hand hand(world.stage);
    for (const Vec3 at : {Vec3(1, 0, 8), Vec3(-1, 0, 26)}) {
        SCOPED_TRACE(Format("a character at z {0}", at.z));
        const Ref<Character> character = PlaceStandbyCharacter(world.stage, FieldType::SOUTH, at);
        world.placement->AddOffenceUI(character, true);
        world.stage.Frame();
        ASSERT_TRUE(character->LockButton());
        const Rect figure = FigureOnScreen(at);
        const Vec2 body(figure.Center().x, figure.min.y + 0.3f * (figure.max.y - figure.min.y));
        EXPECT_FALSE(Canvas::ScreenBounds(character->LockButton()->GetObject()->FindChild("Group")).Contains(body));
        hand.Press(body);
        hand.MoveBy({0, 40}, 4);
        EXPECT_TRUE(world.placement->isAllocatedCharacterRelocating());
        EXPECT_EQ(InputManager::Instance()->State(), InputManager::EState::RELOCATING_CHARACTER);
        hand.MoveTo({2, 2}, 4);
        hand.Release();
        EXPECT_FALSE(world.placement->isAllocatedCharacterRelocating());
        EXPECT_FALSE(character->isLocked.Get());
        character->LockButton()->Close();
        character->GetObject()->DestroyNow();
    }
    world.stage.TakeProblems();
}

// Characters placed on neighbouring tiles of the standby grid, near the camera and far from it, at the middle and at
// the side, each show their lock button apart from the others' and clear of their own figure, and take the touches of
// their own tile and of their bead only: each keeps the whole of its tile, also where a bead behind it stands over it,
// and a tap where a bead is drawn over no tile asks for that character's lock and no other's.
TEST(unit_lock_button, buttons_of_neighbouring_tiles_keep_apart_and_off_their_figures) {
    LockWorld world;
    PlayerInfo::GetPlayerInfo(FieldType::SOUTH)->MaxAllocateUnitCount = 8;
    CameraScroll::Instance()->InitCameraPostion(FieldType::SOUTH);
    CameraScroll::Instance()->ShowStandbyPhaseView(0);
    world.stage.Frames(60);
    // Placed row by row from either end: the order of placing does not choose whose touch a bead takes.
    for (const auto& [corner, step] :
         {std::pair(Vec2(-1, 8), 2.0f), std::pair(Vec2(-1, 26), 2.0f), std::pair(Vec2(-10, 9), 2.0f),
          std::pair(Vec2(-1, 10), -2.0f), std::pair(Vec2(-1, 28), -2.0f)}) {
        SCOPED_TRACE(Format("tiles from {0}, {1} by {2}", corner.x, corner.y, step));
        std::vector<Ref<Character>> placed;
        const float x = corner.x, z = corner.y;
        for (const Vec3 at : {Vec3(x, 0, z), Vec3(x + 2, 0, z), Vec3(x, 0, z + step), Vec3(x + 2, 0, z + step)}) {
            placed.push_back(PlaceStandbyCharacter(world.stage, FieldType::SOUTH, at));
            placed.back()->isLockable = true;
            world.placement->AddOffenceUI(placed.back(), true);
        }
        world.stage.Frame();
        std::vector<Rect> buttons, touches;
        for (const Ref<Character>& character : placed) {
            ASSERT_TRUE(character->LockButton());
            const Ref<Object> group = character->LockButton()->GetObject()->FindChild("Group");
            ASSERT_TRUE(group->IsActiveInHierarchy());
            buttons.push_back(Canvas::ScreenBounds(group));
            touches.push_back(Canvas::ScreenBounds(character->LockButton()->GetObject()));
            const Rect figure = FigureOnScreen(character->Position());
            EXPECT_FALSE(buttons.back().Overlaps(figure))
                << "a button over its own figure, at " << character->Position().x << ", " << character->Position().z;
        }
        for (size_t i = 0; i < buttons.size(); ++i) {
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                EXPECT_FALSE(buttons[i].Overlaps(buttons[j])) << "buttons " << i << " and " << j;
                EXPECT_FALSE(touches[i].Overlaps(touches[j])) << "the touches of " << i << " and " << j;
            }
        }
        // A unit keeps the whole of its own tile, its body among it, where a drag from its figure starts, also where
        // the bead of a unit behind it stands over them.
        const auto tileAt = [&](Vec2 point) -> std::optional<size_t> {
            for (size_t j = 0; j < touches.size(); ++j) {
                if (touches[j].Contains(point)) return j;
            }
            return std::nullopt;
        };
        for (size_t i = 0; i < placed.size(); ++i) {
            const Ref<Object> button = placed[i]->LockButton()->GetObject();
            const Rect figure = FigureOnScreen(placed[i]->Position());
            const Vec2 body(figure.Center().x, figure.min.y + 0.3f * (figure.max.y - figure.min.y));
            EXPECT_EQ(PointerRouter::PressTargetAt(body).Get(), button.Get()) << "the body of " << i;
            for (const Vec2 share : {Vec2(0.5f), Vec2(0.5f, 0.8f), Vec2(0.5f, 0.97f), Vec2(0.05f, 0.97f),
                                     Vec2(0.95f, 0.97f), Vec2(0.05f), Vec2(0.95f, 0.05f)}) {
                EXPECT_EQ(PointerRouter::PressTargetAt(touches[i].PointAt(share)).Get(), button.Get())
                    << "the tile of " << i << " at " << share.x << ", " << share.y;
            }
        }
        // Over the rest of its bead, where no tile is, the bead takes the touches for its own character.
        std::vector<Vec2> beadPoints;
        for (size_t i = 0; i < placed.size(); ++i) {
            std::optional<Vec2> free;
            for (float up = 0.05f; up < 1; up += 0.1f) {
                for (const float across : {0.05f, 0.5f, 0.95f}) {
                    const Vec2 point = buttons[i].PointAt({across, up});
                    const std::optional<size_t> tile = tileAt(point);
                    const Ref<Object> owner = placed[tile.value_or(i)]->LockButton()->GetObject();
                    EXPECT_EQ(PointerRouter::PressTargetAt(point).Get(), owner.Get())
                        << "the bead of " << i << " at " << across << ", " << up;
                    if (!tile && across == 0.5f && !free) free = point;
                }
            }
            ASSERT_TRUE(free) << "the bead of " << i << " lies all over tiles";
            beadPoints.push_back(*free);
        }
        // Tapped on its bead, each asks for its lock and hides until the answer; the others stay.
        Hand hand(world.stage);
        for (size_t i = 0; i < placed.size(); ++i) {
            hand.Tap(beadPoints[i]);
            for (size_t j = 0; j < placed.size(); ++j) {
                EXPECT_EQ(placed[j]->LockButton()->ButtonGroup()->IsActive(), j > i) << "after a tap on bead " << i;
            }
        }
        for (const Ref<Character>& character : placed) {
            character->LockButton()->Close();
            character->GetObject()->DestroyNow();
        }
    }
    world.stage.TakeProblems();
}

}  // namespace
}  // namespace duelgate::test
