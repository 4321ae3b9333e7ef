#pragma once

#include <functional>

#include "platform/object/Component.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

/// Turns the touch and the wheel into calls of the handlers of Pointer.h, before any other callback of a frame.
class PointerRouter {
public:
    /// How far a press must move to become a drag.
    static constexpr float kDragThresholdPixels = 8;

    /// Whether the pointer was over a touchable graphic as this frame began, so that a tap that closes a window does
    /// not also reach the world behind it.
    static bool IsOverInterface();

    /// The object of the topmost touchable graphic at a screen point.
    static Ref<Object> ObjectAt(Vec2 screenPoint);

    /// The object that a tap at a screen point would act on: the nearest at or above `ObjectAt` with a down, up or
    /// click handler. Empty if the tap would do nothing.
    static Ref<Object> PressTargetAt(Vec2 screenPoint);

    /// Calls every enabled handler of one kind on an object. What one throws is logged.
    template <class Handler>
    static void Send(Ref<Object> target, void (Handler::*method)(const PointerEvent&), const PointerEvent& event) {
        ForEachEnabled(target, [&](Component& component) {
            if (auto* handler = dynamic_cast<Handler*>(&component)) (handler->*method)(event);
        });
    }

private:
    static void ForEachEnabled(Ref<Object> target, const std::function<void(Component&)>& visit);
};

}  // namespace duelgate
