#pragma once

#include <string>
#include <variant>

#include "platform/math/Vector.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

/// Escape is the back key, and Enter stands for both of them. The letters are those of the editing shortcuts.
NAMED_ENUM(Key, Escape, Tab, Enter, Backspace, Delete, Left, Right, Home, End, A, C, V, X, Space);

/// The primary button is the finger.
NAMED_ENUM(MouseButton, Primary, Secondary);

// What a window or a test reports. Positions are screen pixels from the lower left.

struct MouseMoved {
    Vec2 position{0};
};

struct MouseButtonChanged {
    Vec2 position{0};
    bool isDown = false;
    MouseButton button = MouseButton::Primary;
};

/// Positive is up (away from the player) and right.
struct WheelTurned {
    Vec2 notches{0};
};

/// A held key repeats by going down again.
struct KeyChanged {
    Key key = Key::Escape;
    bool isDown = false;
    bool withShift = false;
    bool withControl = false;
};

/// Finished characters. They replace whatever was being composed.
struct TextTyped {
    std::string text;
};

/// The input method's unfinished characters, such as a Hangul syllable that may yet get its last consonant.
struct TextComposed {
    std::string text;
};

/// The window lost the player: the touch is cancelled, and held keys are forgotten without a release.
struct InputInterrupted {};

using InputEvent =
    std::variant<MouseMoved, MouseButtonChanged, WheelTurned, KeyChanged, TextTyped, TextComposed, InputInterrupted>;

}  // namespace duelgate
