#include <string>

#include <gmock/gmock.h>

#include "game/battle/skills/catalogue/SkillType_MonsterReward.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Monster.h"
#include "game/battle/units/UnitFactory.h"
#include "game/match/ClientMatch.h"
#include "game/match/NormalGameTurn.h"
#include "game/match/Player.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/SliceSliderUI.h"
#include "game/ui/match/InGameUI_BossHpBar.h"
#include "game/ui/match/InGameUI_BottomUI.h"
#include "game/ui/match/InGameUI_MonsterRound.h"
#include "game/ui/match/InGameUI_PortalDamageEffect.h"
#include "game/ui/match/InGameUI_TopUI.h"
#include "game/ui/match/InGameUI_TurnChangeIntro.h"
#include "platform/assets/Assets.h"
#include "platform/object/UiRect.h"
#include "platform/replication/Replication.h"
#include "platform/scene/Template.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate::test {

/// A match root of the in-match tutorial.
class TutorialRoot final : public InGameManager {
public:
    EGameManagerType ManagerType() const override { return EGameManagerType::InGameManager_Tutorial; }
};
REGISTER_COMPONENT(TutorialRoot);

namespace {

using testing::HasSubstr;
using Lock = UIManager_InGame::ELockUIType;

bool SurrenderShows(const ClientMatch& match) {
    return match.ui->TopUI()->SurrenderBtn()->GetObject()->IsActive();
}

bool BannerShows(const ClientMatch& match) {
    return match.ui->TurnChangeIntro()->IsActive();
}

std::string BannerTitle(const ClientMatch& match) {
    return match.ui->TurnChangeIntro()->GetObject()->FindChild("Plate/Title")->FindComponent<Label>()->Text();
}

bool GridShows() {
    return IngameMapGroup::OfMatch()->GetObject()->FindChild("Grid/Lines")->IsActive();
}

/// The nexus damage particles flying on the display.
int FlyingNexusDamage(const ClientMatch& match) {
    int flying = 0;
    for (const Ref<Object>& child : match.ui->TopPriorityUiFxLayer->Children()) {
        if (child->IsActive() && child->FindComponent<InGameUI_PortalDamageEffect>()) ++flying;
    }
    return flying;
}

/// The bottom panel's timer bar, shown in the standby of turn 2; none if the display has no bar.
Ref<SliceSliderUI> StandbyBar(ClientMatch& match) {
    const Ref<InGameUI_BottomUI> bottom = match.ui->BottomUI();
    if (!bottom || !bottom->TimerUI()) return nullptr;
    match.SetTurn(EStateType::Allocateable, 2);
    bottom->Open(false);
    return bottom->TimerUI();
}

// The surrender button shows from the standby of turn 4 on; in the tutorial from its first standby. A reconnect shows
// it by the same turns, and in a match of the tutorial's type.
TEST(turn_notifier_client, the_surrender_button_shows_from_turn_four_or_in_the_tutorial) {
    struct Case {
        const char* rootClass;
        EMatchType matchType;
        int turn;
        bool byReconnect;
        bool shows;
    };
    for (const Case& c : {Case{"InGameManager", EMatchType::PERSONAL, 3, false, false},
                          Case{"InGameManager", EMatchType::PERSONAL, 4, false, true},
                          Case{"TutorialRoot", EMatchType::PERSONAL, 1, false, true},
                          Case{"InGameManager", EMatchType::PERSONAL, 3, true, false},
                          Case{"InGameManager", EMatchType::PERSONAL, 5, true, true},
                          Case{"InGameManager", EMatchType::TUTORIAL, 1, true, true}}) {
        SCOPED_TRACE(std::string(c.rootClass) + " turn " + std::to_string(c.turn) +
                     (c.byReconnect ? " reconnect" : " standby"));
        ClientMatch match(FieldType::SOUTH, c.rootClass);
        match.root->SetMatchType(c.matchType);
        match.SetTurn(EStateType::Allocateable, c.turn);
        ASSERT_FALSE(SurrenderShows(match));
        if (c.byReconnect) {
            match.Notifier().OnClientReconnect();
        } else {
            match.Notifier().RpcStandbyPhaseBeginEnd();
        }
        EXPECT_EQ(SurrenderShows(match), c.shows);
        match.world.stage.TakeProblems();
    }
}

// The standby opening locks the cards, lock buttons, stones and moves at once and opens the READY banner at 3 s; the
// timer runs on the length less 3 s, after 5 s. Its second end frees the locks.
TEST(turn_notifier_client, the_standby_opening_locks_at_once_and_shows_ready_at_three_seconds) {
    ClientMatch match;
    LoadedStage& stage = match.world.stage;
    match.SetTurn(EStateType::Allocateable, 2);
    match.Notifier().RpcStandbyPhaseBegin(30);
    EXPECT_EQ(match.ui->LockedBits(), UIManager_InGame::kStandbyLockMask);
    EXPECT_EQ(match.Notifier().timerDelay, 5);
    EXPECT_EQ(match.Notifier().totalTurnTime, 27);
    EXPECT_EQ(match.Notifier().nowTurnTime, 27);
    stage.Run(2.9);
    EXPECT_FALSE(BannerShows(match));
    stage.Run(0.2);
    ASSERT_TRUE(BannerShows(match));
    EXPECT_THAT(BannerTitle(match), HasSubstr("READY"));
    EXPECT_TRUE(stage.RunUntil([&] { return !BannerShows(match); }));
    EXPECT_TRUE(match.ui->IsLockedUI(UIManager_InGame::kStandbyLockMask));

    match.Notifier().RpcStandbyPhaseBeginEnd();
    EXPECT_TRUE(GridShows());
    match.Notifier().RpcStandbyPhaseBeginEnd2();
    EXPECT_EQ(match.ui->LockedBits(), Lock::None);
    match.Notifier().RpcStandbyPhaseAfter();
    EXPECT_FALSE(GridShows());
}

// The monster opening locks the stones at once, starts the boss's arrival at 0.5 s (its effect 2.5 s later, the
// damage-share bar at half 4.5 s later) and the MONSTER banner at 1 s. Its end frees the stones; the phase's end closes
// the bar.
TEST(turn_notifier_client, the_monster_opening_brings_the_boss_then_the_banner_then_the_share_bar) {
    ClientMatch match;
    LoadedStage& stage = match.world.stage;
    match.SetTurn(EStateType::MonsterPhase, 5);
    match.Notifier().RpcMonsterBattlePhaseBegin();
    EXPECT_EQ(match.ui->LockedBits(), Lock::SpellStoneUI);
    stage.Run(0.9);
    EXPECT_FALSE(BannerShows(match));
    stage.Run(0.2);
    ASSERT_TRUE(BannerShows(match));
    EXPECT_THAT(BannerTitle(match), HasSubstr("MONSTER"));
    EXPECT_EQ(match.Notifier().totalTurnTime, 0);
    stage.Run(1.8);  // 2.9 s
    EXPECT_FALSE(match.ui->Ufx_SpawnBoss()->IsActive());
    stage.Run(0.2);
    EXPECT_TRUE(match.ui->Ufx_SpawnBoss()->IsActive());
    stage.Run(1.8);  // 4.9 s
    EXPECT_FALSE(match.ui->BossHpBar()->IsActive());
    stage.Run(0.2);
    ASSERT_TRUE(match.ui->BossHpBar()->IsActive());
    EXPECT_EQ(match.ui->BossHpBar()->MyPercTxt()->Text().substr(0, 2), "50");

    match.Notifier().RpcBattlePhaseBeginEnd();
    EXPECT_EQ(match.ui->LockedBits(), Lock::None);
    match.Notifier().RpcMonsterBattlePhaseAfter();
    EXPECT_FALSE(match.ui->BossHpBar()->IsActive());
}

// The battle opening shows BATTLE at once; with sudden death it says so, and at 2.5 s both nexuses take a hit that
// flies to their bars. Without it nothing flies.
TEST(turn_notifier_client, a_sudden_death_battle_hits_both_nexuses_at_two_and_a_half_seconds) {
    for (const bool isSuddenDeath : {false, true}) {
        SCOPED_TRACE(isSuddenDeath ? "sudden death" : "plain");
        ClientMatch match;
        LoadedStage& stage = match.world.stage;
        match.SetTurn(EStateType::Battleable, 10);
        if (isSuddenDeath) {
            match.Notifier().RpcBattlePhaseBeginOnSuddenDeath();
        } else {
            match.Notifier().RpcBattlePhaseBegin();
        }
        EXPECT_EQ(match.ui->LockedBits(), Lock::SpellStoneUI);
        ASSERT_TRUE(BannerShows(match));
        EXPECT_EQ(BannerTitle(match).find("Sudden Death") != std::string::npos, isSuddenDeath);
        stage.Run(2.4);
        EXPECT_EQ(FlyingNexusDamage(match), 0);
        stage.Run(0.2);
        EXPECT_EQ(FlyingNexusDamage(match), isSuddenDeath ? 2 : 0);
        match.world.stage.TakeProblems();
    }
}

// A rejoining client rebuilds its phase: the grid shows in a standby only, the banner counts as ended, the bottom panel
// shows in a standby and not in a fight, and the damage-share bar shows in a monster phase alone, whatever the
// panel and the bar were when the link was cut, or in a game started again that never opened them. The end of the game
// changes only what every state does.
TEST(turn_notifier_client, a_reconnect_rebuilds_the_picture_of_the_current_state) {
    struct Case {
        const char* name;
        EStateType state;
        bool bottomWasOpen;  // Otherwise the share bar was: the link was cut in a monster phase.
        bool grid;
        bool bottomOpen;
        bool shareBar;
    };
    for (const Case& c : {Case{"standby, cut in it", EStateType::Allocateable, true, true, true, false},
                          Case{"standby, cut in a monster phase", EStateType::Allocateable, false, true, true, false},
                          Case{"monster phase, cut in a standby", EStateType::MonsterPhase, true, false, false, true},
                          Case{"monster phase, cut in it", EStateType::MonsterPhase, false, false, false, true},
                          Case{"battle, cut in a standby", EStateType::Battleable, true, false, false, false},
                          Case{"battle, cut in a monster phase", EStateType::Battleable, false, false, false, false},
                          Case{"game end", EStateType::EndGame, true, true, true, false}}) {
        SCOPED_TRACE(c.name);
        ClientMatch match;
        match.SetTurn(c.state, 6);
        FieldArea::SetActiveGrid(true);
        const Ref<InGameUI_BottomUI> bottom = match.ui->BottomUI();
        if (bottom && c.bottomWasOpen) bottom->Open(false);
        if (!c.bottomWasOpen) match.ui->BossHpBar()->Open();
        match.ui->TurnChangeIntro()->SetIntroEnd(false);

        match.Notifier().OnClientReconnect();
        EXPECT_EQ(GridShows(), c.grid);
        EXPECT_TRUE(match.ui->TurnChangeIntro()->IsIntroEnd());
        EXPECT_TRUE(SurrenderShows(match));
        if (bottom) EXPECT_EQ(bottom->IsOpened(), c.bottomOpen);
        EXPECT_EQ(match.ui->BossHpBar()->IsActive(), c.shareBar);
        match.world.stage.TakeProblems();
    }
}

// A game started again into a monster phase, which took the boss's totals with its first state and so redrew nothing,
// shows their share from its own side, as the other side's bar does; a boss that nobody has hit shows half.
TEST(turn_notifier_client, a_game_started_again_in_a_monster_phase_shows_the_share_of_the_boss) {
    struct Case {
        FieldType mySide;
        int north;
        int south;
        const char* shown;
    };
    for (const Case& c : {Case{FieldType::NORTH, 300, 100, "75"}, Case{FieldType::SOUTH, 300, 100, "25"},
                          Case{FieldType::SOUTH, 0, 80, "100"}, Case{FieldType::NORTH, 0, 0, "50"}}) {
        SCOPED_TRACE(Format("{0} {1}/{2}", NameOf(c.mySide), c.north, c.south));
        ClientMatch match(c.mySide);
        LoadedStage& stage = match.world.stage;
        const Ref<Object> object = MakeCopy(Assets::Find<Template>("ingame/monsters/M0005")->Root());
        Replication::Spawn(object);
        stage.Frames(2);
        const Ref<Monster> boss = object->FindComponent<Monster>();
        ASSERT_TRUE(boss);
        ASSERT_FALSE(boss->isDie.Get());
        const Ref<SkillType_MonsterReward> reward = boss->GetObject()->FindComponent<SkillType_MonsterReward>();
        reward->northFieldTotalDmg = c.north;
        reward->southFieldTotalDmg = c.south;
        // The bar as a game started again has it: closed, at half.
        match.ui->BossHpBar()->Close();
        match.SetTurn(EStateType::MonsterPhase, 1);

        match.Notifier().OnClientReconnect();
        ASSERT_TRUE(match.ui->BossHpBar()->IsActive());
        EXPECT_EQ(match.ui->BossHpBar()->MyPercTxt()->Text().substr(0, std::string(c.shown).size() + 1),
                  std::string(c.shown) + "<");
        stage.Run(5);
        EXPECT_NEAR(match.ui->BossHpBar()->BlueBar()->FillAmount(), std::stof(c.shown) / 100, 0.03f);
        stage.TakeProblems();
    }
}

// A boss that falls leaves north's share of its totals with the server, whatever kind of death; a game started again
// before its monster phase ends, which finds no boss to take them from, shows that share as the server tells it.
TEST(turn_notifier_client, a_game_started_again_after_the_boss_fell_shows_the_share_that_the_boss_left) {
    for (const FieldType mySide : {FieldType::NORTH, FieldType::SOUTH}) {
        SCOPED_TRACE(NameOf(mySide));
        ClientMatch match(mySide);
        LoadedStage& stage = match.world.stage;
        const Ref<NormalGameTurn> driver = GameTurnBase::CreateGameTurn<NormalGameTurn>();
        const Ref<Object> object = MakeCopy(Assets::Find<Template>("ingame/monsters/M0005")->Root());
        Replication::Spawn(object);
        stage.Frames(2);
        const Ref<Monster> boss = object->FindComponent<Monster>();
        UnitFactory::SetData(EFactoryType::Monster, "M0005", *boss, 1);
        const Ref<SkillType_MonsterReward> reward = object->FindComponent<SkillType_MonsterReward>();
        reward->northFieldTotalDmg = 300;
        reward->southFieldTotalDmg = 100;
        match.SetTurn(EStateType::MonsterPhase, 1);
        boss->OnDie(false, true);
        ASSERT_TRUE(driver->fallenBossNorthShare);
        EXPECT_EQ(*driver->fallenBossNorthShare, 0.75f);
        stage.Frames(2);

        match.ui->BossHpBar()->Close();
        const Ref<Player> seat =
            stage.Build("Seat: {components: {NetObject: {}, Player: {}}}")->FindComponent<Player>();
        seat->RpcFallenBossShare(*driver->fallenBossNorthShare);
        match.Notifier().OnClientReconnect();
        ASSERT_TRUE(match.ui->BossHpBar()->IsActive());
        EXPECT_EQ(match.ui->BossHpBar()->MyPercTxt()->Text().substr(0, 3), mySide == FieldType::NORTH ? "75<" : "25<");
        stage.TakeProblems();
    }
}

// A reconnect into a standby shows the round strip of its turn once: a game started again slides it in with the
// arrow over a monster turn; a game whose link was cut in an earlier standby, whose panel stayed open, moves it on to
// the new turn; one that comes back into the standby that it left keeps it where it stands.
TEST(turn_notifier_client, a_reconnect_into_a_standby_shows_the_round_strip_of_its_turn_once) {
    struct Case {
        const char* name;
        int openAt;  // The turn of the standby in which the link was cut; 0 for a game started again.
        int turn;
        bool arrow;
    };
    for (const Case& c : {Case{"started again", 0, 1, true}, Case{"cut in an earlier standby", 1, 2, false},
                          Case{"cut in this standby", 6, 6, true}}) {
        SCOPED_TRACE(c.name);
        ClientMatch match;
        LoadedStage& stage = match.world.stage;
        const Ref<InGameUI_BottomUI> bottom = match.ui->BottomUI();
        ASSERT_TRUE(bottom && bottom->MonsterRoundUI());
        const Ref<InGameUI_MonsterRound> strip = bottom->MonsterRoundUI();
        if (c.openAt > 0) {
            match.SetTurn(EStateType::Allocateable, c.openAt);
            bottom->Open(true);
            stage.Run(4);
        }
        const Vec2 before = strip->Rtf()->AnchoredPosition();
        match.SetTurn(EStateType::Allocateable, c.turn);

        match.Notifier().OnClientReconnect();
        stage.Frame();
        EXPECT_EQ(strip->Rtf()->AnchoredPosition() == before, c.openAt == c.turn) << "the strip slid in again";
        stage.Run(4);
        EXPECT_EQ(strip->CurTurn(), c.turn);
        EXPECT_TRUE(strip->IsActive());
        EXPECT_EQ(strip->ArrowRtf()->GetObject()->IsActive(), c.arrow);
        for (int turn = 1; turn <= 15; ++turn) {
            SCOPED_TRACE(Format("mark {0}", turn));
            const bool passed = turn < c.turn || (turn == c.turn && !c.arrow);
            EXPECT_EQ(strip->GetObject()->FindChild(Format("Slots/S{0}/Passed", turn))->IsActive(), passed);
        }
        stage.TakeProblems();
    }
}

// The standby bar is full for the 5 s of the banner, then drains over the length less 3 s of wall-clock time, whatever
// the game's time scale.
TEST(turn_notifier_client, the_standby_countdown_drains_on_the_wall_clock_after_five_seconds) {
    ClientMatch match;
    LoadedStage& stage = match.world.stage;
    const Ref<SliceSliderUI> bar = StandbyBar(match);
    if (!bar) GTEST_SKIP() << "the display has no standby timer bar";
    Clock::SetScale(2);
    match.Notifier().RpcStandbyPhaseBegin(30);
    EXPECT_EQ(bar->FillAmount(), 1);
    stage.Run(4.9);
    EXPECT_EQ(bar->FillAmount(), 1);
    stage.Run(0.1 + 13.5);
    EXPECT_NEAR(bar->FillAmount(), 0.5f, 0.03f);
    stage.Run(13.6);
    EXPECT_EQ(bar->FillAmount(), 0);
    Clock::SetScale(1);
    match.world.stage.TakeProblems();
}

// A client that joins a standby after its opening call counts down what the server's timer has left: the bar stays full
// while more than its own length is left, shows the rest once the timer runs, and runs out as the server ends the
// standby, with a second of its timer left. A client whose link was cut in the standby and that comes back into it
// counts down only what is left, not its first countdown beside it.
TEST(turn_notifier_client, a_client_that_joins_a_standby_counts_down_what_is_left_of_it) {
    struct Case {
        const char* name;
        float left;
        float fillAfterTwoSeconds;
        float emptyAfter;
        double countedBefore = 0;  // Seconds since the opening call, when this client had it.
    };
    for (const Case& c :
         {Case{"before its timer starts", 32, 1, 31}, Case{"as its timer runs", 15, 12.0f / 27, 14},
          Case{"as it ends", 0.5f, 0, 0}, Case{"after its own countdown began", 18, 15.0f / 27, 17, 15}}) {
        SCOPED_TRACE(c.name);
        ClientMatch match;
        LoadedStage& stage = match.world.stage;
        const Ref<SliceSliderUI> bar = StandbyBar(match);
        if (!bar) GTEST_SKIP() << "the display has no standby timer bar";
        if (c.countedBefore > 0) {
            match.Notifier().RpcStandbyPhaseBegin(30);
            stage.Run(c.countedBefore);
        }
        match.Notifier().ResumeStandbyCountdown(30, c.left);
        EXPECT_EQ(match.Notifier().totalTurnTime, 27);
        stage.Run(2);
        EXPECT_NEAR(bar->FillAmount(), c.fillAfterTwoSeconds, 0.03f);
        if (c.emptyAfter > 2) {
            stage.Run(c.emptyAfter - 2 - 0.2);
            EXPECT_GT(bar->FillAmount(), 0);
        }
        stage.Run(0.4);
        EXPECT_EQ(bar->FillAmount(), 0);
        match.world.stage.TakeProblems();
    }
}

}  // namespace
}  // namespace duelgate::test
