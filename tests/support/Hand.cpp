/*
 * Turns gestures into raw input events and runs frames until they are consumed. The public methods
 * reach the stage through Send, so their effects have been handled by the time they return, and a
 * gesture such as Tap is simply a series of such calls.
 */
#include "support/Hand.h"

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Layouts.h"

namespace duelgate::test {
namespace {

constexpr int kDragFrames = 5;
constexpr int kRestFrames = 15;

}  // namespace

Vec2 Hand::PointOf(Ref<Object> object) {
    // An object that was just built or changed may still have its old rectangle until its layouts
    // run.
    Layouts::RunDue();
    return Canvas::ScreenBounds(object).Center();
}

void Hand::Send(InputEvent event) {
    Input::Queue(std::move(event));
    while (Input::HasQueuedEvents()) stage.Frame();
}

void Hand::Press(Vec2 point) {
    Send(MouseButtonChanged{.position = point, .isDown = true});
}

void Hand::MoveTo(Vec2 point, int frames) {
    // Read once, because every step moves the mouse. Over five frames the steps are then 20% each,
    // and the last lands on the point itself.
    const Vec2 start = Input::MousePosition();
    for (int frame = 1; frame <= frames; ++frame) {
        Send(MouseMoved{Lerp(start, point, static_cast<float>(frame) / static_cast<float>(frames))});
    }
}

void Hand::MoveBy(Vec2 distance, int frames) {
    MoveTo(Input::MousePosition() + distance, frames);
}

void Hand::Release() {
    Send(MouseButtonChanged{.position = Input::MousePosition(), .isDown = false});
}

void Hand::Tap(Vec2 point) {
    Press(point);
    Release();
}

void Hand::Drag(Vec2 from, Vec2 to) {
    Press(from);
    MoveTo(to, kDragFrames);
    stage.Frames(kRestFrames);
    Release();
}

void Hand::TurnWheel(Vec2 point, float notches) {
    // Only queued, so that the Send below handles it before the wheel turns and the pointer is
    // already in place.
    Input::Queue(MouseMoved{point});
    Send(WheelTurned{{0, notches}});
}

void Hand::Type(std::string text) {
    Send(TextTyped{std::move(text)});
}

void Hand::Compose(std::string text) {
    Send(TextComposed{std::move(text)});
}

void Hand::Hit(KeyChanged keyWithModifiers) {
    for (const bool isDown : {true, false}) {
        keyWithModifiers.isDown = isDown;
        Send(keyWithModifiers);
    }
}

}  // namespace duelgate::test
