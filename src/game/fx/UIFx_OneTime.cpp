/*
 * Starts a one-shot effect and leaves a routine to end it, after a set time or once its emitter
 * falls silent. Ending runs the callback given to `On` before the object goes; a disabled object
 * stops the routine first.
 */
#include "game/fx/UIFx_OneTime.h"

#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(UIFx_OneTime);
REGISTER_COMPONENT(UIFx_OneTime_Nocard);

void UIFx_OneTime::Describe(Fields& fields) {
    UIFxBase::Describe(fields);
    fields.Optional("duration", duration);
    fields.Optional("onPs", onPs);
    fields.Optional("onSfxKey", onSfxKey);
}

void UIFx_OneTime::On(std::function<void()> onEnd) {
    Begin(std::move(onEnd), onPs, onSfxKey);
    checkDestroyEnumerator = StartRoutine(DestroyWhenOver());
}

Routine UIFx_OneTime::DestroyWhenOver() {
    if (duration != 0) {
        co_await Seconds(duration);
    } else {
        // Without an emitter the effect ends after this one frame.
        co_await NextFrame();
        co_await While([this] { return onPs && onPs->IsEmitting(); });
    }
    Destroy();
}

void UIFx_OneTime::Off() {
    Log::Error("{0}에서 사용되지 않은 함수({1})를 호출함. 확인 바람.", ClassName(), ThisMethod());
}

void UIFx_OneTime::Destroy() {
    // The callback may destroy this effect, so the reference is taken before it and tested after
    // it.
    const Ref self = this;
    RunEndCallback();
    if (self) DestroySelf();
}

void UIFx_OneTime_Nocard::Describe(Fields& fields) {
    UIFx_OneTime::Describe(fields);
    fields.Required("nocardLabel", nocardLabel);
}

void UIFx_OneTime_Nocard::Destroy() {
    // Cleared before the callback runs, so a text that the callback sets is not wiped.
    SetLabel("");
    UIFx_OneTime::Destroy();
}

void UIFx_OneTime_Nocard::SetLabel(std::string label) {
    nocardLabel->SetText(std::move(label));
}

}  // namespace duelgate
