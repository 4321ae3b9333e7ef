#include <gmock/gmock.h>

#include "journeys/Journey.h"

namespace duelgate::test {
namespace {

// A few units of each side on the battlefield, hosted by the driven client: they wear their side's ring, walk up,
// fight, and the weakest fall. The shots are there to look at the units.
TEST(journey, skirmish) {
    Journey journey(2);
    journey.driverProgram = "skirmish-driver";
    journey.Set("client.firstScene", "Skirmish");

    Client host = journey.StartClient();
    host.Wait("Ready");
    for (const char* unit : {"C0001", "C0012", "C0016"})
        EXPECT_TRUE(host.Shows(std::string(unit) + "/TeamShadow")) << unit;
    host.Pause(1.5);
    host.Shot("1-meet");
    host.Pause(1.5);
    host.Shot("2-fight");
    // The light swordsman of the north falls first.
    host.WaitGone("C0016");
    host.Shot("3-fallen");
}

}  // namespace
}  // namespace duelgate::test
