#include <csignal>

#include <gmock/gmock.h>

#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/render/Bitmap.h"
#include "platform/storage/Files.h"
#include "platform/text/Text.h"
#include "support/Folders.h"

namespace duelgate::test {
namespace {

constexpr Vec2i kDesktopSize{1280, 1024};

/// An X server without a screen, whose picture can be read and whose mouse and keys can be worked.
class Desktop {
public:
    Desktop()
        : server("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-fbdir", folder.Path(), "-screen", "0",
                          Format("{0}x{1}x24", kDesktopSize.x, kDesktopSize.y)}),
          environment{
              {"DISPLAY", ":" + server.ReadLine().value()}, {"SDL_VIDEODRIVER", "x11"}, {"ALSOFT_DRIVERS", "null"}} {}

    ~Desktop() {
        server.Signal(SIGTERM);  // So that it removes its lock file.
        server.Wait();
    }

    /// Runs xdotool commands on the game's window, and answers what they print.
    std::string Do(std::string_view commands) const {
        Process tool("xdotool", Text::Split(Format("search --sync --onlyvisible --name Duelgate {0}", commands), ' '),
                     {environment});
        EXPECT_EQ(tool.Wait(), 0) << commands << ": " << tool.Errors();
        return tool.Output();
    }

    void Click(int x, int y) const { Do(Format("mousemove --window %1 {0} {1} click 1", x, y)); }

    /// The server keeps its picture as an XWD file, which ends with the pixels as blue, green, red and a spare byte.
    Bitmap Picture() const {
        const std::string file = ReadFile(folder / "Xvfb_screen0").value();
        Bitmap picture(kDesktopSize);
        auto byte = file.end() - 4 * std::ssize(picture.Pixels());
        for (Pixel& pixel : picture.Pixels()) {
            pixel = {static_cast<uint8_t>(byte[2]), static_cast<uint8_t>(byte[1]), static_cast<uint8_t>(byte[0]), 255};
            byte += 4;
        }
        return picture;
    }

    const TempFolder folder;
    Process server;
    const std::map<std::string, std::string> environment;
};

bool IsGold(Pixel pixel) {
    return pixel.r > 220 && pixel.b < 120;
}

bool IsBlue(Pixel pixel) {
    return pixel.b > 200 && pixel.r < 110;
}

TEST(journey, real_window) {
    const Desktop desktop;
    Journey journey(1);
    journey.Set("client.firstScene", "Widgets");
    journey.Start("duelgate", {}, {desktop.environment});
    const auto shows = [&](auto test, int x, int y) {
        return WaitFor([&] { return test(desktop.Picture().At(x, y)); });
    };
    const auto isDimmed = [](Pixel pixel) { return !IsGold(pixel); };
    const auto shoot = [&](const char* name) {
        EXPECT_TRUE(SaveFile(journey.ShotFolder() / name, desktop.Picture().EncodePng()));
    };

    EXPECT_THAT(desktop.Do("getwindowgeometry"), testing::HasSubstr("540x960"));
    desktop.Do("windowmove %1 0 0 windowfocus %1");
    ASSERT_TRUE(shows(IsGold, 160, 900)) << "the battle button";
    desktop.Click(160, 900);
    ASSERT_TRUE(shows(IsGold, 300, 590)) << "the dialog's button";
    ASSERT_TRUE(shows(isDimmed, 160, 900));
    shoot("1-dialog.png");
    desktop.Click(300, 590);
    ASSERT_TRUE(shows(IsGold, 160, 900));

    // Three quarters as large: the second tab, its first field, and through the next field to the dialog.
    desktop.Do("windowsize %1 405 720");
    ASSERT_TRUE(shows(IsGold, 120, 675));
    desktop.Click(360, 158);
    ASSERT_TRUE(shows(IsBlue, 360, 158)) << "the tab";
    desktop.Click(200, 268);
    desktop.Do("getwindowname key --delay 100 --window 0 M i r a Tab x y Return");
    EXPECT_TRUE(shows(IsGold, 225, 442)) << "the dialog's button";
    shoot("2-resized.png");
}

TEST(journey, real_window_lost_sign_in) {
    const Desktop desktop;
    Journey journey(1);
    LocalBackend backend(journey);
    const Process& server = backend.Start();
    // Neither the preferences nor their last copy can be read.
    const auto profile = journey.Folder() / "profiles/player";
    for (const char* name : {"preferences", "preferences.last"})
        ASSERT_TRUE(SaveFile(profile / name, "{\"UserID\": {\"ty"));
    journey.ExpectProblem("has been set aside");
    Process& game = journey.Start("duelgate", {"--profile", "player"}, {desktop.environment});

    ASSERT_TRUE(game.WaitForError("asked how to get back in")) << game.Errors();
    desktop.Do("windowmove %1 0 0");
    const auto shows = [&](int x, int y) { return WaitFor([&] { return IsGold(desktop.Picture().At(x, y)); }); };
    ASSERT_TRUE(shows(369, 579)) << "the notice's new guest button";
    EXPECT_TRUE(SaveFile(journey.ShotFolder() / "lost-sign-in.png", desktop.Picture().EncodePng()));

    // Its other button leaves the player to the screen's ways in, and no guest is made meanwhile.
    desktop.Click(170, 579);
    ASSERT_TRUE(shows(270, 811)) << "the screen's guest button";
    EXPECT_TRUE(SaveFile(journey.ShotFolder() / "lost-sign-in-buttons.png", desktop.Picture().EncodePng()));
    EXPECT_TRUE(game.WaitForError("signs in by hand"));
    EXPECT_EQ(CountLines(server, "signed up"), 0);
}

TEST(journey, no_opengl) {
    // This driver has windows, but nothing to draw in them with.
    Process game(ProgramPath("duelgate"), {}, {{{"SDL_VIDEODRIVER", "dummy"}}});
    EXPECT_EQ(game.Wait(), 1);
    EXPECT_THAT(Text::SplitNonEmpty(game.Errors(), '\n'),
                testing::ElementsAre(testing::HasSubstr("it needs OpenGL ES 3")));
}

}  // namespace
}  // namespace duelgate::test
