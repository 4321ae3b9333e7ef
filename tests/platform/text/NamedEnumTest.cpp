/*
 * Checks that enums declared through the macros can turn values into names and names into values.
 */
#include <gtest/gtest.h>

#include "platform/text/NamedEnum.h"

namespace duelgate {
namespace {

// Counting goes on from -1, so South is 0 and None is 1. DieLocked is 256 + 1024 = 1280, and Alias
// shares 0 with South.
NAMED_ENUM(Side, North = -1, South, None,  // A comment, with a comma.
           Die = 256, Locked = 1024, DieLocked = Die | Locked, Alias = South);

struct Owner {
    NAMED_MEMBER_ENUM(Mode, Off, On);
};

TEST(NamedEnums, KnowTheirNamesAndValues) {
    EXPECT_EQ(NameOf(Side::None), "None");
    EXPECT_EQ(NameOf(Side::Die | Side::Locked), "DieLocked");
    // Of two names for one value, the one declared first is given; both can be looked up.
    EXPECT_EQ(NameOf(Side::Alias), "South");
    EXPECT_EQ(NameOf(static_cast<Side>(7)), "7");
    EXPECT_EQ(EnumFromName<Side>("Alias"), Side::South);
    EXPECT_EQ(EnumFromName<Side>("north"), std::nullopt);
    EXPECT_EQ(NameOf(Owner::Mode::On), "On");
}

}  // namespace
}  // namespace duelgate
