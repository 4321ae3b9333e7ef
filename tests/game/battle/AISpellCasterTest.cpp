/*
 * Runs the cycle of a computer player's spell caster and checks when it asks for a target point
 * and what it does without one. AskedAt registers a finder, runs the cycle to its end and measures
 * in game time, so the delays are those of the stage's clock. The second test leaves out the
 * finder, then runs the factory's casters on a field without units.
 */
#include <gmock/gmock.h>

#include "game/battle/skills/AISpellCaster.h"
#include "platform/time/Clock.h"
#include "support/LoadedStage.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// Runs a caster's cycle and answers the game time at which it asked for its point, or -1 if it never did.
double AskedAt(LoadedStage& stage, AISpellCaster& caster) {
    // The start value stays if the finder is never called, and it fails the lower bounds below.
    double asked = -1;
    const double start = Clock::Now();
    caster.RegistFindTargetPosition([&](const AISpellCaster&) {
        asked = Clock::Now() - start;
        return AISpellCaster::CastInfo{{}, true};
    });
    stage.Finish(caster.Cycle());
    return asked;
}

TEST(ai_spell_caster, waits_its_delay_unless_an_immediate_condition_holds) {
    LoadedStage stage;
    struct Case {
        float delay;
        std::vector<bool> conditions;  // Of several, the last one's answer counts.
        double from;
        double to;
    };
    // With {true, false} the last answer is false and the full 3 seconds pass; with {false, true}
    // the cast comes at once, despite the same delay.
    for (const Case& c : {Case{3, {}, 3, 3.2}, Case{30, {true}, 0, 0.1}, Case{3, {true, false}, 3, 3.2},
                          Case{3, {false, true}, 0, 0.1}}) {
        AISpellCaster caster;
        caster.Initialize({FieldType::SOUTH, "S0001", 1, c.delay, {}});
        for (const bool answer : c.conditions) caster.RegistImmediateCastCondition([answer] { return answer; });
        const double asked = AskedAt(stage, caster);
        EXPECT_GE(asked, c.from - 0.01) << c.delay;
        EXPECT_LE(asked, c.to) << c.delay;
        // A new configuration forgets the conditions.
        caster.Initialize({FieldType::SOUTH, "S0001", 1, 1, {}});
        // After a case whose condition was true, a kept condition would give about 0 here; the new
        // delay of 1 has to pass instead.
        EXPECT_GT(AskedAt(stage, caster), 0.9);
    }
    // Empties the list of reported problems without judging them.
    stage.TakeProblems();
}

TEST(ai_spell_caster, casts_nothing_without_a_finder_or_a_target) {
    LoadedStage stage;
    AISpellCaster bare;
    bare.Initialize({FieldType::SOUTH, "S0001", 1, 0, {}});
    // The delay is 0, so the cycle gets straight to the point where it needs the finder and
    // reports that it is missing.
    stage.Finish(bare.Cycle());
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr("onFindCastPosition is null reference.")));

    // With no unit on the field no builder finds a point.
    using Builder = AISpellCaster (*)(const AISpellCaster::Configure&);
    for (const Builder build :
         {&AISpellCasterFactory::CreateSpellCaster_S0001, &AISpellCasterFactory::CreateSpellCaster_S0002,
          &AISpellCasterFactory::CreateSpellCaster_S0003, &AISpellCasterFactory::CreateSpellCaster_S0004,
          &AISpellCasterFactory::CreateSpellCaster_S0005, &AISpellCasterFactory::CreateSpellCaster_S0006,
          &AISpellCasterFactory::CreateSpellCaster_S0007, &AISpellCasterFactory::CreateSpellCaster_S1001}) {
        AISpellCaster caster = build({FieldType::SOUTH, "S0001", 1, 0, {}});
        stage.Finish(caster.Cycle());
    }
    // Finding no target is a normal outcome and reports nothing, unlike a missing finder.
    EXPECT_THAT(stage.TakeProblems(), testing::IsEmpty());
}

}  // namespace
}  // namespace duelgate::test
