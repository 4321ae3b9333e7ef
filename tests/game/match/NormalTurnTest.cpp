#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>

#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Nexus.h"
#include "game/battle/units/UnitFixture.h"
#include "game/battle/units/UnitStateController.h"
#include "game/core/Crypto.h"
#include "game/match/GameManagerBase.h"
#include "game/match/MatchWorld.h"
#include "game/match/NormalGameTurn.h"
#include "game/match/ai/IngameRecordData.h"
#include "platform/replication/Replication.h"
#include "platform/time/Clock.h"

namespace duelgate::test {
namespace {

using testing::ElementsAreArray;

/// How far a phase's length may stray by the frames that its waits and tests end in.
constexpr double kTwoFrames = 2.0 / 30;

/// A normal turn on the small match, with decks for both sides, that notes each change of phase with its turn and
/// its time since the driver started.
struct TurnWorld : MatchWorld {
    explicit TurnWorld(int northCards = 30) {
        GiveDeck(*north, {{"C0003", northCards, 1}});
        GiveDeck(*south, {{"C0003", 30, 1}});
        driver = GameTurnBase::CreateGameTurn<NormalGameTurn>();
        driver->TurnStateMachine().onChangeNextState.Add([this](EStateType state) {
            changes.push_back(NameOf(state) + " " + std::to_string(GameTurnBase::NowTurn()));
            times.push_back(Clock::Now() - startTime);
        });
        startTime = Clock::Now();
        driver->StartGameTurn();
    }

    /// The small match has no monster templates, so each monster phase finds no monster and says so.
    ~TurnWorld() {
        for (const std::string& problem : stage.TakeProblems()) {
            if (problem.find("MonsterPhaseBegin, Monster(Turn:") == std::string::npos) ADD_FAILURE() << problem;
        }
    }

    /// Runs until the phase has been entered so many times, pressing complete for the south side (whose state then
    /// decides alone, since no side is connected) while `press` says so.
    bool RunUntilEntered(std::string change, int count, bool press, double limit = 600) {
        return stage.RunUntil(
            [&] {
                if (press) south->StandbyEnd();
                return std::ranges::count(changes, change) >= count;
            },
            limit);
    }

    Ref<NormalGameTurn> driver;
    double startTime = 0;
    std::vector<std::string> changes;
    std::vector<double> times;
};

TEST(match, normal_turn_meets_the_monster_on_turns_1_6_and_11_and_battles_between) {
    TurnWorld world;
    ASSERT_TRUE(world.RunUntilEntered("Battleable 12", 1, true));
    std::vector<std::string> expected{"Allocateable 1", "MonsterPhase 1"};
    for (int turn = 2; turn <= 12; ++turn) {
        expected.push_back("Allocateable " + std::to_string(turn));
        expected.push_back((turn == 6 || turn == 11 ? "MonsterPhase " : "Battleable ") + std::to_string(turn));
    }
    EXPECT_THAT(world.changes, ElementsAreArray(expected));
}

TEST(match, standby_ends_when_under_a_second_is_left_or_at_the_first_test_after_both_pressed) {
    TurnWorld world;
    ASSERT_TRUE(world.RunUntilEntered("MonsterPhase 1", 1, false));
    // Frames of 1/30 s, and a wait ends in the frame after its time. The start holds a little over 1 s. The standby's
    // timer starts after a frame and two waits of 1.5 s, it ends in the first frame past 29 s, and its exit takes a
    // frame.
    constexpr double frame = 1.0 / 30;
    const double standbyEntered = world.times[0];
    EXPECT_NEAR(standbyEntered, 1 + 2 * frame, kTwoFrames);
    const double entry = frame + 2 * (1.5 + frame);
    EXPECT_NEAR(world.times[1] - standbyEntered, entry + 29 + frame + frame, kTwoFrames);

    // Pressed at once: the standby still runs its entry steps, then leaves at the first test. With nothing placed,
    // the unlocking and the free-lock passes at the entry's end take two frames each.
    ASSERT_TRUE(world.RunUntilEntered("Allocateable 2", 1, false));
    ASSERT_TRUE(world.RunUntilEntered("Battleable 2", 1, true));
    EXPECT_NEAR(world.times[3] - world.times[2], entry + frame + 4 * frame, kTwoFrames);
}

TEST(match, a_side_out_of_cards_holds_the_standby_for_the_no_card_call) {
    TurnWorld world(0);
    ASSERT_TRUE(world.RunUntilEntered("MonsterPhase 1", 1, true));
    constexpr double frame = 1.0 / 30;
    // The no-card call comes 2.5 s after the timer's start, and the penalty 3 s after it.
    EXPECT_NEAR(world.times[1] - world.times[0], frame + 2 * (1.5 + frame) + 2.5 + 3 + 2 * frame + frame, kTwoFrames);
    EXPECT_TRUE(world.north->isNotHaveAnyCards());
    EXPECT_FALSE(world.south->isNotHaveAnyCards());
}

TEST(match, a_press_left_over_from_the_last_standby_does_not_end_the_next_one) {
    TurnWorld world;
    ASSERT_TRUE(world.RunUntilEntered("MonsterPhase 1", 1, true));
    world.south->StandbyEnd();  // Late, after the standby ended.
    ASSERT_TRUE(world.RunUntilEntered("Battleable 2", 1, false));
    constexpr double frame = 1.0 / 30;
    EXPECT_NEAR(world.times[3] - world.times[2], frame + 2 * (1.5 + frame) + 29 + 2 * frame, kTwoFrames);
}

TEST(match, monster_and_battle_phases_hold_their_waits_when_nothing_fights) {
    TurnWorld world;
    ASSERT_TRUE(world.RunUntilEntered("Battleable 3", 1, true));
    // Monster: a frame, 3.6 s, 1.4 s and 1 s of entry, 2 s and 0.2 s of exit. Battle: a frame, 2 s, 0.5 s and a frame
    // of entry, 0.5 s and 0.2 s of exit. Each wait ends in the frame after its time.
    constexpr double frame = 1.0 / 30;
    EXPECT_NEAR(world.times[2] - world.times[1], frame + 3.6 + 1.4 + 1 + 2 + 0.2 + 5 * frame, kTwoFrames);
    EXPECT_NEAR(world.times[4] - world.times[3], frame + 2 + 0.5 + frame + 0.5 + 0.2 + 4 * frame, kTwoFrames);
}

/// A match root that keeps the record.
class ResultRoot final : public GameManagerBase {
public:
    EMatchType MatchType() const override { return EMatchType::PERSONAL; }
    void SetMatchType(EMatchType /*type*/) override {}
    EGameManagerType ManagerType() const override { return EGameManagerType::InGameManager; }
};

TEST(match, a_battle_with_one_side_left_hastens_every_unit_in_it_once_after_a_second) {
    for (const bool northFights : {true, false}) {
        SCOPED_TRACE(northFights);
        UnitWorld world;
        const Ref<NormalGameTurn> driver = GameTurnBase::CreateGameTurn<NormalGameTurn>();
        const Ref<ResultRoot> root = Object::Create("Root")->AddComponent<ResultRoot>();
        root->IngameSetting().FastForwardSpeed = 2;
        // North's spell stone and dead unit do not fight for it; the monster is no side's.
        const Ref<ServedUnit> south = world.Spawn(FieldType::SOUTH, 100);
        const Ref<ServedUnit> stone = world.Spawn(FieldType::NORTH, 100, 10, {4, 0, 0});
        stone->IsSpellStone = true;
        const Ref<ServedUnit> dead = world.Spawn(FieldType::NORTH, 100, 10, {-4, 0, 0});
        dead->isDie = true;
        const Ref<ServedUnit> monster = world.Spawn(FieldType::NONE, 100, 10, {0, 0, 4});
        if (northFights) world.Spawn(FieldType::NORTH, 100, 10, {0, 0, -4});
        const auto hasted = [](const Ref<ServedUnit>& unit) {
            return unit->unitStateCon->IncludedUnitStatusEffectState(EUnitStatusEffectState::NoEnemyHaste);
        };
        const auto step = [&](int frames) {
            for (int frame = 0; frame < frames; ++frame) {
                world.stage.Frame(0.25);
                driver->BattlePhaseIng();
            }
        };

        step(5);  // The check comes once more than a second has been counted.
        EXPECT_FALSE(hasted(south));
        step(1);
        EXPECT_EQ(hasted(south), !northFights);
        EXPECT_EQ(hasted(stone), !northFights);
        EXPECT_EQ(hasted(monster), !northFights);
        EXPECT_FALSE(hasted(dead));
        EXPECT_EQ(root->IsAppliedFastForward, !northFights);
        EXPECT_FLOAT_EQ(root->FastForwardSpeed(), northFights ? 1 : 2);
        if (!northFights) {
            EXPECT_FLOAT_EQ(south->unitStateCon->GetStatusEffectValue(EUnitStatusEffectApplyPartType::Speed,
                                                                      EUnitStatusEffectApplyType::Percent),
                            2);
            const Ref<ServedUnit> late = world.Spawn(FieldType::SOUTH, 100, 10, {8, 0, 0});
            step(12);
            EXPECT_FALSE(hasted(late)) << "once per battle phase";
        }
        GameManagerBase::Release();
    }
}

TEST(match, the_monster_phase_ends_by_removing_its_fighters_one_by_one_over_1_8_seconds) {
    struct Removal {
        const char* name;
        int fighters;
        bool gameEnded;
        double lasts;  ///< Until the phase's closing call, after the removals.
    };
    const Removal cases[] = {
        {"four", 4, false, 1.8 + 0.2},
        {"none", 0, false, 2 + 0.2},
        {"the game has ended", 4, true, 0},
    };
    for (const Removal& each : cases) {
        SCOPED_TRACE(each.name);
        UnitWorld world;
        const Ref<NormalGameTurn> driver = GameTurnBase::CreateGameTurn<NormalGameTurn>();
        const Ref<ResultRoot> root = Object::Create("Root")->AddComponent<ResultRoot>();
        if (each.gameEnded) root->GameEnd();
        std::vector<Ref<ServedUnit>> fighters;
        for (int index = 0; index < each.fighters; ++index) {
            fighters.push_back(world.Spawn(index % 2 == 0 ? FieldType::SOUTH : FieldType::NONE, 100, 10,
                                           {static_cast<float>(index) * 3, 0, 0}));
        }
        // Neither buildings, nor spell stones, nor units out of the battle are removed.
        const Ref<ServedUnit> building = world.Spawn(FieldType::SOUTH, 100, 10, {0, 0, 6});
        building->IsBuilding = true;
        const Ref<ServedUnit> stone = world.Spawn(FieldType::NORTH, 100, 10, {0, 0, -6});
        stone->IsSpellStone = true;
        const Ref<ServedUnit> waiting = world.Spawn(FieldType::NORTH, 100, 10, {6, 0, 6});
        waiting->positionState = EPositionState::Standby;
        std::vector<double> deaths;
        std::vector<bool> complete;
        for (const Ref<ServedUnit>& unit : fighters) {
            unit->unitActionEvents.OnUnitDie.Add([&](Ref<Unit>, bool isComplete) {
                deaths.push_back(Clock::Now());
                complete.push_back(isComplete);
            });
        }

        const double start = Clock::Now();
        const RoutineHandle phase = driver->StartRoutine(driver->MonsterPhaseAfter());
        ASSERT_TRUE(world.stage.RunUntil([&] { return !phase.IsRunning(); }));
        // Each wait ends in the frame after its time.
        const double waits = static_cast<double>(each.gameEnded ? 1 : std::max(each.fighters, 1) + 1);
        EXPECT_NEAR(Clock::Now() - start, each.lasts, (waits + 1) / 30);

        ASSERT_EQ(deaths.size(), each.gameEnded ? 0u : fighters.size());
        double previous = start;
        for (size_t index = 0; index < deaths.size(); ++index) {
            EXPECT_GE(deaths[index] - previous, 0.45 - 1e-9) << index;
            EXPECT_LT(deaths[index] - previous, 0.45 + 1.0 / 30) << index;
            EXPECT_FALSE(complete[index]);
            previous = deaths[index];
        }
        for (const Ref<ServedUnit>& kept : {building, stone, waiting}) EXPECT_EQ(kept->deaths, 0);
        EXPECT_EQ(building->positionState.Get(), EPositionState::BattleEnd);
        GameManagerBase::Release();
    }
}

TEST(match, result_goes_against_the_earlier_surrender_and_else_to_more_hit_points) {
    constexpr float never = PlayerInfo::kNeverSurrendered;
    struct Case {
        bool surrender;
        float north, south;
        int northHp, southHp;
        FieldType winner;
    };
    for (const Case& each :
         {Case{true, 5, never, 1, 30, FieldType::SOUTH},  // North gave up, whatever the nexuses.
          Case{true, 9, 4, 30, 30, FieldType::NORTH},     // Both, south first.
          Case{true, 7, 7, 30, 30, FieldType::NONE}, Case{false, never, never, 12, 11, FieldType::NORTH},
          Case{false, never, never, 3, 3, FieldType::NONE}}) {
        const NormalGameTurn::MatchResult result =
            NormalGameTurn::DecideResult(each.surrender, each.north, each.south, each.northHp, each.southHp);
        EXPECT_EQ(result.winField, each.winner) << each.north << " " << each.south;
        const EGameResult northResult = each.winner == FieldType::NORTH   ? EGameResult::WIN
                                        : each.winner == FieldType::SOUTH ? EGameResult::LOSE
                                                                          : EGameResult::DRAW;
        EXPECT_EQ(result.north, northResult);
    }
}

TEST(match, the_end_of_the_game_goes_by_the_fallen_nexus_the_sudden_death_the_cards_or_the_surrender) {
    enum class End { SouthNexusFalls, NorthNexusFalls, SuddenDeath, NorthOutOfCards, NorthSurrenders };
    struct Case {
        const char* name;
        End end;
        int suddenDeathRound;
        int northStartHp, southStartHp;  ///< Set on the nexuses before the first standby; both ranks give 20.
        FieldType winner;
        int northGive, southGive;
    };
    const Case cases[] = {
        // The nexus falls to -3 in the battle of turn 2; what lies below 0 is not counted.
        {"nexus", End::SouthNexusFalls, 10, 20, 20, FieldType::NORTH, 20, 0},
        // A lead of 17 to 2 counts for nothing once the leader's own nexus falls first: what is left decides.
        {"overturned lead", End::NorthNexusFalls, 10, 17, 2, FieldType::SOUTH, 18, 20},
        // From turn 1 on: the monster turn takes nothing, the battle of turn 2 a point off each nexus.
        {"sudden death", End::SuddenDeath, 1, 20, 1, FieldType::NORTH, 20, 1},
        // A side without cards loses a point in each standby, the second one ending the game.
        {"out of cards", End::NorthOutOfCards, 10, 2, 20, FieldType::SOUTH, 0, 20},
        // In the standby of turn 2, whatever the nexuses say.
        {"surrender", End::NorthSurrenders, 10, 20, 5, FieldType::SOUTH, 15, 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        TurnWorld world(each.end == End::NorthOutOfCards ? 0 : 30);
        const Ref<IngameMapGroup> map = world.stage.Build(kTwoNexusMap)->FindComponent<IngameMapGroup>();
        Replication::SpawnSceneObjects();
        const Ref<ResultRoot> root = Object::Create("Root")->AddComponent<ResultRoot>();
        root->IngameSetting() = world.setting;
        root->IngameSetting().StartNexusHp = 20;  // The start hit points of either side's rank.
        root->IngameSetting().SuddenDeathRound = each.suddenDeathRound;
        root->IngameSetting().MakeCurrent();
        root->ingameMapGroup = map;
        // What the root's start does for sides that the map lists.
        const Ref<Nexus> northNexus = map->GetPortal(FieldType::NORTH);
        const Ref<Nexus> southNexus = map->GetPortal(FieldType::SOUTH);
        for (const Ref<Nexus>& nexus : {northNexus, southNexus}) {
            nexus->SetStartNexusHp(20);
            nexus->onGameEnd.Add(root.Get(), &GameManagerBase::GameEnd);
        }
        world.north->onGameEnd.Add(root.Get(), &GameManagerBase::GameEnd);
        northNexus->SetNexusHp(each.northStartHp, false);
        southNexus->SetNexusHp(each.southStartHp, false);

        switch (each.end) {
            case End::SouthNexusFalls:
                ASSERT_TRUE(world.RunUntilEntered("Battleable 2", 1, true));
                southNexus->SetNexusHp(-3, true);
                break;
            case End::NorthNexusFalls:
                ASSERT_TRUE(world.RunUntilEntered("Battleable 2", 1, true));
                northNexus->SetNexusHp(0, true);
                break;
            case End::SuddenDeath:
                ASSERT_TRUE(world.RunUntilEntered("Allocateable 2", 1, true));
                EXPECT_EQ(northNexus->NowHp(), 20);
                EXPECT_EQ(southNexus->NowHp(), 1);
                break;
            case End::NorthOutOfCards:
                // Unpressed, so that the standby's own end rule does not send it to the battle first.
                ASSERT_TRUE(world.RunUntilEntered("Allocateable 2", 1, false));
                EXPECT_EQ(northNexus->NowHp(), 1);
                EXPECT_EQ(southNexus->NowHp(), 20);
                break;
            case End::NorthSurrenders:
                ASSERT_TRUE(world.RunUntilEntered("Allocateable 2", 1, false));
                world.north->Surrender();
                break;
        }
        // EndGame has the standby bit: the end turn is one past the last one played.
        ASSERT_TRUE(world.RunUntilEntered("EndGame 3", 1, false, 60));
        world.stage.Frame();
        const bool battled =
            each.end == End::SouthNexusFalls || each.end == End::NorthNexusFalls || each.end == End::SuddenDeath;
        EXPECT_EQ(std::ranges::count(world.changes, "Battleable 2"), battled ? 1 : 0);

        const EGameResult northResult = each.winner == FieldType::NORTH ? EGameResult::WIN : EGameResult::LOSE;
        const EGameResult southResult = each.winner == FieldType::SOUTH ? EGameResult::WIN : EGameResult::LOSE;
        EXPECT_EQ(world.north->userQuestData.GameResult, northResult);
        EXPECT_EQ(world.south->userQuestData.GameResult, southResult);
        EXPECT_EQ(world.north->userQuestData.TotalDamageToPortal, each.northGive);
        EXPECT_EQ(world.south->userQuestData.TotalDamageToPortal, each.southGive);
        IngameRecordData& record = root->ingameRecordData;
        EXPECT_EQ(record.endGameTurn, 3);
        EXPECT_EQ(record.playerDatas[FieldType::NORTH].giveDamage, each.northGive);
        EXPECT_EQ(record.playerDatas[FieldType::SOUTH].giveDamage, each.southGive);
    }
}

TEST(match, the_match_record_keeps_each_sides_own_nexus_damage_whoever_wins) {
    // North took 300 from south's nexus and lost 120 of its own.
    for (const FieldType winner : {FieldType::NORTH, FieldType::SOUTH, FieldType::NONE}) {
        IngameRecordData record;
        NormalGameTurn::RecordEndGame(record, winner, 300, 120, 12);
        EXPECT_EQ(record.endGameTurn, 12);
        EXPECT_EQ(record.playerDatas[FieldType::NORTH].giveDamage, 300) << NameOf(winner);
        EXPECT_EQ(record.playerDatas[FieldType::NORTH].recvDamage, 120) << NameOf(winner);
        EXPECT_EQ(record.playerDatas[FieldType::SOUTH].giveDamage, 120) << NameOf(winner);
        EXPECT_EQ(record.playerDatas[FieldType::SOUTH].recvDamage, 300) << NameOf(winner);
    }
}

TEST(match, reward_reply_reaches_its_side_unless_it_is_a_status_word_or_no_list) {
    TurnWorld world;
    for (const std::string& reply :
         {std::string("ERR_DB"), std::string("ERR_MISMATCH_KEY"), std::string("plain"), Crypto::Encrypt("[]")}) {
        world.driver->OnConfirmRewardData_PersonalMatch_South(reply);
    }
    EXPECT_FALSE(world.south->IsRewardDatasSet());
    world.driver->OnConfirmRewardData_PersonalMatch_South(Crypto::Encrypt(R"([{"type":0,"contents":"120"}])"));
    ASSERT_TRUE(world.south->IsRewardDatasSet());
    EXPECT_EQ(world.south->RewardDatas()[0].type, ERewardType::GAMEMONEY);
    EXPECT_EQ(world.south->RewardDatas()[0].contents, "120");
    EXPECT_FALSE(world.north->IsRewardDatasSet());
}

TEST(match, intro_wait_holds_until_both_connected_sides_ended_the_banner_and_then_clears_both) {
    MatchWorld world;
    const Ref<NormalGameTurn> driver = GameTurnBase::CreateGameTurn<NormalGameTurn>();
    world.north->isConnected = true;
    world.south->isConnected = true;
    const RoutineHandle wait = driver->StartRoutine(driver->IntroEndWait());
    world.north->SetIntroEnd(true);
    world.stage.Frame();
    EXPECT_TRUE(wait.IsRunning());
    world.south->isConnected = false;  // A side without its client counts as done.
    world.stage.Frame();
    EXPECT_FALSE(wait.IsRunning());
    EXPECT_FALSE(world.north->isIntroEnd.Get());
    world.stage.TakeProblems();
}

TEST(match, monster_level_and_key_follow_the_turn_and_the_decks) {
    EXPECT_EQ(NormalGameTurn::MonsterLevel(3, 4), 4);
    EXPECT_EQ(NormalGameTurn::MonsterLevel(0.5f, 1.4f), 1);
    EXPECT_EQ(NormalGameTurn::MonsterKeyOfTurn(1), "M0005");
    EXPECT_EQ(NormalGameTurn::MonsterKeyOfTurn(6), "M0006");
    EXPECT_EQ(NormalGameTurn::MonsterKeyOfTurn(11), "M0007");
    EXPECT_EQ(NormalGameTurn::MonsterKeyOfTurn(2), "");
}

}  // namespace
}  // namespace duelgate::test
