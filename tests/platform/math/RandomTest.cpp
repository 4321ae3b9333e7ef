/*
 * Checks the generator's fixed sequence, the ends of its ranges and the evenness of its shuffle.
 * Each test gives its own seed, so the outcome is the same on every run.
 */
#include <climits>
#include <map>
#include <set>

#include <gmock/gmock.h>

#include "platform/math/Random.h"

namespace duelgate {
namespace {

TEST(Random, ASeedFixesTheSequence) {
    Random random;
    random.Seed(0);
    // Exact draws: a change to the generator or to the way Int maps it to a range shows here.
    for (const int expected : {535, 700, 679, 444, 747}) EXPECT_EQ(random.Int(0, 1000), expected);
}

TEST(Random, RangesLeaveOutTheirEnd) {
    const struct {
        int from, to;
        // A range in falling order leaves out its second number too, so 3 to 1 gives 3 and 2. An
        // empty range gives its start.
        std::set<int> values;
    } cases[] = {{-1, 2, {-1, 0, 1}}, {5, 5, {5}}, {3, 1, {3, 2}}, {INT_MAX - 1, INT_MAX, {INT_MAX - 1}}};

    Random random(1);
    for (const auto& c : cases) {
        std::set<int> seen;
        for (int draw = 0; draw < 200; ++draw) seen.insert(random.Int(c.from, c.to));
        EXPECT_EQ(seen, c.values);
    }
    for (int draw = 0; draw < 200; ++draw) {
        // This range spans more values than an int can count.
        EXPECT_LT(random.Int(INT_MIN, INT_MAX), INT_MAX);
        EXPECT_NEAR(random.Float(3, 1), 2, 1);
        EXPECT_LE(Length(random.InUnitSphere()), 1);
    }
    EXPECT_THROW(random.Pick(std::vector<int>()), std::out_of_range);
}

TEST(Random, ShuffleFavoursNoOrder) {
    Random random(2);
    std::map<std::vector<int>, int> counts;
    for (int round = 0; round < 12'000; ++round) {
        std::vector items{1, 2, 3};
        random.Shuffle(items);
        ++counts[items];
    }
    EXPECT_EQ(counts.size(), 6u);
    // Each order is due 12,000 / 6 = 2000 times, with a standard deviation of about 41. Swapping
    // every item with any position would favour some orders, giving about 1778 or 2222, well
    // outside the margin.
    for (const auto& [order, count] : counts) EXPECT_NEAR(count, 2000, 150);
}

}  // namespace
}  // namespace duelgate
