/*
 * Registers the mask as a component and names its one optional field.
 */
#include "platform/ui/RectMask.h"

#include "platform/object/Fields.h"

namespace duelgate {

REGISTER_COMPONENT(RectMask);

void RectMask::Describe(Fields& fields) {
    fields.Optional("padding", padding);
}

}  // namespace duelgate
