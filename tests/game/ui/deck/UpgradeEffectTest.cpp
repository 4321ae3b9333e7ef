#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "game/battle/units/UnitData.h"
#include "game/core/CardUpgradeData_New.h"
#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "game/core/UICardData.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/deck/CardInfoUI.h"
#include "game/ui/deck/CardUpgrade_UFX_UI.h"
#include "platform/text/Format.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

// The upgrade screen on the stage's clock of 30 frames a second. C0003 is a Normal card: its upgrade from level 1
// uses 4 pieces, from 2 uses 8 and from 3 uses 20.
class UpgradeEffect : public testing::Test {
protected:
    UpgradeEffect() { GlobalGameData::cardUpgradeData = upgrades; }

    void Play(int level, std::optional<CardSkillUIData> skill = std::nullopt) {
        const auto card = StorageMaster::Common::TryGetUICardData("C0003");
        const auto current = StorageMaster::TryGetCharacterData("C0003", level);
        const auto next = StorageMaster::TryGetCharacterData("C0003", level + 1);
        ASSERT_TRUE(card && current && next);
        screen->SetUnitCardData(*card, *current, *next, std::move(skill), std::nullopt, level, level + 1,
                                [this] { ++closed; });
        screen->Open();
    }

    Ref<Object> Part(std::string_view path) const { return screen->GetObject()->FindChild(path); }
    std::string Count() const { return screen->PieceCountText()->Text(); }
    bool RowOpen(std::string_view row) const { return Part(Format("Rows/{0}", row))->IsActive(); }

    /// Frames until the full gauge has started counting down, which it does 2 s after the screen opened.
    void ToCountDown(int pieces) {
        const std::string full = Format("{0}/{0}", pieces);
        ASSERT_TRUE(stage.RunUntil([&] { return Count() == full; }, 3));
        ASSERT_TRUE(stage.RunUntil([&] { return Count() != full; }, 3));
    }

    void Tap() { screen->OnPointerClick({}); }

    std::shared_ptr<const CardUpgradeData_New> upgrades = std::make_shared<CardUpgradeData_New>();
    InterfaceStage stage;
    Ref<CardUpgrade_UFX_UI> screen = stage.Add<CardUpgrade_UFX_UI>("lobby/popups/CardUpgradeScreen");
    int closed = 0;
};

TEST_F(UpgradeEffect, TheGaugeCountsDownInASecondAndPulsesAtEachTick) {
    // The pulse swells the count; a pulse that falls on the end of the count-down is seen once with the end's own.
    struct Case {
        int level, pieces, pulses;
    };
    for (const Case& c : {Case{1, 4, 1}, Case{2, 8, 2}, Case{3, 20, 4}}) {
        Play(c.level);
        ToCountDown(c.pieces);
        int frames = 1, pulses = 0;
        bool swollen = false;
        const Ref<Object> count = Part("Fore/Gauge/Count");
        while (!screen->IsEndCounting() && frames < 100) {
            const bool now = count->LocalScale().x > 1.15f;
            if (now && !swollen) ++pulses;
            swollen = now;
            stage.Frames(1);
            ++frames;
        }
        // The end pulse may be drawn in the frame after the count-down ends.
        for (int more = 0; more < 2; ++more, stage.Frames(1)) {
            const bool now = count->LocalScale().x > 1.15f;
            if (now && !swollen) ++pulses;
            swollen = now;
        }
        EXPECT_NEAR(frames / 30.0, 1.0, 0.1) << c.pieces;
        EXPECT_EQ(pulses, c.pulses) << c.pieces;
        EXPECT_EQ(Count(), Format("0/{0}", c.pieces));
        EXPECT_EQ(screen->CardInfo()->CardLevel(), c.level + 1);
        screen->Close();
        stage.Frames(1);
    }
    EXPECT_EQ(closed, 3);
}

TEST_F(UpgradeEffect, ATapEndsOnlyTheStageItFallsIn) {
    Play(2);
    // A tap during the count-down shows it ended, and the rows still open one after another.
    ToCountDown(8);
    Tap();
    stage.Frames(1);
    EXPECT_TRUE(screen->IsEndCounting());
    EXPECT_EQ(Count(), "0/8");
    EXPECT_EQ(screen->CardInfo()->CardLevel(), 3);
    stage.Frames(3);
    EXPECT_TRUE(RowOpen("Level"));
    EXPECT_FALSE(RowOpen("Hp"));
    stage.Frame(0.6);
    stage.Frames(2);
    EXPECT_TRUE(RowOpen("Hp"));
    EXPECT_FALSE(RowOpen("Skills"));

    // A tap during the rows opens the rest in the same frame, each at rest, and shows the notice; a touch closes
    // the screen once.
    Tap();
    stage.Frames(1);
    for (const char* row : {"Level", "Hp", "Damage"}) {
        EXPECT_TRUE(RowOpen(row)) << row;
        EXPECT_FLOAT_EQ(Part(Format("Rows/{0}", row))->LocalScale().x, 1) << row;
    }
    EXPECT_TRUE(RowOpen("Skills"));
    EXPECT_FALSE(RowOpen("Spell"));
    EXPECT_FALSE(screen->isPlaying);
    EXPECT_TRUE(Part("Notice")->IsActive());
    // A touch in the first 0.6 s of the notice does not count.
    Tap();
    stage.Frames(2);
    EXPECT_EQ(closed, 0);
    stage.Frame(0.7);
    stage.Frames(1);
    Tap();
    stage.Frames(2);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(screen->IsActive());
}

// A unit opens the rows of its level, hit points, damage and skills, a spell those of its level, value and skills;
// the level reads the word and the number, and a skills row without a changed skill says that none changes.
TEST_F(UpgradeEffect, AnUpgradeOpensTheRowsOfItsKindAndNoneStandsEmpty) {
    struct Case {
        const char* card;
        std::optional<CardSkillUIData> skill;
        std::vector<const char*> open;
        bool unchanged;
    };
    const Case cases[] = {
        {"C0003", CardSkillUIData{.name = "Guard"}, {"Level", "Hp", "Damage", "Skills"}, false},
        {"C0003", std::nullopt, {"Level", "Hp", "Damage", "Skills"}, true},
        {"S0001", std::nullopt, {"Level", "Spell", "Skills"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.card) + (c.skill ? " with a skill" : ""));
        if (c.card[0] == 'S') {
            const auto spell = StorageMaster::Common::TryGetUICardData(c.card);
            ASSERT_TRUE(spell);
            screen->SetSpellCardData(*spell, 1, 2, [] {});
            screen->Open();
        } else {
            Play(1, c.skill);
        }
        ToCountDown(4);
        Tap();
        stage.Frames(3);
        Tap();
        stage.Frames(1);
        for (const char* row : {"Level", "Hp", "Damage", "Spell", "Skills"}) {
            EXPECT_EQ(RowOpen(row), std::ranges::find(c.open, std::string_view(row)) != c.open.end()) << row;
        }
        EXPECT_EQ(screen->GetObject()->FindChild("Rows/Level/Before")->FindComponent<Label>()->Text(), "Level1");
        EXPECT_EQ(screen->GetObject()->FindChild("Rows/Level/After")->FindComponent<Label>()->Text(), "Level2");
        EXPECT_EQ(Part("Rows/Skills/Icons/Skill1")->IsActive(), c.skill.has_value());
        EXPECT_FALSE(Part("Rows/Skills/Icons/Skill2")->IsActive());
        EXPECT_EQ(Part("Rows/Skills/Unchanged")->IsActive(), c.unchanged);
        screen->Close();
        stage.Frames(1);
    }
}

}  // namespace
}  // namespace duelgate::test
