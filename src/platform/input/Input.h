#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/math/Rect.h"

namespace duelgate {

NAMED_ENUM(TouchStage, Began, Moved, Stationary, Ended, Cancelled);

struct Touch {
    TouchStage phase = TouchStage::Began;
    Vec2 position{0};

    /// The movement since the last frame.
    Vec2 delta{0};
};

/// What the player does in this frame. `PointerRouter::IsOverInterface` tells whether a touch is meant for the world.
///
/// No press or release is lost, however fast they come: an event that would hide an earlier one waits for the next
/// frame, with all that follow it. So a touch begins, moves and ends in different frames.
class Input {
public:
    /// The order of the hook in `FramePhase::Input` that takes the queued events. A window queues before it.
    static constexpr int kHookOrder = 100;

    /// The mouse while its primary button is down, and in the frame of the release.
    static std::optional<Touch> FirstTouch();

    /// In screen pixels from the lower left.
    static Vec2 MousePosition();
    static Vec2 WheelNotches();

    static bool IsDown(MouseButton button);
    static bool WasPressed(MouseButton button);
    static bool WasReleased(MouseButton button);

    static bool IsDown(Key key);
    static bool WasPressed(Key key);
    static bool WasReleased(Key key);

    /// This frame's events in order, with typed text and key repeats.
    static const std::vector<InputEvent>& Events();

    static std::string Clipboard();
    static void SetClipboard(const std::string& text);

    /// Where on the screen text is being edited, for the input method's own window; nothing while no text is wanted.
    static std::optional<Rect> TextArea();
    static void SetTextArea(std::optional<Rect> area);

    /// Goes up when the text being composed was taken as it stood or thrown away: the input method must start afresh.
    static int CompositionResets();
    static void ResetComposition();

    // For the window and for tests.

    static void Queue(InputEvent event);
    static bool HasQueuedEvents();

    /// Uses the system's clipboard in place of the program's own; empty functions undo that.
    static void ConnectClipboard(std::function<std::string()> read, std::function<void(const std::string&)> write);
};

}  // namespace duelgate
