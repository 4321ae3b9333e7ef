#include <csignal>
#include <optional>

#include <gmock/gmock.h>
#include <sqlite3.h>

#include "journeys/ComputerMatch.h"
#include "journeys/Desktop.h"
#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/render/Bitmap.h"
#include "platform/storage/Files.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"
#include "support/Folders.h"

namespace duelgate::test {
namespace {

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

// The notice of a lost sign-in, as a player reads it in Korean and in English, and the login screen's ways in that
// its main button leaves.
TEST(journey, real_window_lost_sign_in) {
    const Desktop desktop;
    Journey journey(1);
    LocalBackend backend(journey);
    const Process& server = backend.Start();
    journey.ExpectProblem("has been set aside");
    // Once what shows in the middle of the window, where the notice stands, has stopped moving.
    const auto shoot = [&](const std::string& name) {
        const std::optional<Bitmap> picture = desktop.StillWindowPicture({540, 960}, {60, 330}, {480, 840});
        ASSERT_TRUE(picture) << name;
        EXPECT_TRUE(SaveFile(journey.ShotFolder() / name, picture->EncodePng()));
    };
    for (const char* country : {"KR", "US"}) {
        SCOPED_TRACE(country);
        // Neither the preferences nor their last copy can be read.
        const auto profile = journey.Folder() / "profiles" / country;
        for (const char* name : {"preferences", "preferences.last"})
            ASSERT_TRUE(SaveFile(profile / name, "{\"UserID\": {\"ty"));
        Process& game = journey.Start(
            "duelgate", {"--profile", country, "--set", Format("device.country={0}", country)}, {desktop.environment});

        ASSERT_TRUE(game.WaitForError("asked how to get back in")) << game.Errors();
        desktop.Do("windowmove %1 0 0");
        const auto shows = [&](int x, int y) { return WaitFor([&] { return IsGold(desktop.Picture().At(x, y)); }); };
        // Beside its label, which a notice a few pixels larger or smaller would put under a point nearer its middle.
        ASSERT_TRUE(shows(300, 590)) << "the notice's main button, which signs in";
        shoot(Format("{0}-lost-sign-in.png", country));

        // Its main button leaves the player to the screen's ways in, and no guest is made meanwhile.
        desktop.Click(300, 590);
        EXPECT_TRUE(game.WaitForError("signs in by hand"));
        ASSERT_TRUE(shows(120, 811)) << "the screen's guest button";
        shoot(Format("{0}-lost-sign-in-buttons.png", country));
        EXPECT_EQ(CountLines(server, "signed up"), 0);
        game.Signal(SIGTERM);
        EXPECT_TRUE(game.Wait());
    }
}

// The game started a second time on a profile that a game has open: its window says so, and its button ends it.
TEST(journey, real_window_profile_in_use) {
    const Desktop desktop;
    Journey journey(1);
    LocalBackend backend(journey);
    const Process& server = backend.Start();
    journey.ExpectProblem("is open in another game");
    Client first = journey.StartClient("player");
    first.Wait("MessagePopUp/~File Size");
    Process& game = journey.Start("duelgate", {"--profile", "player"}, {desktop.environment});
    journey.ExpectExitCode(game, 1);

    ASSERT_TRUE(game.WaitForError("The profile player is open in another game")) << game.Errors();
    desktop.Do("windowmove %1 0 0");
    ASSERT_TRUE(WaitFor([&] { return IsGold(desktop.Picture().At(215, 590)); })) << "the notice's button";
    EXPECT_TRUE(SaveFile(journey.ShotFolder() / "profile-in-use.png", desktop.Picture().EncodePng()));
    desktop.Click(215, 590);
    EXPECT_EQ(game.Wait(), 1);

    first.Tap("MessagePopUp/Yes");
    first.WaitScene("InGameIntro_Tutorial");
    EXPECT_EQ(CountLines(server, "signed up"), 1);
}

class StoreHolder {
public:
    explicit StoreHolder(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &connection);
        EXPECT_EQ(sqlite3_exec(connection, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(connection);
    }
    ~StoreHolder() {
        sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(connection);
    }
    StoreHolder(const StoreHolder&) = delete;
    StoreHolder& operator=(const StoreHolder&) = delete;

private:
    sqlite3* connection = nullptr;
};

// A log-in that the backend cannot write, as while another program holds its store: the notice stays until the player
// answers it, and its restart gets the player in once the store can be written again.
TEST(journey, real_window_sign_in_while_the_store_is_held) {
    const Desktop desktop;
    Journey journey(2);
    LocalBackend backend(journey);
    const Process& server = backend.Start();
    Client first = journey.StartClient("player");
    first.Tap("MessagePopUp/Yes");
    first.WaitScene("InGameIntro_Tutorial");
    const std::string id = SignedInId(first.GetProcess());
    ASSERT_NE(id, "");
    first.Quit();

    std::optional<StoreHolder> holder(std::in_place, journey.Folder() / "backend.sqlite");
    journey.ExpectProblem("is held by another program");
    Client player(journey.Start(journey.driverProgram, {"--profile", "player"}, {desktop.environment}),
                  journey.ShotFolder());
    ASSERT_TRUE(player.GetProcess().WaitForError("LogInToGUIDResult : ERR_DB"));
    player.Wait("MessagePopUp/~Could not sign in");
    // Longer than a toast lasts, and the start-up has nothing more to wait for.
    player.Pause(4);
    EXPECT_TRUE(player.Shows("MessagePopUp/~Could not sign in"));
    desktop.Do("windowmove %1 0 0");
    player.Pause(0.5);
    EXPECT_TRUE(SaveFile(journey.ShotFolder() / "1-not-signed-in.png", desktop.WindowPicture({540, 960}).EncodePng()));

    holder.reset();
    player.Tap("MessagePopUp/Yes");
    player.WaitScene("InGameIntro_Tutorial");
    EXPECT_EQ(SignedInId(player.GetProcess()), id);
    EXPECT_EQ(CountLines(server, "signed up"), 1);
    EXPECT_TRUE(SaveFile(journey.ShotFolder() / "2-signed-in.png", desktop.WindowPicture({540, 960}).EncodePng()));
    player.Quit();
}

/// The notice of a sign-in that the backend refused: it stays up, with Restart and End, over the login screen, and
/// the connection-failure pop-up, which can only end the game, does not show.
void ExpectSignInRefusal(Client& player, const Desktop& desktop, const std::string& shot) {
    player.Wait("MessagePopUp/~Could not sign in");
    player.Wait("MessagePopUp/Yes/~Restart");
    player.Wait("MessagePopUp/No/~End");
    // Longer than a toast lasts.
    player.Pause(4);
    EXPECT_TRUE(player.Shows("MessagePopUp/~Could not sign in"));
    EXPECT_TRUE(player.Refusal({"wait", "ServerCheckPopUp/~Cannot reach"}, 0.1));
    desktop.Do("windowmove %1 0 0");
    player.Pause(0.5);
    EXPECT_TRUE(SaveFile(player.ShotFolder() / shot, desktop.WindowPicture({540, 960}).EncodePng()));
}

// Sign-ups that the backend cannot write, as while another program holds its store: a first start's guest, and a
// social account from the login screen's button. Each is told to restart, and the restart signs up once the store can
// be written again.
TEST(journey, real_window_sign_up_while_the_store_is_held) {
    const Desktop desktop;
    Journey journey(2);
    LocalBackend backend(journey);
    const Process& server = backend.Start();
    std::optional<StoreHolder> holder(std::in_place, journey.Folder() / "backend.sqlite");
    journey.ExpectProblem("is held by another program");

    Client guest(journey.Start(journey.driverProgram, {"--profile", "guest"}, {desktop.environment}),
                 journey.ShotFolder());
    ASSERT_TRUE(guest.GetProcess().WaitForError("SignInToGuestResult : ERR_DB"));
    ExpectSignInRefusal(guest, desktop, "1-guest-refused.png");
    holder.reset();
    guest.Tap("MessagePopUp/Yes");
    // The bundles come once an account has signed in.
    guest.Wait("MessagePopUp/~File Size");
    guest.Tap("MessagePopUp/Yes");
    guest.WaitScene("InGameIntro_Tutorial");
    EXPECT_EQ(CountLines(server, "signed up"), 1);
    guest.Quit();

    // The screen's own buttons, which the developer's log-in leaves to the player: the guest's question closes with
    // the refusal, and a restart while the store is still held is refused again, as the social sign-up is.
    holder.emplace(journey.Folder() / "backend.sqlite");
    Client other(journey.Start(journey.driverProgram, {"--profile", "other", "--set", "client.developerLogin=true"},
                               {desktop.environment}),
                 journey.ShotFolder());
    other.Tap("MessagePopUp/Yes");
    other.Tap("Login/SafeArea/Buttons/Guest");
    other.Tap("GuestLoginCheckPopUp/Buttons/Yes");
    ASSERT_TRUE(other.GetProcess().WaitForError("SignInToGuestResult : ERR_DB"));
    other.WaitGone("GuestLoginCheckPopUp");
    ExpectSignInRefusal(other, desktop, "2-guest-question-refused.png");
    other.Tap("MessagePopUp/Yes");
    other.Tap("Login/SafeArea/Buttons/Facebook");
    other.Tap("SocialDialog/Robin Park");
    ASSERT_TRUE(other.GetProcess().WaitForError("SignInToSocialIDResult : ERR_DB"));
    ExpectSignInRefusal(other, desktop, "3-social-refused.png");
    holder.reset();
    other.Tap("MessagePopUp/Yes");
    // The game is still signed in to the identity, so the social service asks nothing this time.
    other.Tap("Login/SafeArea/Buttons/Facebook");
    EXPECT_TRUE(WaitFor([&] { return CountLines(server, "social account") == 1; }));
    EXPECT_EQ(CountLines(server, "signed up"), 1);
    other.Quit();
}

/// Where the driver's tree puts the first object that the selector names, in the window's pixels from its top left.
Vec2i PixelOf(Client& player, std::string_view selector) {
    const std::string tree = player.Do({"tree", selector});
    const size_t at = tree.find(" @");
    if (at == std::string::npos) throw std::runtime_error(Format("{0} does not show", selector));
    const std::vector<std::string> numbers =
        Text::Split(tree.substr(at + 2, tree.find_first_of(" \n", at + 2) - at - 2), ',');
    const Vec2 place = Vec2(std::stof(numbers.at(0)), std::stof(numbers.at(1))) * 0.5f;
    return {static_cast<int>(place.x), 960 - static_cast<int>(place.y)};
}

/// Gold, amber or a padlock's yellow.
bool IsWarm(Pixel pixel) {
    return pixel.r > 200 && pixel.r - pixel.b > 90;
}

/// The share of the bead's disc that is painted in a warm colour.
double GoldShare(const Bitmap& picture, Vec2i middle) {
    constexpr int kRadius = 8;
    int gold = 0;
    int all = 0;
    for (int y = -kRadius; y <= kRadius; ++y) {
        for (int x = -kRadius; x <= kRadius; ++x) {
            if (x * x + y * y > kRadius * kRadius) continue;
            ++all;
            if (IsWarm(picture.At(middle.x + x, middle.y + y))) ++gold;
        }
    }
    return static_cast<double>(gold) / all;
}

// A veteran's computer match in a real window of the game's size: a placed unit is locked, and its bead over the field
// is a gold coin; a tap on the bead, where the window shows it, unlocks it, and the bead turns into a pale ring without
// gold, told apart at a glance; a second tap there locks it again. The Units counter follows each lock.
TEST(journey, real_window_lock_bead) {
    const Desktop desktop;
    Journey journey(2);
    LocalBackend backend(journey);
    backend.Start();
    ASSERT_EQ(journey.Start("duelgate-devserver", {"veteran", "veteran"}).Wait(), 0);
    Client player(journey.Start(journey.driverProgram, {"--profile", "veteran"}, {desktop.environment}),
                  journey.ShotFolder());
    EnterLobby(player, true);
    EXPECT_THAT(desktop.Do("getwindowgeometry"), testing::HasSubstr("540x960"));
    desktop.Do("windowmove %1 0 0");
    const auto shoot = [&](const char* name) {
        const Bitmap picture = desktop.WindowPicture({540, 960});
        EXPECT_TRUE(SaveFile(journey.ShotFolder() / name, picture.EncodePng()));
        return picture;
    };

    player.Tap("Home/UserInfo/Battle");
    player.Do({"wait", "scene", "InGameIntro", "within", "120"});
    // The standby is open once its Complete can be touched; a card dragged before that stays in the hand.
    player.Do({"wait", "tappable", "BottomUI/Band/Complete", "within", "120"});
    // The locked units, before the limit after the slash.
    const auto lockedUnits = [&] { return std::stoi(Text::Trim(player.Text("BottomUI/Band/Resources/Units/Value"))); };
    ASSERT_EQ(lockedUnits(), 0);
    // A unit of the hand on a tile of its own, until one with a lock stands; a hand without one is rerolled.
    ASSERT_TRUE(PlaceUnit(
        player, Water(player), [](int card) { return Format("@{0},0,-14", 4 * (card - 3)); },
        "IngameUI_UnitLockBtn/Group"));
    player.Pause(0.5);
    const Vec2i bead = PixelOf(player, "IngameUI_UnitLockBtn/Group");
    const double locked = GoldShare(shoot("1-locked.png"), bead);
    const int lockedBefore = lockedUnits();
    EXPECT_GE(lockedBefore, 1);

    // The mouse of the desktop on the bead's pixels, as a player's finger: not the driver's tap on the button.
    const auto tapBead = [&](int lockedAfter) {
        desktop.Click(bead.x, bead.y);
        EXPECT_TRUE(WaitFor([&] { return lockedUnits() == lockedAfter; }))
            << "a tap on the bead at " << bead.x << ", " << bead.y << " left the lock as it was";
        player.Wait("IngameUI_UnitLockBtn/Group");
        player.Pause(0.5);
    };
    tapBead(lockedBefore - 1);
    const double unlocked = GoldShare(shoot("2-unlocked.png"), bead);
    tapBead(lockedBefore);
    const double lockedAgain = GoldShare(shoot("3-locked-again.png"), bead);
    EXPECT_GT(locked, 0.3);
    EXPECT_LT(unlocked, 0.05);
    EXPECT_GT(lockedAgain, 0.3);
    player.Quit();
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
