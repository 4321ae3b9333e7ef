#include <string>

#include <gtest/gtest.h>

#include "game/assets/ResourceManager.h"
#include "game/battle/skills/SpellCaster.h"
#include "game/battle/skills/SpellStone.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/GameManagerBase.h"
#include "game/match/InputManager.h"
#include "game/match/PlayerInfo.h"
#include "game/ui/match/InGameUI_BottomUI.h"
#include "game/ui/match/InGameUI_SpellButton.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/object/UiRect.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scenes.h"
#include "support/LoadedStage.h"
#include "support/TestTurn.h"

namespace duelgate::test {
namespace {

/// The match scene with the match display over it, a spell on each of the south's stones, and the caster ready.
struct CastingWorld {
    CastingWorld() {
        stage.Finish(ResourceManager::Instance().LoadIngameResourcesAsync(stage.host));
        Scenes::Load("PlacementPlay");
        stage.Frames(2);
        const auto ui = SpawnMaster::SpawnUi<UIManager_InGame>("InGameUi", Vec3(0));
        stage.Frame();
        left = ui->BottomUI()->LeftSpellBtn();
        right = ui->BottomUI()->RightSpellBtn();
        caster = GameManagerBase::Instance()->spellCaster;
        caster->Init();
        left->SetSpell("S0001");
        right->SetSpell("S0002");
        stage.TakeProblems();
    }
    ~CastingWorld() { GameManagerBase::Release(); }

    LoadedStage stage;
    TestTurn turn;
    Ref<InGameUI_SpellButton> left;
    Ref<InGameUI_SpellButton> right;
    Ref<SpellCaster> caster;
};

// In a battle a tap chooses the button's spell, a tap on the other switches to it, and a second tap gives it up; in
// the standby a tap only gives up.
TEST(spell_buttons, a_tap_chooses_switches_or_gives_up_the_spell) {
    CastingWorld world;
    world.turn = false;
    world.left->Click();
    EXPECT_FALSE(world.left->IsSelected());
    EXPECT_FALSE(world.caster->isCasting());

    world.turn = true;
    struct Step {
        Ref<InGameUI_SpellButton> tapped;
        std::string spell;
        ESpellStonePosition stone;
        bool leftChosen, rightChosen;
    };
    for (const Step& step : {Step{world.left, "S0001", ESpellStonePosition::Left, true, false},
                             Step{world.right, "S0002", ESpellStonePosition::Right, false, true},
                             Step{world.right, "None", ESpellStonePosition::None, false, false}}) {
        SCOPED_TRACE(step.spell);
        step.tapped->Click();
        EXPECT_EQ(world.caster->SpellKey(), step.spell);
        EXPECT_EQ(world.caster->StonePosition(), step.stone);
        EXPECT_EQ(world.left->IsSelected(), step.leftChosen);
        EXPECT_EQ(world.right->IsSelected(), step.rightChosen);
    }
    world.stage.TakeProblems();
}

// While the stones are locked a tap never chooses; a spell that was cast closes its button, an emptied stone too.
TEST(spell_buttons, a_locked_or_cast_button_chooses_nothing) {
    CastingWorld world;
    world.turn = true;
    const auto ui = UIManagerBase::GetManager<UIManager_InGame>();
    ui->LockUI(UIManager_InGame::ELockUIType::SpellStoneUI);
    world.left->Click();
    EXPECT_FALSE(world.caster->isCasting());
    ui->UnlockUI(UIManager_InGame::ELockUIType::SpellStoneUI);

    world.left->Click();
    ASSERT_TRUE(world.caster->isCasting());
    world.caster->UseSpell();
    EXPECT_FALSE(world.caster->isCasting());
    EXPECT_FALSE(world.left->BtnRtf()->GetObject()->IsActive());
    EXPECT_TRUE(world.right->BtnRtf()->GetObject()->IsActive());
    world.right->SetSpell("None");
    EXPECT_FALSE(world.right->BtnRtf()->GetObject()->IsActive());
    world.stage.TakeProblems();
}

// Outside a battle the finger neither shows the spell's area nor casts.
TEST(spell_buttons, outside_a_battle_touches_do_not_cast) {
    CastingWorld world;
    world.turn = true;
    world.left->Click();
    world.turn = false;
    InputData press{.clickPos = Vec3(0, 0, -14)};
    world.caster->InputSpellCast(press, EInputType::PointDown);
    world.caster->InputSpellCast(press, EInputType::PointUp);
    EXPECT_FALSE(world.caster->SpellAreaObj()->IsActive());
    EXPECT_TRUE(world.caster->isCasting());
    world.turn = true;
    world.caster->InputSpellCast(press, EInputType::PointDown);
    EXPECT_TRUE(world.caster->SpellAreaObj()->IsActive());
    EXPECT_EQ(world.caster->SpellAreaObj()->Position(), Vec3(0, 0, -14));
    world.stage.TakeProblems();
}

// The marker covers the stone's area: 0.4 of it per inverse tile. Lifted on the field the finger casts, on the cancel
// area it gives up, and anywhere else the cast stays open with the marker shown.
TEST(spell_buttons, the_lifted_finger_casts_on_the_field_and_gives_up_on_the_cancel_area) {
    struct Case {
        std::string what;
        Vec3 liftedAt;
        bool isCasting, isButtonShown;
    };
    for (const Case& c :
         {Case{"the enemy's half", {0, 0, -14}, false, false}, Case{"the cancel area", {0, 0.02f, 37}, false, true},
          Case{"the ground beside the field", {16, 0, 0}, true, true}}) {
        SCOPED_TRACE(c.what);
        CastingWorld world;
        UserInfo::Instance().Id = "south-player";
        PlayerInfo::GetPlayerInfo(FieldType::SOUTH)->id = std::string("south-player");
        PlayerInfo::GetPlayerInfo(FieldType::NORTH)->id = std::string("north-player");
        SpellStone::GetSpellStone(FieldType::SOUTH, ESpellStonePosition::Left)->spellArea = 3.0f;
        world.turn = true;
        world.left->Click();
        const float across = 1.2f * FieldArea::tileSizeInverseAvg;
        EXPECT_FLOAT_EQ(world.caster->SpellAreaObj()->LocalScale().x, across);
        EXPECT_FLOAT_EQ(world.caster->SpellAreaObj()->LocalScale().z, across);

        const Vec3 screen = Camera::Main()->WorldToScreen(c.liftedAt);
        InputData press{.screenPos = {screen.x, screen.y, 0}, .clickPos = c.liftedAt};
        world.caster->InputSpellCast(press, EInputType::PointDown);
        InputData lift{.screenPos = {screen.x, screen.y, 0}};
        world.caster->InputSpellCast(lift, EInputType::PointUp);
        EXPECT_EQ(world.caster->isCasting(), c.isCasting);
        EXPECT_EQ(world.caster->SpellAreaObj()->IsActive(), c.isCasting);
        EXPECT_EQ(world.left->BtnRtf()->GetObject()->IsActive(), c.isButtonShown);
        EXPECT_EQ(world.left->IsSelected(), c.isCasting);
        world.stage.TakeProblems();
    }
}

}  // namespace
}  // namespace duelgate::test
