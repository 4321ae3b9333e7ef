/*
 * Gives the size limits their field names and hands them to the layouts one axis at a time.
 */
#include "platform/ui/LayoutSize.h"

#include "platform/object/Fields.h"

namespace duelgate {

REGISTER_COMPONENT(LayoutSize);

void LayoutSize::Describe(Fields& fields) {
    fields.Optional("width", width.exact);
    fields.Optional("minWidth", width.min);
    fields.Optional("maxWidth", width.max);
    fields.Optional("height", height.exact);
    fields.Optional("minHeight", height.min);
    fields.Optional("maxHeight", height.max);
    fields.Optional("grow", grow);
    fields.Optional("ignored", isIgnored);
}

// Without an enabled `LayoutSize` the limits are empty, and `Apply` then returns the measured
// size, raised to 0 if negative.
LayoutSize::Limits LayoutSize::Of(const Object& object, int axis) {
    const auto size = FindEnabled<LayoutSize>(object);
    if (!size) return {};
    return axis == 0 ? size->width : size->height;
}

}  // namespace duelgate
