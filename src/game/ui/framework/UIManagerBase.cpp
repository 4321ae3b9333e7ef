/*
 * Indexes the screens that are loaded when the manager wakes by their object names, and answers
 * later lookups from that index alone, without searching the scene again.
 */
#include "game/ui/framework/UIManagerBase.h"

#include "platform/log/Log.h"
#include "platform/object/Fields.h"

namespace duelgate {

void UIManagerBase::Describe(Fields& fields) {
    fields.Action("Open", &UIManagerBase::Open);
    fields.Action("Close", &UIManagerBase::Close);
}

void UIManagerBase::OnWake() {
    for (const Ref<UIBase> screen : Scenes::FindAllLoaded<UIBase>()) mUIDictionary.Set(screen->Name(), screen);
}

Ref<UIBase> UIManagerBase::AccessUIObject(std::string_view uiName) {
    const Ref<UIBase> screen = mUIDictionary.ValueOr(uiName);
    if (!screen) Log::Error("{0}에{1}은 없는 UI입니다.", Name(), uiName);
    return screen;
}

}  // namespace duelgate
