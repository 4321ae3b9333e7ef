/*
 * Drives the match screen's display components directly and checks what a player would see,
 * without a match being played. Most tests build a small object tree from text, or copy a
 * template, then hand the component its data, open it and let the stage's time run before they
 * read texts, fills, positions or activity. Texts, colours, number places and swings that come
 * from static functions are checked by plain calls with tables of cases. The derived fixtures add
 * one tree each for the nexus bars, the round strip and the camera shake, on the stage they share
 * with the base. Run lengths are chosen to fall just before or just after a step, so a changed
 * timing in a component shows up here.
 */
#include <gmock/gmock.h>

#include "game/core/UITextManager.h"
#include "game/fx/CameraShake.h"
#include "game/match/InputManager.h"
#include "game/ui/framework/IngameMonsterCard.h"
#include "game/ui/framework/SliceSliderUI.h"
#include "game/ui/match/InGameUI_BossHpBar.h"
#include "game/ui/match/InGameUI_BottomUI.h"
#include "game/ui/match/InGameUI_CardEffect.h"
#include "game/ui/match/InGameUI_CostEffect.h"
#include "game/ui/match/InGameUI_DamageEffect.h"
#include "game/ui/match/InGameUI_IncomeEffect.h"
#include "game/ui/match/InGameUI_IncomeParticle.h"
#include "game/ui/match/InGameUI_Info.h"
#include "game/ui/match/InGameUI_MonsterRound.h"
#include "game/ui/match/InGameUI_NexusHpBar.h"
#include "game/ui/match/InGameUI_PortalDamageEffect.h"
#include "game/ui/match/InGameUI_TurnChangeIntro.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/object/UiRect.h"
#include "platform/scene/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "support/LoadedStage.h"

namespace duelgate::test {
namespace {

using testing::HasSubstr;
using Lock = UIManager_InGame::ELockUIType;

// GoogleTest makes a new fixture object for each test, so every test starts with its own stage and
// places its objects there anew.
class MatchDisplay : public testing::Test {
protected:
    // Wraps the given text as the children of a Canvas object and returns the T found below it.
    // The text goes between the braces of a flow mapping, so it must be one or more "Name: {...}"
    // entries without braces around them.
    template <class T>
    Ref<T> Place(std::string_view yaml) {
        const Ref<Object> top =
            stage.Build("Screen: {components: {Canvas: {}}, children: {" + std::string(yaml) + "}}");
        // Inactive objects are searched too, because the banner, the info panel, the damage share
        // and the round strip are all placed with active: false.
        return top->FindInChildren<T>(Inactive::Include);
    }

    // The smallest manager that can be placed: its canvas is the object around it (..) and its
    // rectangle is its own (.).
    Ref<UIManager_InGame> Manager() {
        return Place<UIManager_InGame>(
            "Ui: {anchor: fill, components: {UIManager_InGame: {mainCanvas: .., mainCanvasRtf: .}}}");
    }

    LoadedStage stage;
};

TEST_F(MatchDisplay, LockBitsAreNotCountedAndAMaskHoldsOnlyWhenAllItsBitsAre) {
    const auto ui = Manager();
    // The unlock below clears its own bits out of the standby mask; the card, lock and relocate
    // bits must come through it unchanged.
    ui->LockUI(UIManager_InGame::kStandbyLockMask);
    ui->UnlockUI(UIManager_InGame::kSpellStoneLockMask);
    EXPECT_TRUE(ui->IsLockedUI(Lock::CardUI));
    EXPECT_TRUE(ui->IsLockedUI(Lock::LockUI | Lock::RelocateUI));
    EXPECT_FALSE(ui->IsLockedUI(Lock::SpellStoneUI));
    // One bit of this pair is set and the other is clear. A test for any common bit would say
    // true, so the lock check has to compare the masked value with the whole mask.
    EXPECT_FALSE(ui->IsLockedUI(Lock::CardUI | Lock::SpellStoneUI));

    // Two callers set the same bit; the first unlock frees it.
    ui->LockUI(Lock::EmoticonUI);
    ui->LockUI(Lock::EmoticonUI);
    ui->UnlockUI(Lock::EmoticonUI);
    EXPECT_FALSE(ui->IsLockedUI(Lock::EmoticonUI));

    ui->SetForcedUnlockCard("C0001");
    EXPECT_EQ(ui->ForcedUnlockedCardKey(), "C0001");
    ui->SetForcedUnlockCard("");
    EXPECT_EQ(ui->ForcedUnlockedCardKey(), "");
}

// The four points fit two straight stretches. Up to half full, red stays at 1 and green rises as
// twice the fill, so 0.25 gives 0.5; from there green stays at 1 while red falls to 0.463 at a
// full bar.
TEST_F(MatchDisplay, TheTimerBarRunsFromRedThroughYellowToYellowGreen) {
    struct Case {
        float fill;
        Color color;
    };
    for (const Case& each :
         {Case{0, {1, 0, 0, 1}}, Case{0.25f, {1, 0.5f, 0, 1}}, Case{0.5f, {1, 1, 0, 1}}, Case{1, {0.463f, 1, 0, 1}}}) {
        const Color color = UIManager_InGame::TimerColor(each.fill);
        // Red and green may come out of an interpolation and get a tolerance; blue takes no part
        // and must be exactly 0.
        EXPECT_NEAR(color.r, each.color.r, 1e-4) << each.fill;
        EXPECT_NEAR(color.g, each.color.g, 1e-4) << each.fill;
        EXPECT_EQ(color.b, 0) << each.fill;
    }
}

TEST_F(MatchDisplay, FloatingAmountsShowTheirSignAndTenths) {
    // The same amount is read in two ways: the cost text counts it in tenths, so 15 is "+1.5",
    // while the card text prints the whole number, "+15".
    struct Case {
        int amount;
        const char* cost;
        const char* card;
    };
    // The amounts -5 and -2 guard the sign: -5 / 10 is 0 in whole numbers, so a text put together
    // from quotient and remainder would lose its minus. Zero counts as a gain and gets a plus.
    for (const Case& each : {Case{-30, "-3.0", "-30"}, Case{15, "+1.5", "+15"}, Case{0, "+0.0", "+0"},
                             Case{-5, "-0.5", "-5"}, Case{1, "+0.1", "+1"}, Case{-2, "-0.2", "-2"}}) {
        EXPECT_EQ(InGameUI_CostEffect::AmountText(each.amount), each.cost);
        EXPECT_EQ(InGameUI_CardEffect::AmountText(each.amount), each.card);
    }
    struct Income {
        float value;
        const char* text;
    };
    // 1.25 is exact in binary, so it is a true tie and goes to the even digit, 1.2. The float
    // nearest to 1.35 lies slightly above it and so gives 1.4. Whole values show no decimal place
    // at all.
    for (const Income& each : {Income{1.25f, "+1.2"}, Income{1.35f, "+1.4"}, Income{-0.5f, "-0.5"}, Income{2, "+2"},
                               Income{1.5f, "+1.5"}, Income{0, "+0"}}) {
        EXPECT_EQ(InGameUI_IncomeEffect::IncomeText(each.value), each.text) << each.value;
    }
}

// The bottom panel waits out of sight until a standby opens it, so that a match's start, or a battle that a game
// rejoins, shows no standby controls over the field.
TEST_F(MatchDisplay, TheBottomPanelShowsOnlyOnceAStandbyOpensIt) {
    const Ref<Object> screen = stage.Build("Screen: {components: {Canvas: {}}}");
    // The template itself is copied here, not a tree written for the test, so its own layout is
    // under test as well.
    const Ref<Object> bottom = MakeCopy(Assets::Find<Template>("ingame/ui/BottomUI")->Root(), screen);
    const Ref<Object> band = bottom->FindChild("Band");
    stage.Run(0.5);
    // Screen y grows upwards from the bottom edge, so a top edge at or below 0 means that the
    // whole band is out of sight. The half second before this would expose a panel that slides in
    // by itself.
    EXPECT_LE(Canvas::ScreenBounds(band).max.y, 0);
    bottom->FindComponent<InGameUI_BottomUI>()->Open(true);
    stage.Run(0.5);
    EXPECT_GT(Canvas::ScreenBounds(band).max.y, 200);
}

// The income that a returned unit brings shows at the cost icon, in the screen's lower left corner: its number stands
// over the icon's middle, whole inside the screen.
TEST_F(MatchDisplay, AnIncomeAtTheCostIconStandsOverItInsideTheScreen) {
    const Ref<Object> screen = stage.Build("Screen: {components: {Canvas: {}}}");
    const Ref<Object> bottom = MakeCopy(Assets::Find<Template>("ingame/ui/BottomUI")->Root(), screen);
    const Ref<Object> icon = bottom->FindChild("Band/Resources/Cost/Icon");
    // As the interface manager puts it there: a child of the icon at position 0.
    const Ref<Object> income = MakeCopy(Assets::Find<Template>("ingame/ui/IngameIncomeEffect")->Root(), icon);
    income->SetLocalPosition(Vec3(0));
    income->FindComponent<InGameUI_IncomeEffect>()->SetData(0.6f);
    // The bounds are read after a single frame, so the number has to stand in its place from the
    // start.
    stage.Frame();
    const Rect iconShown = Canvas::ScreenBounds(icon);
    const Ref<Object> text = income->FindChild("Text");
    const Rect textShown = Canvas::ScreenBounds(text);
    EXPECT_NEAR(textShown.Center().x, iconShown.Center().x, 1);
    // The label's rectangle may be wider or narrower than its words, so the left end is worked out
    // from the preferred width, scaled from canvas units to screen units. Only the left side is
    // checked because the icon stands near that edge.
    const float halfWidth = text->FindComponent<Label>()->PreferredWidth() / 2 * Canvas::Scale();
    EXPECT_GE(textShown.Center().x - halfWidth, 0);
}

TEST_F(MatchDisplay, AHitShowsItsKindByColourAndACriticalOneByAWord) {
    using Look = InGameUI_DamageEffect;
    struct Case {
        DamageType type;
        bool critical;
        std::string text;
        Color color;
    };
    const std::string word = UIText("00071");
    // The kind is weighed along with the critical flag: Melee and Range_Building turn it into the
    // word and its colour, while Spell and ManaBurn carry the same flag and still show the number
    // 12 in the colour of their kind. ManaBurn shares the skill colour.
    for (const Case& each : {Case{DamageType::Melee, true, word, Look::kCriticalColor},
                             Case{DamageType::Range_Building, true, word, Look::kCriticalColor},
                             Case{DamageType::Spell, true, "12", Look::kSpellColor},
                             Case{DamageType::Skill_Building, false, "12", Look::kSkillColor},
                             Case{DamageType::ManaBurn, true, "12", Look::kSkillColor},
                             Case{DamageType::Melee, false, "12", Look::kNormalColor}}) {
        const auto look = InGameUI_DamageEffect::DamageLook(12, each.type, each.critical);
        EXPECT_EQ(look.text, each.text) << NameOf(each.type);
        EXPECT_EQ(look.color, each.color) << NameOf(each.type);
    }
}

TEST_F(MatchDisplay, FloatingTextsCloseAfterTheirDisplayTime) {
    const auto damage =
        Place<InGameUI_DamageEffect>("Hit: {components: {Label: {}, InGameUI_DamageEffect: {costTxt: .}}}");
    const auto cost = Place<InGameUI_CostEffect>("Cost: {components: {Label: {}, InGameUI_CostEffect: {costTxt: .}}}");
    // The data goes in before Open, the order that the other tests of opened displays follow too.
    damage->SetData_Damage(5, DamageType::Melee, false, true);
    damage->Open();
    cost->SetData(10);
    cost->Open();
    // The checks fall at 0.45 s, 0.55 s and 1.55 s. The damage number must close between the first
    // two, and the cost number between the last two.
    stage.Run(0.45);
    EXPECT_TRUE(damage->IsActive());
    stage.Run(0.1);
    EXPECT_FALSE(damage->IsActive());
    EXPECT_TRUE(cost->IsActive());
    stage.Run(1);
    EXPECT_FALSE(cost->IsActive());
}

// ClearPlace moves a new number up until it meets none of those shown, and sideways when the climb
// gets too long. A shown number blocks the whole stretch from where it started to where it is now,
// not just its present place.
TEST_F(MatchDisplay, AHitOrHealNumberStartsClearOfTheOthersThatAreUp) {
    using Shown = UIManager_InGame::ShownNumber;
    // Two numbers of half width 30 clear each other sideways from a distance of 60 on, which is
    // why the case at x = 61 stays put. Upwards they need a full line of 40.
    constexpr float kLine = 40;
    constexpr float kHalf = 30;
    struct Case {
        const char* name;
        Vec2 wanted;
        std::vector<Shown> shown;
        Vec2 place;
    };
    // Each entry holds where the number started, where it is now, and its half width. This one has
    // risen by 10, so a number wanted on top of it goes to 10 + 40 = 50.
    const Shown justUp{{0, 0}, {0, 10}, kHalf};
    // For two in turn, the upper one comes first in the list and does not block y = 0, a full line
    // below its start at 40. The lower one lifts the number to 50, which now meets the upper one
    // and goes on to 80 + 40 = 120; one pass over the list would miss that. In the column too
    // high, the steps 50, 130 and 180 pass the limit, so the number moves one width left, to -60,
    // at its wanted height.
    const Case cases[] = {
        {"alone", {5, 5}, {}, {5, 5}},
        {"beside another", {61, 0}, {justUp}, {61, 0}},
        {"on one that has just come up", {0, 0}, {justUp}, {0, 50}},
        {"below one that has risen, in reach of it", {0, -10}, {{{0, 0}, {0, 60}, kHalf}}, {0, 100}},
        {"a line below where one started", {0, -40}, {{{0, 0}, {0, 60}, kHalf}}, {0, -40}},
        {"under two that it would meet in turn", {0, 0}, {{{0, 40}, {0, 80}, kHalf}, justUp}, {0, 120}},
        {"under a column too high", {0, 0}, {justUp, {{0, 50}, {0, 90}, kHalf}, {{0, 100}, {0, 140}, kHalf}}, {-60, 0}},
        {"among three full columns",
         {0, 0},
         {{{-60, 0}, {-60, 130}, kHalf}, {{0, 0}, {0, 130}, kHalf}, {{60, 0}, {60, 130}, kHalf}},
         {0, 3 * kLine}},
    };
    // With all three columns full, each would need 130 + 40 = 170. The number then stays in its
    // own column, three lines above the wanted place, and an overlap is accepted.
    for (const Case& each : cases) {
        const Vec2 place = UIManager_InGame::ClearPlace(each.wanted, kHalf, kLine, each.shown);
        EXPECT_FLOAT_EQ(place.x, each.place.x) << each.name;
        EXPECT_FLOAT_EQ(place.y, each.place.y) << each.name;
    }
}

TEST_F(MatchDisplay, TheBannerNamesThePhaseAndTheTurnAtLeastOne) {
    EXPECT_EQ(InGameUI_TurnChangeIntro::TitleText(EStateType::Allocateable, false, 3),
              "<size=80>READY</size>\n<size=70>3</size>");
    // Sudden death puts a line of its own between the phase and the turn number, and the phase's
    // own title stays.
    EXPECT_EQ(InGameUI_TurnChangeIntro::TitleText(EStateType::Battleable, true, 12),
              "<size=80>BATTLE</size>\n<color=red><size=55>Sudden Death</size></color>\n<size=70>12</size>");
    EXPECT_EQ(InGameUI_TurnChangeIntro::TitleText(EStateType::MonsterPhase, false, 6),
              "<size=80>MONSTER</size>\n<size=70>6</size>");
    // The income is given in tenths, so 25 reads +2.5; the line also carries the text stored under
    // 00037.
    EXPECT_THAT(InGameUI_TurnChangeIntro::IncomeText(25), HasSubstr("+2.5</color>"));
    EXPECT_THAT(InGameUI_TurnChangeIntro::IncomeText(25), HasSubstr(UIText("00037")));
    EXPECT_THAT(InGameUI_TurnChangeIntro::IncomeText(0), HasSubstr("+0.0</color>"));

    // Without a turn yet the banner says 1; it hides itself once its animation has run, and counts as finished.
    const auto banner = Place<InGameUI_TurnChangeIntro>(
        "Banner: {active: false, components: {InGameUI_TurnChangeIntro: {TurnText: Title, descriptText: Income}},"
        " children: {Title: {components: {Label: {}}}, Income: {components: {Label: {}}}}}");
    banner->Open(EStateType::Battleable, false);
    EXPECT_FALSE(banner->IsIntroEnd());
    EXPECT_TRUE(banner->IsActive());
    EXPECT_EQ(banner->GetObject()->FindChild("Title")->FindComponent<Label>()->Text(),
              "<size=80>BATTLE</size>\n<size=70>1</size>");
    // Closing counts as the end of the intro, so code that waits on IsIntroEnd is not held up by a
    // banner that was closed early.
    banner->Close();
    EXPECT_TRUE(banner->IsIntroEnd());
}

TEST_F(MatchDisplay, TheInfoPanelCountsTheNextWaveByKindAndSwitchesPagesByTag) {
    const auto info = Place<InGameUI_Info>(
        "Info: {active: false, components: {InGameUI_Info: {defaultPannel: Default, nextIncomeTxt: Default/Income,"
        " remainCardCountTxt: Default/Cards, cards: [Default/M1, Default/M2, Default/M3], unitStatusInfoUI: Status}},"
        " children: {Default: {children: {Income: {components: {Label: {}}}, Cards: {components: {Label: {}}},"
        " M1: {components: {IngameMonsterCard: {}}}, M2: {components: {IngameMonsterCard: {}}},"
        " M3: {components: {IngameMonsterCard: {}}}}}, Status: {active: false, components: {CardInfoUI_UnitStatus: "
        "{}}}}}");
    // Two entries of M0001 with the costs 3 and 4 become one kind with a count of 2, and the cost
    // of the first entry is kept. So three entries give two kinds.
    const std::vector<SpawnMonsterData> wave{{"M0001", 3}, {"M0001", 4}, {"M0002", 5}};
    info->SetDatas(wave);
    ASSERT_EQ(info->Datas().Count(), 2);
    EXPECT_EQ(info->Datas().Find("M0001")->cardCount, 2);
    EXPECT_EQ(info->Datas().Find("M0001")->cardCost, 3);
    EXPECT_EQ(info->Datas().Find("M0002")->cardCount, 1);
    info->Open();
    const Ref<Object> panel = info->GetObject();
    // Two kinds fill the first two of the three cards; the card left over is switched off so that
    // it shows no stale monster.
    EXPECT_TRUE(panel->FindChild("Default/M2")->IsActive());
    EXPECT_FALSE(panel->FindChild("Default/M3")->IsActive());
    EXPECT_EQ(InGameUI_Info::IncomeText(7), "0.7");
    // A count of -1 is shown as 30 and not as a negative number; a count from 0 up, such as 12, is
    // shown as it is.
    EXPECT_EQ(InGameUI_Info::RemainCardText(-1), "30");
    EXPECT_EQ(InGameUI_Info::RemainCardText(12), "12");

    const Ref<Object> monster = stage.Build("Boss: {tag: Info_Monster}");
    const Ref<Object> prop = stage.Build("Tree: {tag: Info_Object}");
    // Hands a touch straight to the listener, as input would, with nullptr for a touch that meets
    // no object.
    const auto touch = [&](Ref<Object> touched, EInputType type) {
        InputData data;
        data.clickObj = touched;
        info->InputListener(data, type);
    };
    // A monster has no form of its own: before any unit is loaded, the page stays shut with an error.
    touch(monster, EInputType::PointDown);
    EXPECT_FALSE(panel->FindChild("Status")->IsActive());
    // ElementsAre asks for exactly one problem, so a second error from the same touch would fail
    // the test as well.
    EXPECT_THAT(stage.TakeProblems(), testing::ElementsAre(testing::HasSubstr("LobbyCharacterCardData not found")));
    // After a unit it shows that unit's page again.
    info->OpenPannel_UnitStatusInfo("C0003");
    EXPECT_TRUE(panel->FindChild("Status")->IsActive());
    touch(monster, EInputType::PointDown);
    EXPECT_TRUE(panel->FindChild("Status")->IsActive());
    // An object with the Info_Object tag keeps the unit page open, like the monster before it.
    touch(prop, EInputType::PointDown);
    EXPECT_TRUE(panel->FindChild("Status")->IsActive());
    // A release over nothing leaves the page up. Only the press on nothing that follows closes it
    // and brings the default page back.
    touch(nullptr, EInputType::PointUp);
    EXPECT_TRUE(panel->FindChild("Status")->IsActive());
    touch(nullptr, EInputType::PointDown);
    EXPECT_FALSE(panel->FindChild("Status")->IsActive());
    EXPECT_TRUE(panel->FindChild("Default")->IsActive());
}

// Adds one bar object with two sides, Mine and Other, built from the same text, so any difference
// between their fills comes from the component and not from the layout.
class NexusBars : public MatchDisplay {
protected:
    void SetUp() override {
        bar = Place<InGameUI_NexusHpBar>(
            "Bars: {components: {InGameUI_NexusHpBar: {myHpText: Mine/Value, myHpSlider: Mine/Main,"
            " mySubHpSlider: Mine/Trail, otherHpText: Other/Value, otherHpSlider: Other/Main,"
            " otherSubHpSlider: Other/Trail}}, children: {Mine: " +
            kSide + ", Other: " + kSide + "}}");
    }

    // Joins side and part into a child path such as "Mine/Trail", so both names must match the
    // tree that SetUp builds.
    float Fill(const char* side, const char* part) const {
        return bar->GetObject()
            ->FindChild(std::string(side) + "/" + part)
            ->FindComponent<SliceSliderUI>()
            ->FillAmount();
    }

    // Each slider takes the side's 400 by 40 rectangle (..) as its frame and its own image (.) as
    // the bar that it fills.
    static inline const std::string kSide =
        "{size: [400, 40], components: {Image: {}}, children: {Value: {components: {Label: {}}},"
        " Trail: {components: {Image: {}, SliceSliderUI: {frame: .., bar: .}}},"
        " Main: {components: {Image: {}, SliceSliderUI: {frame: .., bar: .}}}}}";
    Ref<InGameUI_NexusHpBar> bar;
};

TEST_F(NexusBars, EachSideFillsByItsOwnMaximum) {
    // Each nexus's maximum comes from its own side's rank score; one maximum for both would misfill one of them.
    bar->SetNexusMapHp(20, true);
    bar->SetNexusMapHp(40, false);
    bar->SetNexusHp(10, true);
    bar->SetNexusHp(10, false);
    // Both sides have 10 left: 10 / 20 fills a half and 10 / 40 a quarter.
    EXPECT_FLOAT_EQ(Fill("Mine", "Main"), 0.5f);
    EXPECT_FLOAT_EQ(Fill("Other", "Main"), 0.25f);
    EXPECT_EQ(bar->GetObject()->FindChild("Other/Value")->FindComponent<Label>()->Text(), "10");
}

TEST_F(NexusBars, TheTrailingBarCatchesUpWithinASecondOfTheLastHit) {
    bar->SetNexusMapHp(20, true);
    // The trailing bar is empty at first and takes this full value at once, so the chase below
    // starts at 1.
    bar->SetNexusHp(20, true);
    bar->SetNexusHp(10, true);
    stage.Run(0.5);
    // The main bar is at 0.5 and the trail needs one second for the way from 1, so half a second
    // in it stands at 0.75.
    EXPECT_NEAR(Fill("Mine", "Trail"), 0.75f, 0.03f);
    // The second hit comes in the middle of the chase. The main fill drops at once, while the
    // trail sets out again from where it stands and gets a whole second for the new distance.
    bar->SetNexusHp(0, true);
    EXPECT_EQ(Fill("Mine", "Main"), 0);
    const float reached = Fill("Mine", "Trail");
    stage.Run(0.5);
    EXPECT_NEAR(Fill("Mine", "Trail"), reached / 2, 0.03f);
    // Together with the half second before, this makes 1.05 s since the last hit, just past the
    // end of the chase.
    stage.Run(0.55);
    EXPECT_EQ(Fill("Mine", "Trail"), 0);
    // An empty trailing bar takes the main fill at once; after that a rise leaves it where it is.
    bar->SetNexusHp(5, true);
    EXPECT_FLOAT_EQ(Fill("Mine", "Trail"), 0.25f);
    bar->SetNexusHp(15, true);
    stage.Run(1);
    EXPECT_FLOAT_EQ(Fill("Mine", "Trail"), 0.25f);
    EXPECT_FLOAT_EQ(Fill("Mine", "Main"), 0.75f);
}

TEST_F(MatchDisplay, TheDamageShareIsShownFromTheLocalSide) {
    const auto share = Place<InGameUI_BossHpBar>(
        "Share: {active: false, components: {InGameUI_BossHpBar: {blueBar: Blue, myPercTxt: Text}},"
        " children: {Blue: {size: [40, 400], components: {Image: {fill: FromBottom}}},"
        " Text: {components: {Label: {size: 40}}}}}");
    // No side is the local one here, which counts as the south.
    share->SetPerc(0.25f);
    // The south's own share is what is left of the value: 1 - 0.25 = 0.75. Likewise the value 1
    // further down shows as 0.
    EXPECT_FLOAT_EQ(share->curMyPerc, 0.75f);
    share->Open();
    const auto text = share->MyPercTxt();
    EXPECT_EQ(text->Text(), "75<size=30>%</size>");
    share->SetPerc(1);
    EXPECT_EQ(text->Text(), "0<size=30>%</size>");
    share->Close();
    share->Open();
    // A value set before the first Open was kept, but closing and opening again brings the even
    // split of 50 back.
    EXPECT_EQ(text->Text(), "50<size=30>%</size>");
    EXPECT_FLOAT_EQ(share->BlueBar()->FillAmount(), 0.5f);
}

TEST_F(MatchDisplay, TheBossArrivesInStepsAndADisabledDisplayDropsThem) {
    const auto ui = Place<UIManager_InGame>(
        "Ui: {anchor: fill, components: {UIManager_InGame: {mainCanvas: .., mainCanvasRtf: ., ufx_SpawnBoss: Spawn,"
        " ufx_CreateBossHp: Create, bossHpBar: Share}}, children: {Spawn: {active: false}, Create: {active: false},"
        " Share: {active: false, components: {InGameUI_BossHpBar: {blueBar: Blue, myPercTxt: Text}},"
        " children: {Blue: {size: [40, 400], components: {Image: {fill: FromBottom}}},"
        " Text: {components: {Label: {size: 40}}}}}}}");
    const Ref<Object> spawn = ui->Ufx_SpawnBoss();
    const Ref<Object> bar = ui->BossHpBar()->GetObject();
    // Sets the share away from the middle, so that the 0.5 found after the arrival shows that the
    // arrival itself reset it.
    ui->BossHpBar()->SetPerc(1);

    ui->ShowSpawnBossFx();
    // The two effects must start between 2.4 s and 2.6 s; the bar follows between 4.2 s and 4.6 s,
    // while the effects still run, and by 6.6 s they are gone.
    stage.Run(2.4);
    EXPECT_FALSE(spawn->IsActive());
    stage.Run(0.2);
    EXPECT_TRUE(spawn->IsActive());
    EXPECT_TRUE(ui->Ufx_CreateBossHp()->IsActive());
    EXPECT_FALSE(bar->IsActive());
    stage.Run(1.6);  // 4.2 s
    EXPECT_FALSE(bar->IsActive());
    stage.Run(0.4);  // 4.6 s
    EXPECT_TRUE(bar->IsActive());
    EXPECT_FLOAT_EQ(ui->BossHpBar()->curMyPerc, 0.5f);
    EXPECT_TRUE(spawn->IsActive());
    stage.Run(2);  // 6.6 s
    EXPECT_FALSE(spawn->IsActive());
    EXPECT_FALSE(ui->Ufx_CreateBossHp()->IsActive());

    // Hidden halfway, the display drops the rest of the arrival.
    ui->BossHpBar()->Close();
    // The bar is closed again before this second arrival, because the first one left it open and
    // its inactivity at the end would then show nothing.
    ui->ShowSpawnBossFx();
    stage.Run(2.6);
    ASSERT_TRUE(spawn->IsActive());
    ui->GetObject()->SetActive(false);
    EXPECT_FALSE(spawn->IsActive());
    EXPECT_FALSE(ui->Ufx_CreateBossHp()->IsActive());
    ui->GetObject()->SetActive(true);
    // This reaches 5.6 s of running time, a second past the point where the bar was up in the
    // first arrival, so a step that outlived the switch-off would be seen.
    stage.Run(3);
    EXPECT_FALSE(bar->IsActive());
    EXPECT_FALSE(spawn->IsActive());
}

TEST_F(MatchDisplay, NexusDamageSwingsAwayFromItsTargetsSide) {
    // Halfway along, the offset must pass 299 in size, and the flag alone turns its sign; at the
    // start it is 0, so the flight begins without a jump.
    EXPECT_LT(InGameUI_PortalDamageEffect::Swing(0.5f, true), -299);
    EXPECT_GT(InGameUI_PortalDamageEffect::Swing(0.5f, false), 299);
    EXPECT_NEAR(InGameUI_PortalDamageEffect::Swing(0, true), 0, 1e-3);
}

TEST_F(MatchDisplay, AnIncomeParticleDriftsToEitherSideBeforeItHomesIn) {
    const auto particle = Place<InGameUI_IncomeParticle>("Fly: {components: {InGameUI_IncomeParticle: {}}}");
    int arrived = 0;
    bool left = false;
    bool right = false;
    // The side changes from flight to flight. If both were equally likely, 24 flights would all go
    // the same way only about once in eight million runs, so the test hardly ever fails by chance.
    for (int flight = 0; flight < 24; ++flight) {
        particle->GetObject()->SetActive(true);  // as the pool hands it out
        particle->SetData(7, 0.5f, 0.2f, 0, Vec3(0), nullptr, [&](int amount) { arrived += amount; });
        particle->Open();
        // A quarter of a second in, the particle is still drifting and its x tells the side. At
        // 0.85 s it must have landed and switched itself off.
        stage.Run(0.25);
        const float x = particle->GetObject()->LocalPosition().x;
        left = left || x < 0;
        right = right || x > 0;
        stage.Run(0.6);
        EXPECT_FALSE(particle->IsActive());
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
    // The sum holds only if every flight reports its amount of 7 exactly once.
    EXPECT_EQ(arrived, 24 * 7);
}

class RoundStrip : public MatchDisplay {
protected:
    // Builds a strip with one slot for each turn, named S1, S2 and so on, 50 units apart, each
    // with a hidden mark. Slots and marks are listed in the same order, so entry n of both lists
    // belongs to turn n + 1 when counted from 0.
    Ref<InGameUI_MonsterRound> Strip(int slots) {
        std::string children;
        std::string rounds;
        std::string passed;
        for (int turn = 1; turn <= slots; ++turn) {
            const std::string name = "S" + std::to_string(turn);
            children += name + ": {anchor: left, size: [40, 40], offset: [" + std::to_string(turn * 50) +
                        ", 0], components: {Image: {}}, children: {Passed: {active: false, components: {Image: {}}}}},";
            rounds += name + ",";
            passed += name + "/Passed,";
        }
        return Place<InGameUI_MonsterRound>(
            "Strip: {active: false, size: [900, 60], components: {InGameUI_MonsterRound: {rtf: ., arrowRtf: Arrow,"
            " roundImg: [" +
            rounds + "], roundPassedImg: [" + passed + "]}}, children: {" + children +
            " Arrow: {active: false, size: [40, 40]}}}");
    }

    static bool Passed(const Ref<InGameUI_MonsterRound>& strip, int turn) {
        return strip->GetObject()->FindChild("S" + std::to_string(turn) + "/Passed")->IsActive();
    }
};

TEST_F(RoundStrip, AMonsterTurnPointsAtItsSlotAndAnotherTurnWipesInItsMark) {
    const auto strip = Strip(15);
    strip->SetData(6);
    strip->Open();
    // At turn 6 the marks of the five turns before it are up at once, without time running, and
    // its own is not.
    for (int turn = 1; turn <= 5; ++turn) EXPECT_TRUE(Passed(strip, turn)) << turn;
    EXPECT_FALSE(Passed(strip, 6));
    // By 3.2 s the strip has slid to its shown place, and the arrow stands at the x of S6, which
    // is 6 * 50 = 300.
    stage.Run(3.2);
    EXPECT_EQ(strip->Rtf()->AnchoredPosition(), Vec2(0, -125));
    EXPECT_TRUE(strip->ArrowRtf()->GetObject()->IsActive());
    EXPECT_FLOAT_EQ(strip->ArrowRtf()->AnchoredPosition().x,
                    strip->GetObject()->FindChild("S6")->GetRect()->AnchoredPosition().x);

    strip->SetData(7);
    strip->Open();
    stage.Run(3.2);
    // Turn 7 is no monster turn: the arrow goes away and the turn's own mark comes up instead. The
    // next slot must still be bare after more time has passed.
    EXPECT_FALSE(strip->ArrowRtf()->GetObject()->IsActive());
    EXPECT_TRUE(Passed(strip, 7));
    stage.Run(1.2);
    EXPECT_FALSE(Passed(strip, 8));

    strip->Close();
    // Close does not switch the strip off at once; it leaves the screen first, so both the
    // activity and the place are read after 2.2 s.
    stage.Run(2.2);
    EXPECT_FALSE(strip->IsActive());
    EXPECT_EQ(strip->Rtf()->AnchoredPosition(), Vec2(0, -400));
}

TEST_F(RoundStrip, TheMatchsStripsArrowStandsOverTheSlotOfEachMonsterTurn) {
    const Ref<Object> screen = stage.Build("Screen: {components: {Canvas: {}}}");
    const auto strip = MakeCopy(Assets::Find<Template>("ingame/ui/MonsterRound")->Root(), screen)
                           ->FindComponent<InGameUI_MonsterRound>();
    // The strip is not closed between these turns, so the arrow also has to move on from the slot
    // it pointed at before.
    for (const int turn : {1, 6, 11}) {
        strip->SetData(turn);
        strip->Open();
        stage.Run(3.4);
        const Ref<Object> arrow = strip->ArrowRtf()->GetObject();
        const Rect shown = Canvas::ScreenBounds(arrow->FindChild("Icon"));
        const Rect slot = Canvas::ScreenBounds(strip->GetObject()->FindChild("Slots/S" + std::to_string(turn)));
        EXPECT_NEAR(shown.Center().x, slot.Center().x, 1) << turn;
        // With y growing upwards, the lower edge of the arrow's icon has to lie above the upper
        // edge of the slot.
        EXPECT_GT(shown.min.y, slot.max.y) << turn;
    }
}

TEST_F(RoundStrip, ATurnBeyondItsMarksOpensNothing) {
    const auto strip = Strip(10);
    strip->SetData(11);
    strip->Open();
    EXPECT_FALSE(strip->IsActive());
    // A refused turn leaves nothing behind: the same strip opens for turn 1, which has no earlier
    // turns to mark.
    strip->SetData(1);
    strip->Open();
    EXPECT_TRUE(strip->IsActive());
    EXPECT_FALSE(Passed(strip, 1));
}

class Shake : public MatchDisplay {
protected:
    Vec3 CameraAt() const { return shake->GetObject()->LocalPosition(); }

    // Must equal the position in the text below, since the tests compare the camera with it
    // exactly.
    const Vec3 rest{0, 62, -52};
    // The stage belongs to the base class and is therefore ready when this initializer builds the
    // camera on it.
    Ref<CameraShake> shake =
        stage.Build("Eye: {position: [0, 62, -52], components: {CameraShake: {}}}")->FindComponent<CameraShake>();
};

TEST_F(Shake, ItStaysWithinItsBoundAndEndsAtTheRestPosition) {
    CameraShake::StartShake(1.5f, 0.4f, 1, 0.05f);
    float largestLate = 0;
    // The loop stops at 1.4 s, before the shake's 1.5 s are over; the 0.2 s after it carry the
    // time past the end.
    for (double time = 0; time < 1.4; time += Stage::kFrameSeconds) {
        stage.Frame();
        const float distance = glm::length(CameraAt() - rest);
        EXPECT_LE(distance, 0.4f + 1e-4f);
        // Collects the largest offset while less than 0.2 s is left. The check after the loop
        // holds it to the strength for 0.25 s, so the shake must have faded by then and may not
        // stop at full swing.
        if (shake->ShakeDuration() < 0.2f && shake->IsShaking()) largestLate = std::max(largestLate, distance);
    }
    EXPECT_LE(largestLate, CameraShake::Strength(0.25f, 0.4f, 0.05f));
    stage.Run(0.2);
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_EQ(CameraAt(), rest);

    // A decrease factor of 2 halves the time.
    CameraShake::StartShake(1, 0.4f, 2, 0);
    // One second at factor 2 lasts 0.5 s, so 0.55 s is just enough; at factor 1 the camera would
    // still be shaking.
    stage.Run(0.55);
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_EQ(CameraAt(), rest);
}

TEST_F(Shake, AShakeThatReplacesAnotherKeepsTheFirstRestPosition) {
    CameraShake::StartShake(1.5f, 0.4f, 1, 0.05f);
    stage.Run(0.3);
    // The camera has to be away from rest here, or the return checked next would show nothing.
    ASSERT_NE(CameraAt(), rest);
    // The spell stages send a shake of no length every period; it ends the running one at the rest position.
    CameraShake::StartShake(0, 0, 1, 0);
    // No frame runs in between, so StartShake itself must put the camera back.
    EXPECT_EQ(CameraAt(), rest);
    CameraShake::StartShake(1, 0.4f, 1, 0);
    stage.Run(0.3);
    // This shake begins while the camera is off its place. If it took that place as its rest
    // position, the camera would stay shifted once the shake ended.
    CameraShake::StartShake(0.5f, 1.6f, 1, 0);
    stage.Run(0.6);
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_EQ(CameraAt(), rest);
    EXPECT_EQ(shake->OriginalPos(), rest);
}

TEST_F(Shake, OneOfNoLengthDoesNotMoveTheCamera) {
    CameraShake::StartShake(0, 1, 1, 0);
    stage.Frames(3);
    EXPECT_EQ(CameraAt(), rest);
}

}  // namespace
}  // namespace duelgate::test
