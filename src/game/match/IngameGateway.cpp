/*
 * Turns open and close calls into animator triggers, with isOpened filtering out repeats; without
 * an animator only the flag changes.
 */
#include "game/match/IngameGateway.h"

#include "platform/animation/Animator.h"
#include "platform/object/Fields.h"

namespace duelgate {

void IngameGateway::Describe(Fields& fields) {
    fields.Optional("duration", duration);
    fields.Optional("animator", animator);
}

void IngameGateway::Open(float /*duration*/) {
    if (animator && !isOpened) {
        // Drops a Close that is still pending, so it cannot play after this opening.
        animator->ClearTrigger("Close");
        animator->Trigger("Open");
    }
    isOpened = true;
}

void IngameGateway::Close(float /*duration*/) {
    if (animator && isOpened) {
        animator->ClearTrigger("Open");
        animator->Trigger("Close");
    }
    isOpened = false;
}

REGISTER_COMPONENT(IngameGateway);

}  // namespace duelgate
