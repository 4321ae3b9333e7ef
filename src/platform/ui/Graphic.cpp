/*
 * Loads the settings that graphics share and decides whether one stops the pointer when
 * `touchTarget` is unset. The answer then depends on whether its object has a component that
 * handles pointer, drag or scroll events.
 */
#include "platform/ui/Graphic.h"

#include "platform/object/Fields.h"
#include "platform/render/Material.h"
#include "platform/ui/Pointer.h"

namespace duelgate {
namespace {

template <class... Handlers>
bool HasAnyOf(const Object& object) {
    // One match is enough: the fold stops at the first handler type that is found.
    return (object.FindComponent<Handlers>() || ...);
}

}  // namespace

void Graphic::Describe(Fields& fields) {
    fields.Optional("color", color);
    fields.Optional("material", material);
    fields.Optional("touchTarget", touchTarget);
}

bool Graphic::IsTouchTargetByDefault() const {
    return HasAnyOf<PointerDownHandler, PointerUpHandler, PointerClickHandler, PointerEnterHandler, PointerExitHandler,
                    DragHandler, ScrollHandler>(*GetObject());
}

}  // namespace duelgate
