#pragma once

#include "platform/routine/Event.h"
#include "platform/ui/Control.h"

namespace duelgate {

/// A value between two bounds, shown from left to right or from bottom to top. The fill stretches over that share of
/// its parent, and the handle travels the length of its own. For a mere gauge, set `interactable` false and a white
/// `disabledTint`.
///
/// Fields: those of `Control`, `min`, `max`, `value`, `wholeNumbers`, `vertical`, `fill`, `handle`, `onChanged`.
class Slider : public Control, public DragHandler {
public:
    void Describe(Fields& fields) override;

    float Min() const { return min; }
    float Max() const { return max; }

    /// Brings the value inside the new bounds.
    void SetRange(float newMin, float newMax);

    float Value() const { return value; }
    void SetValue(float newValue);

    /// From 0 to 1.
    float Share() const;

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

    /// Whoever changed it.
    Event<void(float)> onChanged;

protected:
    void OnWake() override;

private:
    int Axis() const { return vertical ? 1 : 0; }
    float Allowed(float wanted) const;
    void MoveTo(Vec2 screenPoint);
    void ShowValue();

    float min = 0;
    float max = 1;
    float value = 0;
    bool wholeNumbers = false;
    bool vertical = false;
    Ref<UiRect> fill;
    Ref<UiRect> handle;

    /// From the handle's centre to where it was taken hold of, in screen pixels.
    Vec2 grip{0};
};

}  // namespace duelgate
