#pragma once

#include "platform/math/Rect.h"
#include "platform/routine/Event.h"

namespace duelgate {

/// The window as the game sees it: pixels, from the lower left corner, with y up.
class Screen {
public:
    /// The size of a program that has no window.
    static constexpr Vec2i kDefaultSize{540, 960};

    static Vec2 Size() { return {Width(), Height()}; }
    static int Width();
    static int Height();

    /// The part that no notch or system bar covers. In a window that is all of it.
    static Rect SafeArea() { return {Vec2(0), Size()}; }

    /// Raised after the size has changed.
    static Event<>& Resized();

    /// For the window to call. A side is at least one pixel.
    static void SetSize(Vec2i pixels);
};

}  // namespace duelgate
