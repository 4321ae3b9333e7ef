/*
 * Keeps one value within its bounds and shows it through the anchors of the fill and the handle.
 * Presses and drags go through `MoveTo`, which reads the pointer's place along the track, and end
 * in `SetValue` like calls from code. There the value is limited, shown, and announced if it
 * changed.
 */
#include "platform/ui/Slider.h"

#include <cmath>
#include <utility>

#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"
#include "platform/ui/Canvas.h"

namespace duelgate {
namespace {

// Leaves the anchors of the other axis as they are.
void SetAnchorsOn(UiRect& rect, int axis, float from, float to) {
    Vec2 min = rect.AnchorMin();
    Vec2 max = rect.AnchorMax();
    min[axis] = from;
    max[axis] = to;
    rect.SetAnchors(min, max);
}

}  // namespace

REGISTER_COMPONENT(Slider);

void Slider::Describe(Fields& fields) {
    Control::Describe(fields);
    fields.Optional("min", min);
    fields.Optional("max", max);
    fields.Optional("value", value);
    fields.Optional("wholeNumbers", wholeNumbers);
    fields.Optional("vertical", vertical);
    fields.Optional("fill", fill);
    fields.Optional("handle", handle);
    fields.Optional("onChanged", onChanged);
}

void Slider::OnWake() {
    // Brings a loaded value into bounds without raising `onChanged`.
    value = Allowed(value);
    ShowValue();
}

void Slider::SetRange(float newMin, float newMax) {
    min = newMin;
    max = newMax;
    SetValue(value);
}

void Slider::SetValue(float newValue) {
    const float last = std::exchange(value, Allowed(newValue));
    ShowValue();
    // Raised last, when the value is already stored and shown.
    if (value != last) onChanged.Raise(value);
}

float Slider::Share() const {
    return InverseLerp(min, max, value);
}

float Slider::Allowed(float wanted) const {
    if (std::isnan(wanted)) return min;
    // Rounds before it clamps, so rounding cannot carry the value past a bound.
    return Clamp(wholeNumbers ? std::round(wanted) : wanted, min, max);
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Control::OnPointerDown(event);
    const bool isOnHandle = handle && Canvas::Contains(handle->GetObject(), event.position);
    // Taken by the handle, the value stays put and the grip is kept through the drag; pressed
    // elsewhere, the handle jumps to the pointer.
    grip = isOnHandle ? event.position - Canvas::LocalToScreen(handle->GetObject(), Vec2(0)) : Vec2(0);
    if (!isOnHandle) MoveTo(event.position);
}

void Slider::OnDrag(const PointerEvent& event) {
    MoveTo(event.position - grip);
}

void Slider::MoveTo(Vec2 screenPoint) {
    if (!IsInteractable()) return;
    // Anchors are shares of the parent, so the parent is the track to measure along.
    const Ref<UiRect> part = handle ? handle : fill;
    const Ref<Object> track = part ? part->GetObject()->Parent() : GetObject();
    const Rect bounds = track->GetRect()->Bounds();
    const float place = Canvas::ScreenToLocal(track, screenPoint)[Axis()];
    // On a track from -100 to 100 with values from 0 to 10, a pointer at -50 is a quarter of the
    // way and gives 2.5.
    SetValue(Lerp(min, max, InverseLerp(bounds.min[Axis()], bounds.max[Axis()], place)));
}

void Slider::ShowValue() {
    if (fill) SetAnchorsOn(*fill, Axis(), 0, Share());
    // Both anchors at one point move the handle without stretching it.
    if (handle) SetAnchorsOn(*handle, Axis(), Share(), Share());
}

}  // namespace duelgate
