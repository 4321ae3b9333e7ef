/*
 * Runs the computer opponent against a short recorded match and checks its emoticons, its choice
 * between replaying a turn and playing its own, and the casters it makes for spells. Opponent
 * seeds the match random numbers, builds a match root of the AI type and then initializes the
 * simulator with the recorded data. Tests start a turn by calling OnStandbyPhase and read the
 * simulator's flags, at once or after running the stage.
 */
#include <algorithm>
#include <map>
#include <string>

#include <gmock/gmock.h>

#include "game/battle/skills/AISpellCaster.h"
#include "game/battle/skills/SpellStone.h"
#include "game/core/GlobalGameData.h"
#include "game/match/GameManagerBase.h"
#include "game/match/MatchWorld.h"
#include "game/match/ai/IngameAISimulator.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Mask = GlobalGameData;

/// The computer on the south side of a match root, against a recorded match of six turns.
struct Opponent : MatchWorld {
    // The seed is set before Initialize so that the random choices made there repeat for a given
    // seed; the emoticon test relies on this to try twelve different draws.
    explicit Opponent(uint64_t seed = 1) {
        GameManagerBase::MatchRandom().Seed(seed);
        stage.Build("Root: {components: {InGameManager: {}}}")
            ->FindComponent<InGameManager>()
            ->SetMatchType(EMatchType::PERSONAL_AI);
        // The record covers six turns, which sets the point where replaying stops.
        data->endGameTurn = 6;
        // Turn 2 gets an entry with an empty list, which isn't the same as having no entry: turns
        // 1, 3, 4 and 5 have none.
        data->allocatedCardDatas[2] = {};
        ai = Object::Create("AISimulator")->AddComponent<IngameAISimulator>();
        ai->Initialize(FieldType::SOUTH, data, nullptr, true);
        stage.TakeProblems();
    }

    std::shared_ptr<NormalGameAIDataRecorder::PlayerData> data =
        std::make_shared<NormalGameAIDataRecorder::PlayerData>(FieldType::SOUTH);
    Ref<IngameAISimulator> ai;
};

TEST(ai_opponent, has_one_emoticon_of_each_mood_but_praise_and_a_second_of_one) {
    std::map<int, int> seconds;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        Opponent world(seed);
        int doubled = 0;
        for (const int mood : {Mask::EMOMask_Hello, Mask::EMOMask_Smile, Mask::EMOMask_Angry, Mask::EMOMask_Panic,
                               Mask::EMOMask_Banter}) {
            // Using at() makes a mood with no entry throw, so a missing mood can't pass for an
            // empty one.
            const std::vector<std::string>& ids = world.ai->myEmoIdsByType.at(mood);
            ASSERT_GE(ids.size(), 1u);
            ASSERT_LE(ids.size(), 2u);
            if (ids.size() == 2) {
                ++doubled;
                ++seconds[mood];
            }
            for (const std::string& id : ids) {
                const auto& table = IngameAISimulator::BuiltInEmoticons();
                const auto entry =
                    std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.first == id; });
                // Stops the test if the id isn't in the built-in table, because the next line
                // reads through the iterator.
                ASSERT_NE(entry, table.end());
                EXPECT_EQ(entry->second, mood) << id;
            }
        }
        // One emoticon for each of the five moods and one extra make six, so exactly one mood may
        // hold two.
        EXPECT_EQ(doubled, 1);
        // Praise must have an entry even though it is empty, since at() would throw without one.
        EXPECT_THAT(world.ai->myEmoIdsByType.at(Mask::EMOMask_Praise), IsEmpty());
    }
    // Over twelve seeds the extra emoticon must fall on at least two moods; a fixed choice would
    // leave a single key in the map.
    EXPECT_GE(seconds.size(), 2u) << "the second draw is of a random mood";
}

TEST(ai_opponent, a_recorded_turn_without_a_list_leaves_it_idle_and_later_turns_are_its_own) {
    struct Case {
        int turn;
        bool onAIMode;
        bool idleAtOnce;
    };
    // Turns 1 and 5 have no list, so there is nothing to wait for. Turn 2 has one, if empty, and
    // is still at work. Turn 6 equals endGameTurn and already counts as the computer's own, so the
    // border lies between 5 and 6. With OnAIMode set, even turn 1 is played rather than skipped.
    for (const Case& c : {Case{1, false, true}, Case{5, false, true}, Case{2, false, false}, Case{6, false, false},
                          Case{1, true, false}}) {
        SCOPED_TRACE(c.turn);
        Opponent world;
        world.ai->OnAIMode = c.onAIMode;
        world.ai->OnStandbyPhase({EStateType::Allocateable, c.turn, EStateTransitionType::Begin});
        EXPECT_EQ(world.ai->StandbyToNextPhaseCondition(), c.idleAtOnce);
        world.stage.TakeProblems();
    }
}

TEST(ai_opponent, an_empty_recorded_turn_places_nothing_and_ends_a_second_after_its_start) {
    Opponent world;
    world.ai->OnStandbyPhase({EStateType::Allocateable, 2, EStateTransitionType::Begin});
    // The empty turn isn't finished on the spot, so the stage has to run until the end flag rises.
    // The limit of 3 leaves room beyond the expected second and keeps a turn that never ends from
    // hanging the test.
    EXPECT_TRUE(world.stage.RunUntil([&] { return world.ai->isEndProcess; }, 3));
    // Having nothing to place doesn't make the computer switch to playing for itself.
    EXPECT_FALSE(world.ai->OnAIMode);
    world.stage.TakeProblems();
}

TEST(ai_opponent, a_spell_without_a_caster_is_an_error) {
    Opponent world;
    const Ref<SpellStone> stone =
        world.stage.Build("Stone: {components: {NetObject: {}, SpellStone: {ownerField: SOUTH, position: Left}}}")
            ->FindComponent<SpellStone>();
    stone->spellKey = std::string("S0099");
    // An unknown key gives an empty result and one logged problem rather than a crash, so callers
    // have to check what they get.
    EXPECT_FALSE(world.ai->CreateSpellCaster(stone));
    EXPECT_THAT(world.stage.TakeProblems(), ElementsAre(HasSubstr("Spell(S0099) is not implemented.")));
    stone->spellKey = std::string("S0002");
    stone->level = 2;
    const auto caster = world.ai->CreateSpellCaster(stone);
    ASSERT_TRUE(caster);
    // The level is carried over from the stone, which was set to 2 just before the call.
    EXPECT_EQ(caster->level, 2);
    // Only the range is checked, with both ends allowed, so the test doesn't depend on one
    // particular delay.
    EXPECT_GE(caster->delay, 3);
    EXPECT_LE(caster->delay, 13);
}

}  // namespace
}  // namespace duelgate::test
