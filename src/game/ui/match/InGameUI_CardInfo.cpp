/*
 * Keeps an open flag in step with the base panel, so that a second Open does nothing until Close
 * has run.
 */
#include "game/ui/match/InGameUI_CardInfo.h"

#include "platform/object/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(InGameUI_CardInfo);

void InGameUI_CardInfo::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("cardImage", cardImage);
    fields.Optional("power", power);
    fields.Optional("hp", hp);
    fields.Optional("range", range);
    fields.Optional("attackSpeed", attackSpeed);
    fields.Optional("moveSpeed", moveSpeed);
    fields.Optional("characterName", characterName);
    fields.Optional("characterDesc", characterDesc);
}

void InGameUI_CardInfo::Open() {
    if (isOpen) return;
    isOpen = true;
    UIBase::Open();
}

void InGameUI_CardInfo::Close() {
    // Close has no guard like the one in Open: the base Close runs even on a panel that is already
    // closed.
    isOpen = false;
    UIBase::Close();
}

}  // namespace duelgate
