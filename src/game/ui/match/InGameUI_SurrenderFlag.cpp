/*
 * Raises one of two flag objects, picked by side: the object is switched on first, and then its
 * animator gets the "open" trigger.
 */
#include "game/ui/match/InGameUI_SurrenderFlag.h"

#include "platform/animation/Animator.h"
#include "platform/object/Fields.h"

namespace duelgate {

REGISTER_COMPONENT(InGameUI_SurrenderFlag);

void InGameUI_SurrenderFlag::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("mySurrenderFlag", mySurrenderFlag);
    fields.Optional("mySurrenderFlagAnimator", mySurrenderFlagAnimator);
    fields.Required("otherSurrenderFlag", otherSurrenderFlag);
    fields.Optional("otherSurrenderFlagAnimator", otherSurrenderFlagAnimator);
}

void InGameUI_SurrenderFlag::OpenSurrenderFlag(bool isMine) {
    const Ref<Object> flag = isMine ? mySurrenderFlag : otherSurrenderFlag;
    const Ref<Animator> flagAnimator = isMine ? mySurrenderFlagAnimator : otherSurrenderFlagAnimator;
    // The flag is a required field and is used without a check; the animator is optional, so a
    // flag without one appears with no animation.
    flag->SetActive(true);
    if (flagAnimator) flagAnimator->Trigger("open");
}

}  // namespace duelgate
