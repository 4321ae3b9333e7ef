#pragma once

#include <optional>

#include "platform/object/UiRect.h"
#include "platform/routine/Event.h"
#include "platform/text/NamedEnum.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class ScrollBar;

/// What happens at the ends of the content: it stretches and springs back, stops dead, or goes on.
NAMED_ENUM(ScrollEnds, Elastic, Clamped, Free);

/// Moves its content inside the content's parent, the viewport. Give the viewport a mask, and a graphic or touch area
/// so that it can be dragged between the items. Content that is smaller than the viewport rests where its pivot says.
///
/// Handlers below it may pass their events on by calling `OnBeginDrag`, `OnDrag` and `OnEndDrag`. A drag that nobody
/// ends is over when the finger lifts. It runs on real time.
class ScrollView : public UiComponent, public DragHandler, public ScrollHandler {
public:
    void Describe(Fields& fields) override;

    Ref<UiRect> Content() const { return content; }
    void SetContent(Ref<UiRect> newContent) { content = newContent; }
    Ref<UiRect> Viewport() const;

    /// x is 0 at the left end and 1 at the right; y is 1 at the top and 0 at the bottom. It passes these while the
    /// content is stretched. Content that fits counts as being at the top left.
    Vec2 NormalizedPosition() const;

    /// These first run the layouts that are due, so rows that were just added count, and stop the motion on their axes.
    void SetNormalizedPosition(Vec2 position);
    void SetHorizontalPosition(float position) { SetPositionOn(0, position); }
    void SetVerticalPosition(float position) { SetPositionOn(1, position); }

    /// Of the content, in canvas units a second.
    Vec2 Velocity() const { return velocity; }
    void SetVelocity(Vec2 newVelocity) { velocity = newVelocity; }
    void Stop() { velocity = Vec2(0); }

    bool IsDragging() const { return isDragging; }

    void OnDragPossible(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnScroll(const PointerEvent& event) override;

    /// With the normalised position, at most once a frame, after the content has moved or changed its size.
    Event<void(Vec2)> onScrolled;

    bool horizontal = false;
    bool vertical = true;
    ScrollEnds ends = ScrollEnds::Elastic;

    /// Roughly how long stretched content takes to spring back.
    float springSeconds = 0.1f;

    bool hasInertia = true;

    /// The share of its speed that released content still has after a second.
    float speedKeptPerSecond = 0.135f;

    /// 1 is the usual distance for a notch; 0 ignores the wheel.
    float wheelSensitivity = 1;

    /// Whether a drag across its axis goes to the nearest scroll view above that moves that way, and to the other drag
    /// handlers of that one's object.
    bool passesCrossDrags = true;

protected:
    void OnWake() override;
    void OnDisable() override;
    void OnLateFrame() override;

private:
    bool MovesOn(int axis) const { return axis == 0 ? horizontal : vertical; }
    Ref<ScrollView> OuterViewOn(int axis) const;
    void PassOn(void (DragHandler::*method)(const PointerEvent&), const PointerEvent& event);

    /// The anchored positions that the content can rest at.
    Rect Travel() const;
    void SetPositionOn(int axis, float position);
    void Coast(float seconds);
    void Report();

    Ref<UiRect> content;
    Ref<ScrollBar> scrollBar;

    Vec2 velocity{0};
    bool isDragging = false;
    Vec2 lastPointer{0};
    Vec2 draggedThisFrame{0};
    Ref<ScrollView> dragTaker;

    Vec2 reportedPosition{0};
    std::optional<Rect> reportedTravel;
};

}  // namespace duelgate
