// How interface objects hear the pointer: a component also derives from the handlers that it wants.
//
// The pointer is a finger: it exists from a press to its release, and does not hover. The press chooses, for each kind
// of handler, the nearest object at or above the touched graphic that has an enabled one; all such handlers on that
// object are called, and it stays the target wherever the pointer goes. A gesture runs
//
//     enter, down, [begin-drag, drag ...], up, click, [end-drag], exit
//
// When a drag begins on another object than the one waiting for the release, as when a list is dragged by one of its
// buttons, that one gets its up at once and no click. A handler may deactivate or destroy anything.
#pragma once

#include "platform/math/Vector.h"
#include "platform/object/Ref.h"

namespace duelgate {

class Object;

/// Positions are screen pixels from the lower left.
struct PointerEvent {
    Vec2 position{0};
    Vec2 pressPosition{0};

    /// The movement since the last frame.
    Vec2 delta{0};

    /// For `OnScroll`. Positive is up and right.
    Vec2 wheelNotches{0};

    /// The objects of the topmost graphics under the pointer, now and at the press.
    Ref<Object> over;
    Ref<Object> pressed;

    bool isDragging = false;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

/// A release over the object that was pressed.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;

    /// Whether it is a button that nothing listens to.
    virtual bool IsUnbound() const { return false; }
};

/// The pointer is inside an object while it is over it or anything below it, so a panel hears of entering and leaving
/// even if its children do too.
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEvent& event) = 0;
};

class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEvent& event) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;

    /// At the press, which may or may not become a drag.
    virtual void OnDragPossible(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}

    /// In every frame in which the pointer moves, from the one in which the drag begins.
    virtual void OnDrag(const PointerEvent& event) = 0;
    virtual void OnEndDrag(const PointerEvent&) {}
};

/// The mouse wheel.
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(const PointerEvent& event) = 0;
};

}  // namespace duelgate
