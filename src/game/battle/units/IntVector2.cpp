/*
 * Binds the two members of `IntPosition` to the names `x` and `y`, for content and JSON.
 */
#include "game/battle/units/IntVector2.h"

#include "platform/object/Fields.h"
#include "platform/text/Json.h"

namespace duelgate {

void IntPosition::Describe(Fields& fields) {
    fields.Optional("x", x);
    fields.Optional("y", y);
}

void IntPosition::Map(JsonFields& fields) {
    fields("x", x);
    fields("y", y);
}

}  // namespace duelgate
