/*
 * Fades and locks a subtree through groups that are looked up from below: the search climbs from
 * an object through its parents and stops at the first enabled group that forbids interaction.
 */
#include "platform/ui/WidgetGroup.h"

#include "platform/object/Fields.h"

namespace duelgate {

REGISTER_COMPONENT(WidgetGroup);

void WidgetGroup::Describe(Fields& fields) {
    fields.Optional("alpha", alpha);
    fields.Optional("blocksTouches", blocksTouches);
    fields.Optional("interactable", isInteractable);
}

bool WidgetGroup::AllowsInteraction(Ref<Object> object) {
    for (; object; object = object->Parent()) {
        const Ref<WidgetGroup> group = object->FindComponent<WidgetGroup>();
        if (group && group->IsEnabled() && !group->isInteractable) return false;
    }
    return true;
}

}  // namespace duelgate
