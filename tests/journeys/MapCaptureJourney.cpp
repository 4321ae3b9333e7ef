#include <filesystem>
#include <thread>

#include <gmock/gmock.h>

#include "journeys/Journey.h"
#include "platform/render/Bitmap.h"
#include "platform/storage/Files.h"

namespace duelgate::test {
namespace {

/// The picture that the capture writes, once it is there and whole.
std::optional<Bitmap> WaitForPicture(const std::filesystem::path& file) {
    for (int tries = 0; tries < 100; ++tries) {
        if (const std::optional<std::string> bytes = ReadFile(file)) {
            if (std::optional<Bitmap> picture = Bitmap::Decode(*bytes)) return picture;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return std::nullopt;
}

// The developer's map capture: in its scene the space key saves what the main camera draws, as large as the camera's
// target and not the window, to "InGameBackground.png" in the current folder; a second press writes it again.
TEST(devmodes, map_capture) {
    Journey journey;
    journey.Set("client.firstScene", "MapCapture");
    const std::filesystem::path folder = journey.Folder().Path() / "capture";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "InGameBackground.png";

    Client tester(journey.Start(journey.driverProgram, {"--profile", "player"}, {.workingFolder = folder}),
                  journey.ShotFolder());
    tester.Wait("View/Picture");
    tester.Pause(1);
    tester.Shot("1-map");
    tester.Press("Space");
    const std::optional<Bitmap> first = WaitForPicture(file);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Size(), Vec2i(1080, 1920));
    std::filesystem::copy_file(file, journey.ShotFolder() / "2-captured.png");

    std::filesystem::remove(file);
    tester.Press("Space");
    EXPECT_TRUE(WaitForPicture(file)) << "each press writes the picture again";
    tester.Quit();
}

}  // namespace
}  // namespace duelgate::test
