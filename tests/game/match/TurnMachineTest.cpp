/*
 * Checks the machine that steps a match through its phases, and the turn state that the rest of
 * the game reads through GameTurnBase. The machine tests run its LifeCycle as a routine on a host
 * and compare the notes left by steps and callbacks, so the order of the notes is the result. The
 * other tests set or change the notifier's state, or create a turn driver, and read the answers
 * through static calls. Those answers outlast a single object, which is why creating a driver
 * twice and releasing the match are tested as well.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "game/match/MatchWorld.h"
#include "game/match/NormalGameTurn.h"
#include "game/match/StateMachine.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;

/// A graph of test phases on a host, that notes what runs.
struct MachineWorld {
    // The callback holds a pointer to this object, so a MachineWorld must stay where it was built
    // while its machine can run.
    MachineWorld() : machine(host, EStateType::Start) {
        machine.onChangeNextState.Add([this](EStateType state) { notes.push_back("change " + NameOf(state)); });
    }

    // Returns a function that starts a new routine on each call, which lets a phase that is
    // entered again run its steps again.
    Turn::OnStateGapProcess Step(std::string name, float seconds) {
        return [this, name, seconds] { return Wait(this, name, seconds); };
    }

    // The routine takes its arguments by value, so they are copied into its frame and stay valid
    // across the wait. A lambda that waited itself would read its captures through the lambda
    // object, which may be gone by then.
    static Routine Wait(MachineWorld* world, std::string name, float seconds) {
        world->notes.push_back(name + " begins");
        co_await Seconds(seconds);
        world->notes.push_back(name + " ends");
    }

    Stage stage;
    // Members are built in the order they are declared, so the host must stay above the machine,
    // whose constructor receives it.
    Ref<Component> host = Object::Create("Host")->AddComponent<Component>();
    StateMachine machine;
    std::vector<std::string> notes;
};

TEST(match, machine_tests_its_transitions_only_after_the_entry_steps_and_before_the_frame_callbacks) {
    MachineWorld world;
    bool later = false;
    world.machine.AddBeginProcess(EStateType::Start, world.Step("entry", 0.5f));
    // The transition already holds when it is first tested, and that test precedes the frame
    // callbacks, so "frame" must not appear among the notes.
    world.machine.AddIngProcess(EStateType::Start, [&] { world.notes.push_back("frame"); });
    world.machine.AddTransition(EStateType::Start, EStateType::Battleable, [] { return true; });
    // The assignment in the condition records that it was asked. Both transitions would hold, so
    // the one added first wins.
    world.machine.AddTransition(EStateType::Start, EStateType::Allocateable, [&] { return later = true; });
    world.machine.AddAfterProcess(EStateType::Start, world.Step("exit", 0.1f));
    world.machine.AddBeginProcess(EStateType::Battleable, world.Step("battle", 0));
    world.host->StartRoutine(world.machine.LifeCycle());
    // The entry takes 0.5 s and the exit 0.1 s, so one second covers the whole change. The change
    // is announced between the old phase's exit and the new phase's entry.
    world.stage.Run(1);

    // Ready at once, yet the first test waits for the entry step; the later transition is never asked.
    EXPECT_THAT(world.notes, ElementsAre("entry begins", "entry ends", "exit begins", "exit ends", "change Battleable",
                                         "battle begins", "battle ends"));
    EXPECT_FALSE(later);
    EXPECT_EQ(world.machine.CurrentTurn, EStateType::Battleable);
}

TEST(match, machine_runs_a_phase_again_without_a_change) {
    MachineWorld world;
    int rounds = 0;
    world.machine.AddBeginProcess(EStateType::Start, world.Step("entry", 0));
    // The count reads 1, 2, 3 on successive tests, so the condition holds twice and then fails for
    // good. That makes three entries but two exits, and no "change" note because the phase stays
    // the same.
    world.machine.AddTransition(EStateType::Start, EStateType::Start, [&] { return ++rounds < 3; });
    world.machine.AddAfterProcess(EStateType::Start, world.Step("exit", 0));
    world.host->StartRoutine(world.machine.LifeCycle());
    world.stage.Run(1);

    EXPECT_THAT(world.notes, ElementsAre("entry begins", "entry ends", "exit begins", "exit ends", "entry begins",
                                         "entry ends", "exit begins", "exit ends", "entry begins", "entry ends"));
}

TEST(match, turn_reads_answer_without_a_notifier_and_by_the_bits_of_the_state) {
    Stage stage;
    // Without a notifier the turn reads -1, which keeps it apart from turn 0, the value before the
    // first standby.
    EXPECT_EQ(GameTurnBase::NowTurn(), -1);
    EXPECT_EQ(GameTurnBase::CurrentState(), EStateType::None);
    EXPECT_FALSE(GameTurnBase::IsBattleTurn() || GameTurnBase::IsStandbyTurn() || GameTurnBase::IsMonsterTurn());
    EXPECT_TRUE(GameTurnBase::EqualsTurnState(EStateType::None));

    const Ref<NetworkGameTurnNotifier> notifier = Object::Create("Notifier")->AddComponent<NetworkGameTurnNotifier>();
    stage.Frame();
    struct Case {
        EStateType state;
        bool battle, standby, monster;
    };
    // A state can carry several bits: MonsterPhase is a battle turn as well, and EndGame answers
    // as both battle and standby. Code that means one exact state cannot rely on these reads
    // alone.
    for (const Case& each :
         {Case{EStateType::Start, false, false, false}, Case{EStateType::Allocateable, false, true, false},
          Case{EStateType::Battleable, true, false, false}, Case{EStateType::MonsterPhase, true, false, true},
          Case{EStateType::EndGame, true, true, false}}) {
        notifier->turnType = each.state;
        EXPECT_EQ(GameTurnBase::IsBattleTurn(), each.battle) << NameOf(each.state);
        EXPECT_EQ(GameTurnBase::IsStandbyTurn(), each.standby) << NameOf(each.state);
        EXPECT_EQ(GameTurnBase::IsMonsterTurn(), each.monster) << NameOf(each.state);
    }
}

TEST(match, notifier_counts_a_turn_on_every_entry_into_a_state_with_the_standby_bit) {
    Stage stage;
    const Ref<NetworkGameTurnNotifier> notifier = Object::Create("Notifier")->AddComponent<NetworkGameTurnNotifier>();
    std::vector<int> turns;
    // The count goes up on the first, third and fifth entries. EndGame has the standby bit, so
    // ending the game moves the turn from 2 to 3 although no new standby is played.
    for (const EStateType state : {EStateType::Allocateable, EStateType::MonsterPhase, EStateType::Allocateable,
                                   EStateType::Battleable, EStateType::EndGame}) {
        notifier->ChangeNextState(state);
        turns.push_back(notifier->nowTurn);
    }
    EXPECT_THAT(turns, ElementsAre(1, 1, 2, 2, 3));
    EXPECT_EQ(GameTurnBase::LastState(), EStateType::EndGame);
}

TEST(match, standby_time_left_is_whole_seconds_truncated_toward_zero) {
    MatchWorld world;
    const Ref<NormalGameTurn> driver = GameTurnBase::CreateGameTurn<NormalGameTurn>();
    driver->turnStartTime = Clock::UtcNow();
    std::vector<int> remains;
    double elapsed = 0;
    for (const double at : {0.5, 29.0, 29.5, 30.5, 31.0, 31.9}) {
        // Frame takes a step, not a point in time, so the time already passed is subtracted: 0.5,
        // then 28.5, then 0.5 and so on.
        world.stage.Frame(at - elapsed);
        elapsed = at;
        remains.push_back(driver->RemainTurnTime());
    }
    // With a length of 30 s, 30.5 s leaves -0.5, which truncates to 0, and 31.9 s leaves -1.9,
    // which truncates to -1. Rounding down would give -1 and -2, so a result of 0 does not prove
    // that time is still left.
    EXPECT_THAT(remains, ElementsAre(29, 1, 0, 0, -1, -1));
}

TEST(match, a_second_turn_driver_is_the_first_one_unchanged) {
    MatchWorld world;
    const Ref<NormalGameTurn> first = GameTurnBase::CreateGameTurn<NormalGameTurn>();
    const Ref<NormalGameTurn> second = GameTurnBase::CreateGameTurn<NormalGameTurn>();
    EXPECT_EQ(first, second);
    // Creating the driver again must not subscribe a second time, or each state change would be
    // handled twice.
    EXPECT_EQ(first->TurnStateMachine().onChangeNextState.Count(), 1);
}

TEST(match, release_forgets_the_driver_the_notifier_and_the_match_time) {
    MatchWorld world;
    const Ref<NormalGameTurn> driver = GameTurnBase::CreateGameTurn<NormalGameTurn>();
    driver->StartGameTurn();
    world.stage.Run(1);
    EXPECT_GT(GameTurnBase::time(), 0.9f);
    EXPECT_EQ(GameTurnBase::NowTurn(), 0);

    // The test still holds a reference to the driver, yet Instance must come back empty: release
    // clears the shared access and does not wait for the last reference to go.
    GameManagerBase::Release();
    EXPECT_FALSE(GameTurnBase::Instance());
    EXPECT_EQ(GameTurnBase::NowTurn(), -1);
    EXPECT_EQ(GameTurnBase::time(), 0);
    EXPECT_EQ(GameTurnBase::LastState(), EStateType::None);
}

TEST(match, match_types_without_phases_make_no_turn_driver) {
    MatchWorld world;
    InGameManager::CreateGameTurnOf(EMatchType::ADVENTURE);
    InGameManager::CreateGameTurnOf(static_cast<EMatchType>(2));
    EXPECT_FALSE(GameTurnBase::Instance());
    // The order matters here: the refused named type reports first, then the bare number, each
    // with its own wording.
    EXPECT_THAT(world.stage.TakeProblems(), ElementsAre(testing::HasSubstr("MatchType(ADVENTURE) is not supported."),
                                                        testing::HasSubstr("MatchType(2) is not implemented.")));
    // The two refused calls must leave nothing behind that would stop a supported type from making
    // its driver afterwards.
    InGameManager::CreateGameTurnOf(EMatchType::FRIENDSHIP);
    EXPECT_EQ(GameTurnBase::Instance()->GameTurnType(), EGameTurnType::NormalGameTurn);
}

}  // namespace
}  // namespace duelgate::test
