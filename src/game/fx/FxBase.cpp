/*
 * Runs the life of pooled effects: the one-shot kind, which ends by itself, and the switch kind,
 * which stays until its owner acts. On moves the object by its start offset, then starts particles
 * and sound. Ending goes through Destroy, which may wait out destroyDelay before Release and the
 * return to the pool. An effect must therefore be placed before On is called.
 */
#include "game/fx/FxBase.h"

#include "game/assets/ObjectPool.h"
#include "game/core/SequentialActionQueue.h"
#include "game/fx/Fx_Target.h"
#include "game/fx/SoundManager.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/time/Clock.h"

namespace duelgate {

REGISTER_COMPONENT(Fx_OneTime);
REGISTER_COMPONENT(Fx_Switch);
REGISTER_COMPONENT(Fx_OneTime_ReturnCast);
REGISTER_COMPONENT(Fx_BismuthShield);

void FxBase::Describe(Fields& fields) {
    fields.Required("fxKey", fxKey);
    fields.Optional("reverseType", reverseType);
    fields.Optional("useScaleY", useScaleY);
    fields.Optional("startDelay", startDelay);
    fields.Optional("startOffset", startOffset);
    fields.Optional("destroyDelay", destroyDelay);
}

void FxBase::OnEnable() {
    if (reverseType != EEffectReverseType::NONE) ReverseForViewer();
}

void FxBase::Off() {
    LogUnusedOperation("Off");
}

void FxBase::LogUnusedOperation(std::string_view operation) const {
    Log::Error("{0}에서 사용되지 않은 함수({1})를 호출함. 확인 바람.", ClassName(), operation);
}

void FxBase::DestroySelf() {
    // Release comes first, so that the pooled copy does not keep references from this use, such as
    // a follow target.
    Release();
    ObjectPool::Destroy(GetObject(), fxKey);
}

void FxBase::DestroyAfterDelay() {
    if (destroyDelay > 0) {
        StartRoutine(DelayedDestroy());
    } else {
        DestroySelf();
    }
}

Routine FxBase::DelayedDestroy() {
    float count = 0;
    while (count < destroyDelay) {
        co_await NextFrame();
        // The time is added after the wait, so the first frame counted is the next one. A delay of
        // 0.05 at 0.02 seconds a frame ends on the third, at 0.06.
        count += Clock::Delta();
    }
    DestroySelf();
}

// One-shot

void Fx_OneTime::Describe(Fields& fields) {
    FxBase::Describe(fields);
    fields.Optional("duration", duration);
    fields.Optional("onPs", onPs);
    fields.Optional("onSfxKey", onSfxKey);
    fields.Optional("onSfxPlayType", onSfxPlayType);
}

void Fx_OneTime::ReverseForViewer() {
    EffectHelper::Reverse(reverseType, onPs);
}

void Fx_OneTime::On(EndCallback onEnd) {
    onEndCallback = std::move(onEnd);
    // The offset is added to wherever the object stands now, so a second On without placing it
    // again would shift it twice.
    GetObject()->SetPosition(GetObject()->Position() + startOffset);
    if (onPs) onPs->Play();
    if (!onSfxKey.empty()) {
        if (onSfxPlayType == ESfxPlayType::None) {
            SoundManager::PlayUnitSfx(onSfxKey, GetObject()->Position());
        } else if (onSfxPlayType == ESfxPlayType::Looping_Until_Destroy) {
            // The loop asks this function whether to end. It holds its own reference to the
            // object, not to the component, and answers true once the object is gone or inactive.
            const Ref<Object> self = GetObject();
            SoundManager::PlayUnitSfx_Loop(onSfxKey, self->Position(), {},
                                           [self] { return !self || !self->IsActiveInHierarchy(); });
        }
    }
    StartRoutine(duration != 0 ? TimedEnd() : EndWhenStopped());
}

void Fx_OneTime::On(EndCallback timeCallback, float callbackInvokeTime) {
    timeCallbackQueue = std::make_shared<SequentialActionQueue>();
    timeCallbackQueue->EnqueueActionByTime(std::function<void()>{}, callbackInvokeTime);
    timeCallbackQueue->SequentialInvoke(this, std::move(timeCallback));
    // The end callback is left empty, because the caller's function belongs to the timer and not
    // to the end of the effect. The call is virtual, so a derived On still sets up its particles.
    On(EndCallback{});
}

void Fx_OneTime::Follow() {
    if (followTarget) GetObject()->SetPosition(followTarget->Position());
}

Routine Fx_OneTime::TimedEnd() {
    // Looked up once: a target set after this routine has begun is not followed here, while
    // EndWhenStopped looks for it every frame.
    const bool hadFollowTarget = static_cast<bool>(followTarget);
    float count = 0;
    while (count < duration) {
        if (hadFollowTarget) Follow();
        co_await NextFrame();
        count += Clock::Delta();
    }
    Destroy();
}

Routine Fx_OneTime::EndWhenStopped() {
    Follow();
    // One frame passes before the particles are first asked whether they emit. An effect without
    // particles ends right after it.
    co_await NextFrame();
    while (onPs && onPs->IsEmitting()) {
        Follow();
        co_await NextFrame();
    }
    Destroy();
}

void Fx_OneTime::Destroy() {
    if (onPs) onPs->Stop();
    // Called when the effect ends, which is before destroyDelay has run and the object goes back.
    if (onEndCallback) onEndCallback();
    DestroyAfterDelay();
}

void Fx_OneTime::Release() {
    followTarget = nullptr;
}

void Fx_OneTime::OnDisable() {
    // The pool can hand the same object out again, so the routines and the timer of this use must
    // end with it.
    StopAllRoutines();
    if (timeCallbackQueue) timeCallbackQueue->SkipAllInvokes();
    timeCallbackQueue.reset();
}

void Fx_OneTime_ReturnCast::Describe(Fields& fields) {
    Fx_OneTime::Describe(fields);
    fields.Optional("castPs", castPs);
    fields.Optional("shotPs", shotPs);
}

void Fx_OneTime_ReturnCast::On(EndCallback onEnd) {
    for (const Ref<ParticleEmitter>& cast : castPs) {
        if (!cast) continue;
        // Set before the base starts the particles. With a duration of 0.5, the cast emits for 1
        // second with particles that live 0.5, and the shots start after 0.5.
        cast->Settings().duration = duration * 2;
        cast->Settings().lifetime = duration;
    }
    for (const Ref<ParticleEmitter>& shot : shotPs) {
        if (shot) shot->Settings().delay = duration;
    }
    Fx_OneTime::On(std::move(onEnd));
}

// Switch

void Fx_Switch::Describe(Fields& fields) {
    FxBase::Describe(fields);
    fields.Optional("onPs", onPs);
    fields.Optional("onPsStopType", onPsStopType);
    fields.Optional("onSfxKey", onSfxKey);
    fields.Optional("offPs", offPs);
    fields.Optional("offSfxKey", offSfxKey);
    fields.Optional("offPsStopType", offPsStopType);
}

void Fx_Switch::ReverseForViewer() {
    EffectHelper::Reverse(reverseType, onPs);
    EffectHelper::Reverse(reverseType, offPs);
}

void Fx_Switch::On(EndCallback onEnd) {
    onEndCallback = std::move(onEnd);
    GetObject()->SetPosition(GetObject()->Position() + startOffset);
    if (onPs) onPs->Play();
    if (!onSfxKey.empty()) SoundManager::PlayUnitSfx(onSfxKey, GetObject()->Position(), GetObject());
    if (offPs) offPs->Stop(offPsStopType);
}

void Fx_Switch::Off() {
    if (onPs) onPs->Stop(onPsStopType);
    if (offPs) offPs->Play();
    if (!offSfxKey.empty()) SoundManager::PlayUnitSfx(offSfxKey, GetObject()->Position(), GetObject());
    // Switching off reports the end but does not return the object to the pool; that takes a call
    // of Destroy.
    if (onEndCallback) onEndCallback();
}

void Fx_Switch::Destroy() {
    DestroyAfterDelay();
}

void Fx_BismuthShield::Describe(Fields& fields) {
    Fx_Switch::Describe(fields);
    fields.Optional("animator", animator);
}

void Fx_BismuthShield::On(EndCallback onEnd) {
    Fx_Switch::On(std::move(onEnd));
    if (animator) animator->Trigger("Attacked");
}

bool Fx_Switch::isPlayingOn() const {
    return onPs && onPs->IsPlaying();
}

bool Fx_Switch::isPlayingOff() const {
    return offPs && offPs->IsPlaying();
}

}  // namespace duelgate
