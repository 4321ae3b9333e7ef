#include <gmock/gmock.h>

#include "journeys/Journey.h"

namespace duelgate::test {
namespace {

// Still units under each status effect, crowd control and shield, and each family of skill effects: the shots are
// there to tell them apart.
TEST(journey, skill_looks) {
    Journey journey(1);
    journey.driverProgram = "skill-looks-driver";
    journey.Set("client.firstScene", "SkillLooks");

    Client host = journey.StartClient();
    for (const char* scene : {"Statuses", "Controls", "Family-bonds", "Family-menagerie", "Family-reactions",
                              "Family-skilltypes", "Family-tricksters", "Family-units"}) {
        host.Wait(scene);
        host.Pause(1);
        host.Shot(scene);
    }
    host.Wait("Done");
}

}  // namespace
}  // namespace duelgate::test
