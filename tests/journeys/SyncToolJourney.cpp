#include <gmock/gmock.h>

#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"

namespace duelgate::test {
namespace {

// The data-table sync tool in its own scene against the local backend: it signs in as a developer's tool, without a
// match server's secret, and once it holds its token the data buttons show in place of the connect button.
TEST(devmodes, sync_tool_signs_in_to_the_local_backend) {
    Journey journey;
    LocalBackend backend(journey);
    backend.Start();
    journey.Set("client.firstScene", "DataTableSync");

    Client tool = journey.StartClient();
    tool.Wait("Connect/Button");
    tool.Shot("1-connect");
    tool.Tap("Connect/Button");
    tool.Wait("Requests/Load");
    EXPECT_FALSE(tool.Shows("Connect/Button within 0"));
    tool.Shot("2-connected");
}

}  // namespace
}  // namespace duelgate::test
