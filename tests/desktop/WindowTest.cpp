/*
 * Checks how a window passes the system's events on to the program and the program's wishes back
 * to SDL. The tests push events into SDL's queue and step the stage, and the window takes them in
 * during the frame. The last test stands apart from the fixture, because it is about windows that
 * cannot be opened.
 */
#include <SDL2/SDL.h>

#include "desktop/Offscreen.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/loop/FrameLoop.h"
#include "platform/storage/Files.h"
#include "support/TempFolder.h"

namespace duelgate::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

using OpenWindow = Offscreen;

void Push(SDL_Event event) {
    // SDL returns 1 for an event it queued, 0 for one that a filter dropped and a negative number
    // on error.
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

TEST_F(OpenWindow, FeedsInput) {
    Push({.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_LEFT, .x = 10, .y = 20}});
    Push({.key = {.type = SDL_KEYDOWN, .keysym = {.sym = SDLK_KP_ENTER}}});
    Push({.key = {.type = SDL_KEYDOWN, .keysym = {.sym = SDLK_v}}});
    stage.Frame();
    ASSERT_TRUE(Input::FirstTouch());
    // A touch lies at the centre of its pixel and counts y from the bottom: 10 becomes 10.5, and
    // 20 from the top becomes 960 - 20.5 = 939.5.
    EXPECT_EQ(Input::FirstTouch()->position, Vec2(10.5f, 939.5f));
    stage.Frames(2);
    // No release was pushed, so both keys still count as held. The keypad's Enter arrives as the
    // ordinary one.
    EXPECT_TRUE(Input::IsDown(Key::Enter));
    EXPECT_TRUE(Input::IsDown(Key::V));

    Input::SetClipboard("복사");
    EXPECT_TRUE(SDL_HasClipboardText());
    EXPECT_EQ(Input::Clipboard(), "복사");
}

TEST_F(OpenWindow, RunsTheInputMethodOnlyWhileTextIsWanted) {
    EXPECT_FALSE(SDL_IsTextInputActive());
    Input::SetTextArea(Rect{Vec2(0), Vec2(50)});
    // The wish for text reaches SDL with the next frame, not in the setter; the same holds for its
    // withdrawal below.
    stage.Frame();
    EXPECT_TRUE(SDL_IsTextInputActive());

    Push({.edit = {.type = SDL_TEXTEDITING, .text = "하"}});
    stage.Frame();
    EXPECT_THAT(Input::Events(), ElementsAre(testing::VariantWith<TextComposed>(testing::FieldsAre("하"))));

    Input::SetTextArea(std::nullopt);
    stage.Frame();
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(OpenWindow, PausesWhileMinimisedAndQuitsWhenClosed) {
    struct Listener : Component {
        void OnPause(bool isPaused) override { pauses.push_back(isPaused); }
        std::vector<bool> pauses;
    };
    const auto listener = Object::Create("Listener")->AddComponent<Listener>();
    Push({.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_MINIMIZED}});
    Push({.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_RESTORED}});
    Push({.type = SDL_QUIT});
    stage.Frame();
    // Both changes fall into one frame, and yet the component hears of each, in order.
    EXPECT_THAT(listener->pauses, ElementsAre(true, false));
    EXPECT_TRUE(FrameLoop::IsQuitting());
}

TEST_F(OpenWindow, SavesAScreenshotAtItsPresentSize) {
    stage.Build("Eye: {components: {Camera: {background: '#102030'}}}");
    // No frame is stepped after this, so the new size must hold at once and the screenshot must
    // still show the camera's background.
    window.Resize({600, 1000});
    EXPECT_EQ(Screen::Size(), Vec2(600, 1000));

    const TempFolder folder;
    ASSERT_TRUE(window.SaveScreenshot(folder.Path() / "shot.png"));
    const Bitmap shot = Bitmap::Decode(ReadFile(folder.Path() / "shot.png").value()).value();
    EXPECT_EQ(shot.Size(), Vec2i(600, 1000));
    // The upper right corner, the furthest from the origin, which only a picture filled to its
    // full new size can colour.
    EXPECT_EQ(ColorAt(shot, {599, 999}), 0x102030);
}

TEST(OpeningAWindow, FailsInOneLineWithoutOpenGlOrADisplay) {
    Stage stage;
    const auto failsWith = [](const char* lack) {
        return testing::ThrowsMessage<WindowError>(AllOf(HasSubstr(lack), Not(HasSubstr("\n"))));
    };
    // The dummy driver offers a display without OpenGL, whereas no driver is called none. The
    // fixture sets this variable again for its own windows, so the value left here does not reach
    // them.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_THAT([] { Window(); }, failsWith("it needs OpenGL ES 3"));
    setenv("SDL_VIDEODRIVER", "none", 1);
    EXPECT_THAT([] { Window(); }, failsWith("there is no display"));
}

}  // namespace
}  // namespace duelgate::test
