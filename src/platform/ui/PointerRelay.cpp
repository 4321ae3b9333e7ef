/*
 * Names each of the relay's events as an optional field, so that a description need only mention
 * the ones it uses.
 */
#include "platform/ui/PointerRelay.h"

#include "platform/object/Fields.h"

namespace duelgate {

REGISTER_COMPONENT(PointerRelay);

void PointerRelay::Describe(Fields& fields) {
    fields.Optional("onDown", onDown);
    fields.Optional("onUp", onUp);
    fields.Optional("onClick", onClick);
    fields.Optional("onEnter", onEnter);
    fields.Optional("onExit", onExit);
    fields.Optional("onBeginDrag", onBeginDrag);
    fields.Optional("onDrag", onDrag);
    fields.Optional("onEndDrag", onEndDrag);
}

}  // namespace duelgate
