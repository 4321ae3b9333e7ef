#include <gmock/gmock.h>

#include "journeys/Journey.h"

namespace duelgate::test {
namespace {

// The match display over a small battle, taken through its phases by the driven host: the READY banner, a sudden-death
// BATTLE banner, hits, heals and cost, the no-card notice with its damage flying to the south's own number, the monster
// round with its damage share, and the opponent's surrender flag. The shots are there to look at the display.
TEST(journey, matchDisplay) {
    Journey journey(2);
    journey.driverProgram = "display-driver";
    journey.Set("client.firstScene", "MatchDisplay");

    Client host = journey.StartClient();
    host.Wait("Standby");
    host.Wait("TurnBanner/Plate/Title");
    host.Pause(0.4);
    host.Shot("1-ready");
    host.Wait("Battle");
    host.Pause(0.5);
    host.Shot("2-battle");
    host.Wait("Numbers");
    host.Pause(0.25);
    host.Shot("3-numbers");
    host.Wait("Nocard");
    host.Pause(1.8);
    host.Shot("4-nocard");
    host.Wait("Monster");
    host.Pause(3.2);
    host.Shot("5-monster");
    host.Wait("Share");
    host.Pause(1);
    host.Shot("6-share");
    host.Wait("Surrender");
    host.Pause(1);
    host.Shot("7-surrender");
    host.Quit();
}

}  // namespace
}  // namespace duelgate::test
