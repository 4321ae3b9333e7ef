#pragma once

#include <string>

#include "platform/input/InputEvent.h"
#include "support/Stage.h"

namespace duelgate::test {

/// Uses the mouse and the keyboard as a player does: through raw events, so that what is covered or off the screen
/// cannot be pressed. Each call runs the frames that it needs. Points are screen pixels from the lower left.
class Hand {
public:
    explicit Hand(Stage& stage) : stage(stage) {}

    /// The middle of an object's rectangle, once the layouts that are due have run.
    static Vec2 PointOf(Ref<Object> object);

    void Press(Vec2 point);
    void Press(Ref<Object> object) { Press(PointOf(object)); }

    /// In even steps, one to a frame.
    void MoveTo(Vec2 point, int frames = 1);
    void MoveBy(Vec2 distance, int frames = 1);
    void Release();

    void Tap(Vec2 point);
    void Tap(Ref<Object> object) { Tap(PointOf(object)); }

    /// Comes to rest before it lets go, so nothing is flung.
    void Drag(Vec2 from, Vec2 to);

    /// Positive is up.
    void TurnWheel(Vec2 point, float notches);

    void Type(std::string text);
    void Compose(std::string text);
    void Hit(Key key) { Hit({.key = key}); }
    void Hit(KeyChanged keyWithModifiers);

private:
    void Send(InputEvent event);

    Stage& stage;
};

}  // namespace duelgate::test
