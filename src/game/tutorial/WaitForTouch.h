#pragma once

#include "platform/input/Input.h"
#include "platform/routine/Routine.h"

namespace duelgate {

/// Waits for the next finger lift: on the desktop, the release of the primary mouse button.
inline Wait WaitForTouch() {
    return Until([] { return Input::WasReleased(MouseButton::Primary); });
}

}  // namespace duelgate
