/*
 * Holds what the screen effects share at both ends of their run. Begin stores the end callback,
 * shifts the effect by its offset and starts particles and sound; RunEndCallback and DestroySelf
 * serve the finish.
 */
#include "game/fx/UIFxBase.h"

#include "game/assets/ObjectPool.h"
#include "game/fx/SoundManager.h"
#include "platform/object/Fields.h"
#include "platform/particles/ParticleEmitter.h"

namespace duelgate {

REGISTER_COMPONENT(UIFx_LegendCard_Frame);

void UIFxBase::Describe(Fields& fields) {
    fields.Optional("fxKey", fxKey);
    fields.Optional("startDelay", startDelay);
    fields.Optional("startOffset", startOffset);
    fields.Optional("destroyDelay", destroyDelay);
}

void UIFxBase::OnLoaded() {
    // DestroySelf needs a key to give the object back, so an unset one is filled in on loading.
    if (fxKey.empty()) fxKey = Name();
}

void UIFxBase::DestroySelf() {
    ObjectPool::Destroy(GetObject(), fxKey);
}

void UIFxBase::Begin(std::function<void()> onEnd, Ref<ParticleEmitter> particles, const std::string& sfxKey) {
    endCallback = std::move(onEnd);
    SetPosition(Position() + startOffset);
    Play(particles, sfxKey);
}

void UIFxBase::Play(Ref<ParticleEmitter> particles, const std::string& sfxKey) {
    if (particles) particles->Play();
    // An empty key means an effect without sound.
    if (!sfxKey.empty()) SoundManager::PlayUISfx(sfxKey);
}

void UIFxBase::RunEndCallback() const {
    // A copy, because the callback may switch the effect on again.
    if (const auto callback = endCallback) callback();
}

}  // namespace duelgate
