/*
 * Checks the two host probes on names and addresses whose outcome is known beforehand. A probe has
 * no start call: it is built, polled through IsDone, and read once it is done. Each test therefore
 * builds its probes first and waits for them together, so the waits overlap.
 */
#include <gmock/gmock.h>

#include "platform/http/HostLookup.h"
#include "platform/http/PingProbe.h"
#include "support/Wait.h"

namespace duelgate::test {
namespace {

TEST(HostLookup, GivesAddressesOrAnError) {
    const HostLookup known("localhost");
    // No name server is asked for a name with an empty label.
    const HostLookup unknown("no..such");
    ASSERT_TRUE(WaitFor([&] { return known.IsDone() && unknown.IsDone(); }));

    // An empty list has to end the test here, since front() on it would be undefined.
    ASSERT_FALSE(known.Addresses().empty());
    EXPECT_EQ(known.Addresses().front(), "127.0.0.1");
    EXPECT_EQ(known.Error(), "");
    EXPECT_TRUE(unknown.Addresses().empty());
    EXPECT_THAT(unknown.Error(), testing::HasSubstr("no..such"));
}

TEST(PingProbe, LoopbackAnswersAndABadAddressDoesNot) {
    const PingProbe loopback("127.0.0.1", std::chrono::seconds(60));
    const PingProbe broadcast("255.255.255.255");
    const PingProbe nonsense("not an address");
    ASSERT_TRUE(WaitFor([&] { return loopback.IsDone() && broadcast.IsDone() && nonsense.IsDone(); }));

    EXPECT_GE(loopback.TimeMs(), 0);
    EXPECT_EQ(broadcast.TimeMs(), PingProbe::kNoAnswer);
    EXPECT_EQ(nonsense.TimeMs(), PingProbe::kNoAnswer);
}

}  // namespace
}  // namespace duelgate::test
