// A battle has no time limit, so one stuck unit hangs a match. Each layout here is tried with many seeds. Most also
// demand that nobody enters a standing agent: squeezing through would otherwise hide a failure to find the way round.

#include <gtest/gtest.h>

#include "platform/math/Random.h"
#include "platform/navigation/WalkableArea.h"
#include "support/NavArena.h"

namespace duelgate::test {
namespace {

/// Less than it takes to get through a line.
constexpr float kVisibleOverlap = 0.25f;

/// Walkers that leave the field when they come near their goal, as units do at a nexus.
class March {
public:
    // Both are kept by reference and must outlive the march. Start points and agents draw from the
    // same generator, so adding walkers in another order changes the layout of a seed.
    March(NavArena& arena, Random& random) : arena(arena), random(random) {}

    void Add(Vec3 from, Vec3 goal) {
        const auto agent = arena.Add(from, random.Float(0.5f, 0.9f), random.Float(2, 4));
        // 55 and 65 stand twice in the list and are drawn twice as often as 25 or 30.
        agent->SetPriority(random.Pick<int>({25, 30, 55, 55, 65, 65}));
        walkers.push_back({agent, goal});
    }

    // Answers whether every walker left in time. The figures for depth and overlap are gathered on
    // the way, so they mean something only after this has run.
    [[nodiscard]] bool Finish(float limitSeconds) {
        // Serves as the predicate of erase_if, which calls it once for each walker: it measures,
        // steers, and answers true for a walker that is to be dropped. It captures by reference,
        // so the counts survive if the algorithm copies it.
        const auto steer = [&](const Entry& walker) {
            deepest = std::max(deepest, arena.DepthInStopped(walker.agent));
            ++steps;
            // Walkers that have left are still in arena.agents, only disabled, and must not count
            // as somebody to overlap with. However many others a walker touches, the step counts
            // once.
            overlappingSteps += std::ranges::any_of(arena.agents, [&](Ref<NavAgent> other) {
                return other != walker.agent && other->IsEnabled() && Overlap(walker.agent, other) > kVisibleOverlap;
            });
            // A way from a point to itself has no length, so this asks whether the spot itself can
            // be walked on.
            EXPECT_FALSE(WalkableArea::IsWayBlocked(walker.agent->Position(), walker.agent->Position()));
            walker.agent->SetDestination(walker.goal);
            // Within a distance of 1 from the goal the agent is switched off, which takes it out
            // of the others' way and lets the next line drop it.
            walker.agent->SetEnabled(Distance(walker.agent->Position(), walker.goal) > 1);
            return !walker.agent->IsEnabled();
        };
        return arena.StepUntil(
            [&] {
                std::erase_if(walkers, steer);
                return walkers.empty();
            },
            limitSeconds);
    }

    /// The share of their time that walkers spent visibly inside somebody.
    double OverlappingShare() const { return static_cast<double>(overlappingSteps) / steps; }

    /// The deepest that a walker has been in a stopped agent.
    float deepest = 0;

private:
    struct Entry {
        Ref<NavAgent> agent;
        Vec3 goal;
    };

    NavArena& arena;
    Random& random;
    std::vector<Entry> walkers;
    // Counts walkers and not steps of the arena: 60 walkers add 60 in the first step, and fewer as
    // they leave.
    int steps = 0;
    int overlappingSteps = 0;
};

// Each run gets a fresh generator, so a failing seed, named in the trace, can be repeated without
// the ones before it.
void ForSeeds(int count, const std::function<void(Random&)>& run) {
    for (int seed = 0; seed < count; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Random random(seed);
        run(random);
    }
}

// The second coordinate of the corners is the depth z; the point lies at height 0.
Vec3 PointIn(Random& random, Vec2 least, Vec2 greatest) {
    return {random.Float(least.x, greatest.x), 0, random.Float(least.y, greatest.y)};
}

std::vector<Vec3> Positions(const std::vector<Ref<NavAgent>>& agents) {
    std::vector<Vec3> positions;
    for (const Ref<NavAgent> agent : agents) positions.push_back(agent->Position());
    return positions;
}

/// Answers where everybody left the field.
std::vector<Vec3> CrossTheField(Random& random, std::string_view holes, float limitSeconds,
                                double maxOverlappingShare) {
    NavArena arena(holes);
    March march(arena, random);
    for (int i = 0; i < 30; ++i) {
        // Thirty rounds with two sides make 60 walkers. Side 1 starts between z = 8 and 26 and
        // heads for -30; side -1 is its mirror image, so the crowds meet head-on.
        for (const float side : {1, -1}) march.Add(PointIn(random, {-11, 8}, {11, 26}) * side, {0, 0, -30 * side});
    }
    EXPECT_TRUE(march.Finish(limitSeconds));
    EXPECT_LT(march.OverlappingShare(), maxOverlappingShare);
    return Positions(arena.agents);
}

TEST(navigation, twoCrowdsCrossTheField) {
    ForSeeds(10, [](Random& random) { CrossTheField(random, "[]", 50, 0.06); });
}

TEST(navigation, twoCrowdsShareABridge) {
    // The two holes leave a passage only from x = 4 to 7, which both crowds have to use. That is
    // why more time and more overlap are allowed than on the open field.
    ForSeeds(5, [](Random& random) { CrossTheField(random, "[[-13, -2, 4, 2], [7, -2, 13, 2]]", 70, 0.3); });
}

TEST(navigation, theSameInputsGiveTheSameResult) {
    Random first(7), second(7);
    // Each run has its own arena and generator, so the order in which the two arguments are
    // evaluated does not matter. The positions are compared exactly, without a tolerance.
    EXPECT_EQ(CrossTheField(first, "[[-3, -2, 3, 2]]", 60, 0.1), CrossTheField(second, "[[-3, -2, 3, 2]]", 60, 0.1));
}

TEST(navigation, walkersGetRoundAStandingLine) {
    ForSeeds(30, [](Random& random) {
        NavArena arena;
        const float side = random.Pick<float>({1, -1});
        // The line starts at one edge, x = 13 or -13, and ends 2.5 to 7 short of the other, so
        // there is one way round it. The factor side decides where.
        arena.AddLine({-13 * side, 0, random.Float(-4, 4)}, {random.Float(6, 10.5f) * side, 0, random.Float(-4, 4)});
        // A copy taken before the walkers are added, so it holds the line alone.
        const auto line = arena.agents;
        const auto places = Positions(line);

        March march(arena, random);
        for (int i = random.Int(1, 6); i > 0; --i) {
            march.Add(PointIn(random, {-12, -14}, {12, -6}), PointIn(random, {-12, 6}, {12, 14}));
        }
        EXPECT_TRUE(march.Finish(35));
        EXPECT_LT(march.deepest, kVisibleOverlap);
        // Getting past by pushing the standing agents aside does not count either.
        EXPECT_EQ(Positions(line), places);
    });
}

TEST(navigation, walkersBackOutOfAPocket) {
    ForSeeds(30, [](Random& random) {
        NavArena arena;
        // Three lines form a pocket that is open towards negative z, with the walkers inside and
        // the goal at z = 6 behind its closed end. They must first walk away from the goal, so
        // steering by distance alone would keep them in.
        const float width = random.Float(3, 8);
        const float depth = random.Float(6, 14);
        arena.AddLine({-width, 0, -depth}, {-width, 0, 0});
        arena.AddLine({-width, 0, 0}, {width, 0, 0});
        arena.AddLine({width, 0, 0}, {width, 0, -depth});

        March march(arena, random);
        for (int i = random.Int(1, 5); i > 0; --i) march.Add(PointIn(random, {-1.3f, -5}, {1.3f, -1.7f}), {0, 0, 6});
        EXPECT_TRUE(march.Finish(30));
        EXPECT_LT(march.deepest, kVisibleOverlap);
    });
}

TEST(navigation, walkersFindTheirWayAmongHolesAndStandingAgents) {
    ForSeeds(30, [](Random& random) {
        // The last two holes overlap at their corner and form one bent obstacle, while the first
        // leaves a way past at x above 6.
        NavArena arena("[[-13, -8, 6, -7], [-5, 4, 13, 6], [-6, -3, -4.7, 6]]");
        for (int i = 0; i < 40; ++i) {
            // The spots are random, so standing agents may overlap each other or close a passage.
            // The test therefore demands only arrival and sets no limit on the depth.
            arena.Add(PointIn(random, {-13, -12}, {13, 12}), random.Float(0.5f, 1.4f))->SetStopped(true);
        }
        March march(arena, random);
        for (int i = 0; i < 3; ++i)
            march.Add(PointIn(random, {-13, -16}, {13, 0}), PointIn(random, {-13, 8}, {13, 16}));
        EXPECT_TRUE(march.Finish(80));
    });
}

TEST(navigation, aWalledInWalkerSqueezesThrough) {
    ForSeeds(10, [](Random& random) {
        NavArena arena;
        // Both lines run from edge to edge, so there is no way round, and going through standing
        // agents is the right answer. The gap between them, 1.4 to 5, decides whether a walker has
        // room to stop in between.
        for (const float z : {0.0f, random.Float(1.4f, 5)}) arena.AddLine({-13, 0, z}, {13, 0, z});
        const auto walls = arena.agents;
        const auto places = Positions(walls);

        March march(arena, random);
        for (int i = random.Int(1, 4); i > 0; --i) march.Add(PointIn(random, {-12, -6}, {12, -2}), {0, 0, 9});
        EXPECT_TRUE(march.Finish(30));
        // The walkers squeeze through, but the walls must not give way.
        EXPECT_EQ(Positions(walls), places);
    });
}

TEST(navigation, anAgentTellsWhileItIsWalledIn) {
    NavArena arena;
    arena.AddLine({-13, 0, 0}, {13, 0, 0});
    const auto gate = arena.agents.front();
    const auto walker = arena.Add({0, 0, -25});
    walker->SetDestination({0, 0, 9});
    // The answer is read after a step, once the walker has had a chance to look for its way.
    arena.Step();
    EXPECT_TRUE(walker->IsWalledIn());

    // Opens the line after the walker has found itself walled in. The answer has to change within
    // 2.5 seconds without a new destination.
    gate->SetEnabled(false);
    EXPECT_TRUE(arena.StepUntil([&] { return !walker->IsWalledIn(); }, 2.5f));
}

/// Attackers come from one side and stop when the target is in range. Answers the deepest overlap among them.
float CloseIn(Random& random, int attackerCount, float limitSeconds) {
    constexpr float kRange = 2.5f;
    NavArena arena;
    std::vector<Ref<NavAgent>> attackers;
    // The vector holds only the moving units; the target is added to the arena afterwards and is
    // not steered.
    for (int i = 0; i < attackerCount; ++i) attackers.push_back(arena.Add(PointIn(random, {-5, -14}, {5, -7})));
    arena.Add({0, 0, 0}, 1)->SetStopped(true);

    const auto steer = [&] {
        for (const Ref<NavAgent> attacker : attackers) {
            attacker->SetDestination({0, 0, 0});
            // Decided anew in every step, so a unit that is pushed out of range walks again. The
            // run ends only when all of them are in range in the same step.
            attacker->SetStopped(Length(attacker->Position()) < kRange);
        }
        return std::ranges::all_of(attackers, [](Ref<NavAgent> attacker) { return attacker->IsStopped(); });
    };
    EXPECT_TRUE(arena.StepUntil(steer, limitSeconds));

    float deepest = 0;
    // Measured once everybody has stopped, so overlaps on the way in do not count.
    for (const Ref<NavAgent> attacker : attackers) deepest = std::max(deepest, arena.DepthInStopped(attacker));
    return deepest;
}

TEST(navigation, meleeUnitsSpreadRoundTheirTarget) {
    int crampedRings = 0;
    // Adds one for each seed whose ring is too tight. Up to 2 of the 30 may be, so a single
    // unlucky layout does not fail the test.
    ForSeeds(30, [&](Random& random) { crampedRings += CloseIn(random, 6, 12) > kVisibleOverlap; });
    EXPECT_LE(crampedRings, 2);
}

TEST(navigation, meleeUnitsReachASurroundedTarget) {
    // With 16 units round one target only their arrival matters, and the returned depth is
    // ignored.
    ForSeeds(5, [](Random& random) { CloseIn(random, 16, 20); });
}

TEST(navigation, agentsOnOneSpotWalkApart) {
    ForSeeds(30, [](Random& random) {
        NavArena arena;
        // Agents on exactly the same point have no direction between them to part along. Two of
        // the spots lie at x = 13 or -13, where there is less room to give way.
        const Vec3 spot = random.Pick<Vec3>({{0, 0, 0}, {13, 0, 32}, {-13, 0, 3}});
        const auto stander = arena.Add(spot);
        March march(arena, random);
        // All share one goal, 60 percent of the way to (0, 0, 12): from the origin that is z =
        // 7.2.
        for (int i = random.Int(2, 9); i > 0; --i) march.Add(spot, Lerp(spot, {0, 0, 12}, 0.6f));
        EXPECT_TRUE(march.Finish(14));
        // The stander was given no goal, so the others have to leave it where it is.
        EXPECT_EQ(stander->Position(), spot);
    });
}

}  // namespace
}  // namespace duelgate::test
