/*
 * Queues raw mouse and key events all at once and then steps the stage, checking what each frame
 * shows. The input is expected to spread a burst over several frames, so that no phase or stroke
 * is lost.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

using Lines = std::vector<std::string>;

Lines TouchesOfNextFrames(Stage& stage, int frames) {
    Lines touches;
    for (int frame = 0; frame < frames; ++frame) {
        stage.Frame();
        const auto touch = Input::FirstTouch();
        touches.push_back(touch ? Format("{0} {1} {2}", NameOf(touch->phase), touch->position.x, touch->delta.x) : "-");
    }
    return touches;
}

TEST(Input, ShowsEveryPhaseOfGesturesThatArriveAtOnce) {
    Stage stage;
    // The moves to 20 and 40 merge into one step of 30 from the press at 10. The release waits for
    // a frame of its own, and so does the next press. Moves with the button up, to 5 and 60, show
    // no touch.
    for (const InputEvent& event : std::vector<InputEvent>{
             MouseMoved{{5, 0}}, MouseButtonChanged{{10, 0}, true}, MouseMoved{{20, 0}}, MouseMoved{{40, 0}},
             MouseButtonChanged{{40, 0}, false}, MouseMoved{{60, 0}}, MouseButtonChanged{{70, 0}, true}}) {
        Input::Queue(event);
    }
    EXPECT_EQ(TouchesOfNextFrames(stage, 5),
              (Lines{"Began 10 0", "Moved 40 30", "Ended 40 0", "Began 70 0", "Stationary 70 0"}));

    Input::Queue(InputInterrupted{});
    // The interruption has already ended the touch, so this release must not add an "Ended".
    Input::Queue(MouseButtonChanged{{70, 0}, false});
    EXPECT_EQ(TouchesOfNextFrames(stage, 2), (Lines{"Cancelled 70 0", "-"}));
}

TEST(Input, CountsEachStrokeOfAKeyOnceAndNoRepeat) {
    Stage stage;
    // The second true is a repeat of a key that is held, which leaves two strokes.
    for (const bool isDown : {true, true, false, true, false}) Input::Queue(KeyChanged{Key::Escape, isDown});
    int presses = 0;
    int releases = 0;
    for (int frame = 0; frame < 5; ++frame) {
        stage.Frame();
        presses += Input::WasPressed(Key::Escape);
        releases += Input::WasReleased(Key::Escape);
    }
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(releases, 2);
    EXPECT_FALSE(Input::IsDown(Key::Escape));
}

}  // namespace
}  // namespace duelgate::test
