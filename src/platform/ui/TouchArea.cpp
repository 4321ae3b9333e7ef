/*
 * Takes touches in the rectangle's bounds after moving each edge outwards by its inset; an inset
 * of 0 leaves the edge in place.
 */
#include "platform/ui/TouchArea.h"

#include "platform/object/Fields.h"

namespace duelgate {

REGISTER_COMPONENT(TouchArea);

void TouchArea::Describe(Fields& fields) {
    Graphic::Describe(fields);
    fields.Optional("reach", reach);
}

Rect TouchArea::TouchBounds() const {
    const Rect& bounds = GetRect()->Bounds();
    return {bounds.min - reach.Min(), bounds.max + reach.Max()};
}

}  // namespace duelgate
