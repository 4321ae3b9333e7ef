/*
 * Tests the list helpers where they are easiest to get wrong: at the bounds, with arguments that
 * refer into the list being changed, and with member pointers applied through shared pointers.
 */
#include <memory>

#include <gmock/gmock.h>

#include "platform/collections/Lists.h"

namespace duelgate {
namespace {

using testing::ElementsAre;

TEST(Lists, ABadIndexThrowsOrFallsBack) {
    std::vector list{1, 2};
    for (const int index : {-1, 2}) {
        EXPECT_THROW(Lists::At(list, index), std::out_of_range);
        EXPECT_THROW(Lists::RemoveAt(list, index), std::out_of_range);
        EXPECT_EQ(Lists::ValueOr(list, index, 9), 9);
    }
    EXPECT_THROW(Lists::Insert(list, 3, 0), std::out_of_range);
    // An index equal to the size is valid for Insert and appends; one more throws.
    Lists::Insert(list, 2, 3);
    EXPECT_THAT(list, ElementsAre(1, 2, 3));
}

TEST(Lists, AnArgumentMayLieInTheListItself) {
    std::vector<std::string> list{"a", "b"};
    Lists::Append(list, list);
    // The list is a, b, a, b here. The first "a" goes, not the one referred to, and the elements
    // shift under the reference while Remove works.
    EXPECT_TRUE(Lists::Remove(list, list[2]));
    EXPECT_FALSE(Lists::AddUnique(list, list[0]));
    EXPECT_THAT(list, ElementsAre("b", "a", "b"));
}

TEST(Lists, MemberPointersServeAsTestsAndKeys) {
    struct Card {
        int id, cost;
        bool isOwned;
    };
    const auto card = [](Card values) { return std::make_shared<Card>(values); };
    std::vector cards{card({1, 3, false}), card({2, 5, true}), card({3, 3, true})};

    Lists::SortByDescending(cards, &Card::cost);
    // Cards 1 and 3 cost the same and keep their order.
    EXPECT_THAT(Lists::Map(cards, &Card::id), ElementsAre(2, 1, 3));
    EXPECT_THAT(Lists::Filter(cards, &Card::isOwned), ElementsAre(cards[0], cards[2]));
    EXPECT_EQ(Lists::FindOr(cards, &Card::isOwned), cards[0]);
    EXPECT_EQ(Lists::FindOr(cards, [](const auto& c) { return c->cost > 9; }), nullptr);
}

}  // namespace
}  // namespace duelgate
