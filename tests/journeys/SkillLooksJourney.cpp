#include <gmock/gmock.h>

#include "journeys/Journey.h"

namespace duelgate::test {
namespace {

// Still units under each status effect, crowd control and shield, and each family of skill effects: the shots are
// there to tell them apart.
TEST(journey, skills) {
    Journey journey(1);
    journey.driverProgram = "skill-looks-driver";
    journey.Set("client.firstScene", "SkillLooks");

    Client host = journey.StartClient();
    // The scenes come round again, so that one that was missed, or ended before its shot, is taken the next time.
    for (const char* scene : {"Statuses", "Controls", "Family-bonds", "Family-menagerie", "Family-reactions",
                              "Family-skilltypes", "Family-tricksters", "Family-units"}) {
        for (int round = 0; round < 3; ++round) {
            host.Do({"wait", scene, "within", "60"});
            host.Pause(0.8);
            host.Shot(scene);
            if (host.Shows(scene)) break;
        }
    }
}

}  // namespace
}  // namespace duelgate::test
