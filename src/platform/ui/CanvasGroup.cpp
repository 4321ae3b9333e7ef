/*
 * Decides whether an object may be interacted with by walking from it to the top of its tree: one
 * enabled group that is not interactable forbids it, whatever the nearer groups say.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/object/Fields.h"

namespace duelgate {

REGISTER_COMPONENT(CanvasGroup);

void CanvasGroup::Describe(Fields& fields) {
    fields.Optional("alpha", alpha);
    fields.Optional("blocksTouches", blocksTouches);
    fields.Optional("interactable", isInteractable);
}

bool CanvasGroup::AllowsInteraction(Ref<Object> object) {
    for (; object; object = object->Parent()) {
        const Ref<CanvasGroup> group = object->FindComponent<CanvasGroup>();
        if (group && group->IsEnabled() && !group->isInteractable) return false;
    }
    return true;
}

}  // namespace duelgate
