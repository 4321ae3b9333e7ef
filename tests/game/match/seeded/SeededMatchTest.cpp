#include <string>

#include <gtest/gtest.h>

#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Nexus.h"
#include "game/core/GlobalGameData.h"
#include "game/match/GameTurnBase.h"
#include "game/match/PlayerInfo.h"
#include "support/SeededMatch.h"

namespace duelgate::test {
namespace {

/// Far more than a match lasts: 15 turns before sudden death takes a nexus hit point from each side in every battle.
constexpr double kLimitSeconds = 3600;

/// The turn from which sudden death runs, in the fixture's rules.
constexpr int kSuddenDeathTurn = 15;

EGameResult OpponentOf(EGameResult result) {
    switch (result) {
        case EGameResult::WIN: return EGameResult::LOSE;
        case EGameResult::LOSE: return EGameResult::WIN;
        default: return result;
    }
}

/// Plays the match of each seed to its end: the end phase hands both sides results that agree, for a fallen nexus,
/// for sudden death or for a surrender. Any error that the match logs fails the test.
void PlaySeeds(uint64_t first, uint64_t count) {
    for (uint64_t seed = first; seed < first + count; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SeededMatch match(seed);
        const SeededMatch::Outcome outcome = match.Play(kLimitSeconds);
        ASSERT_TRUE(outcome.ended) << "still in turn " << outcome.turn << " after " << outcome.seconds << " s";
        EXPECT_NE(outcome.north, EGameResult::NONE);
        EXPECT_EQ(outcome.south, OpponentOf(outcome.north));
        const bool nexusFell = outcome.northHp <= 0 || outcome.southHp <= 0;
        EXPECT_TRUE(nexusFell || outcome.surrendered || outcome.turn >= kSuddenDeathTurn)
            << "turn " << outcome.turn << ", nexus hit points " << outcome.northHp << " and " << outcome.southHp;
        if (outcome.north == EGameResult::DRAW) EXPECT_EQ(outcome.northHp, outcome.southHp);
        if (!outcome.surrendered && outcome.north == EGameResult::WIN) EXPECT_GT(outcome.northHp, outcome.southHp);
        if (!outcome.surrendered && outcome.south == EGameResult::WIN) EXPECT_GT(outcome.southHp, outcome.northHp);
    }
}

// The match scene's map once listed no sides, so a match began with no cost, income or unit limit and nexuses of no
// hit points.
TEST(match, seeded_match_sides_start_with_the_rules_cost_income_limit_and_nexus) {
    SeededMatch match(1);
    ASSERT_TRUE(match.stage.RunUntil([] { return GameTurnBase::CurrentState() == EStateType::Allocateable; }, 60));
    const GameSetting& rules = match.root->IngameSetting();
    const int nexusHp = GlobalGameData::Ingame::GetPortalHpByRankScore(rules, 0);
    EXPECT_GT(nexusHp, 0);
    for (const FieldType side : {FieldType::NORTH, FieldType::SOUTH}) {
        SCOPED_TRACE(NameOf(side));
        const Ref<PlayerInfo> info = PlayerInfo::GetPlayerInfo(side);
        EXPECT_EQ(info->income.Get(), rules.IncreaseCost * 10);
        EXPECT_EQ(info->MaxAllocateUnitCount.Get(), rules.MaxAllocateUnitCount);
        EXPECT_EQ(info->HaveCost(), rules.StartCost * 10);
        EXPECT_EQ(match.root->ingameMapGroup->GetPortal(side)->NowHp(), nexusHp);
    }
}

TEST(match, seeded) {
    PlaySeeds(1, 3);
}

// A thousand matches, in parts that can run side by side.
#define SEEDED_MATCHES(part)            \
    TEST(match, seeded_Soak_##part) {   \
        PlaySeeds(1 + part * 100, 100); \
    }
SEEDED_MATCHES(0)
SEEDED_MATCHES(1)
SEEDED_MATCHES(2)
SEEDED_MATCHES(3)
SEEDED_MATCHES(4)
SEEDED_MATCHES(5)
SEEDED_MATCHES(6)
SEEDED_MATCHES(7)
SEEDED_MATCHES(8)
SEEDED_MATCHES(9)
#undef SEEDED_MATCHES

}  // namespace
}  // namespace duelgate::test
