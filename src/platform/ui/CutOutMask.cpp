/*
 * Registers the mask and reads its window: `hole` must be given, `shape` may be left out.
 */
#include "platform/ui/CutOutMask.h"

#include "platform/object/Fields.h"
#include "platform/render/Sprite.h"

namespace duelgate {

REGISTER_COMPONENT(CutOutMask);

void CutOutMask::Describe(Fields& fields) {
    fields.Required("hole", hole);
    fields.Optional("shape", shape);
}

}  // namespace duelgate
