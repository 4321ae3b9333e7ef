/*
 * Registers Open and Close as named actions; both are virtual, so overrides run.
 */
#include "game/ui/framework/UIBase.h"

#include "platform/object/Fields.h"

namespace duelgate {

REGISTER_COMPONENT(UIBase);

void UIBase::Describe(Fields& fields) {
    fields.Action("Open", &UIBase::Open);
    fields.Action("Close", &UIBase::Close);
}

}  // namespace duelgate
