/*
 * Steps an AiBase by hand with FrameMove and checks the order of its work: first the current
 * state's body, then its transitions in the order they were added, up to the first that holds.
 * SwitchAi gives the tests control of both, with flags as conditions and a record of the bodies
 * that ran.
 */
#include <gmock/gmock.h>

#include "game/battle/units/AiBase.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;

// Two states whose conditions are plain switches, and a record of which bodies ran.
class SwitchAi final : public AiBase {
public:
    // The object already is a SwitchAi in this body, so the virtual call reaches the override
    // below, and the flags have their initial values.
    SwitchAi() { IntiState(); }
    EAiType AIType() const override { return EAiType::Blank; }

    std::vector<std::string> ran;
    bool toMove = false;
    bool toAttack = false;
    bool back = false;
    int conditionsTested = 0;

protected:
    void IntiState() override {
        using enum AIStateKind;
        // The lambdas keep this, so a copy of the object would still read and write the original's
        // fields.
        AIState idle(IDLE, [this] { ran.push_back("idle"); });
        // The comma operator counts the question, then yields the flag as the answer.
        idle.AddTransition({ATTACK, [this] { return ++conditionsTested, toAttack; }});
        idle.AddTransition({MOVE, [this] { return ++conditionsTested, toMove; }});
        AIState move(MOVE, [this] { ran.push_back("move"); });
        move.AddTransition({IDLE, [this] { return back; }});
        AIState attack(ATTACK, nullptr);
        states.emplace(IDLE, std::move(idle));
        states.emplace(MOVE, std::move(move));
        states.emplace(ATTACK, std::move(attack));
    }
};

TEST(AiState, RunsTheBodyThenTheFirstTransitionThatHolds) {
    SwitchAi ai;
    EXPECT_EQ(ai.CurrentState(), AIStateKind::IDLE);

    ai.FrameMove();
    EXPECT_EQ(ai.CurrentState(), AIStateKind::IDLE);
    EXPECT_EQ(ai.conditionsTested, 2);

    // Both hold: the one added first wins, and the second is not even asked.
    ai.toMove = ai.toAttack = true;
    ai.conditionsTested = 0;
    ai.FrameMove();
    EXPECT_EQ(ai.CurrentState(), AIStateKind::ATTACK);
    EXPECT_EQ(ai.conditionsTested, 1);

    // A state without a body or transitions stays.
    ai.FrameMove();
    EXPECT_EQ(ai.CurrentState(), AIStateKind::ATTACK);
    // Three steps but two entries: the third ran in ATTACK, whose body is null.
    EXPECT_THAT(ai.ran, ElementsAre("idle", "idle"));
}

TEST(AiState, RunsTheNewStatesBodyOnlyAtTheNextStep) {
    SwitchAi ai;
    ai.toMove = true;
    ai.FrameMove();
    EXPECT_EQ(ai.CurrentState(), AIStateKind::MOVE);
    EXPECT_THAT(ai.ran, ElementsAre("idle"));

    ai.back = true;
    ai.FrameMove();
    EXPECT_EQ(ai.CurrentState(), AIStateKind::IDLE);
    EXPECT_THAT(ai.ran, ElementsAre("idle", "move"));

    AIStateKind state = AIStateKind::IDLE;
    // A condition that fails must leave the caller's state untouched; one that holds writes the
    // transition's target into it.
    EXPECT_FALSE(AIStateTransition(AIStateKind::DIE, [] { return false; }).CheckChangeState(state));
    EXPECT_EQ(state, AIStateKind::IDLE);
    EXPECT_TRUE(AIStateTransition(AIStateKind::DIE, [] { return true; }).CheckChangeState(state));
    EXPECT_EQ(state, AIStateKind::DIE);
}

TEST(AiState, ABlankAiIdlesForever) {
    BlankAi ai;
    EXPECT_EQ(ai.AIType(), EAiType::Blank);
    for (int step = 0; step < 3; ++step) ai.FrameMove();
    EXPECT_EQ(ai.CurrentState(), AIStateKind::IDLE);
}

}  // namespace
}  // namespace duelgate::test
