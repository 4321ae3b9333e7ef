/*
 * Keeps a list of delayed sounds and works through it once a frame. A pass starts the sounds that
 * are due, carries out a pending skip, and then drops the sounds whose players have closed.
 * Closing only puts a sound on the remove list, so the main list is not changed while a pass is
 * walking it.
 */
#include "game/fx/EffectSoundController.h"

#include "game/core/GameOptionManager.h"
#include "game/fx/SoundManager.h"
#include "platform/time/Clock.h"

namespace duelgate {

EffectSound::EffectSound(std::string sfxKey, float delay, bool isPitch)
    : delay(delay),
      sfxKey(std::move(sfxKey)),
      sfxPlayer(SoundManager::GetUISfx(this->sfxKey, isPitch)),
      isPitch(isPitch) {}

void EffectSoundController::Add(EffectSound sound) {
    if (GameOptionManager::Instance()->IsOnSoundEffect())
        effectSounds.push_back(std::make_shared<EffectSound>(std::move(sound)));
}

Routine EffectSoundController::DoCycle() {
    for (;;) {
        PlayEffectSound();
        DoSkipEffectSount();
        DoRemoveEffectSound();
        co_await NextFrame();
    }
}

void EffectSoundController::PlayEffectSound() {
    for (const auto& sound : effectSounds) {
        if (sound->delay > 0) {
            // The pass that uses up the delay does not play yet. A delay of 0.03 at 0.02 seconds a
            // frame goes to 0.01, then to -0.01, and the third pass plays it.
            sound->delay -= Clock::Delta();
        } else if (sound->sfxPlayer && !std::exchange(sound->isPlay, true)) {
            sound->sfxPlayer->PlaySfx(sound->sfxKey, sound->isPitch,
                                      WhileAlive(this, &EffectSoundController::OnPlayerClosed));
        }
    }
}

void EffectSoundController::OnPlayerClosed(Ref<SfxPlayer> player) {
    for (const auto& sound : effectSounds) {
        if (sound->sfxPlayer != player) continue;
        // The player may be playing for someone else before the next pass, and a skip must not fade that out.
        sound->Destroy();
        removeList.push_back(sound);
    }
}

void EffectSoundController::DoSkipEffectSount() {
    if (!std::exchange(onSkip, false)) return;
    for (const auto& sound : std::exchange(effectSounds, {})) {
        if (sound->sfxPlayer) sound->sfxPlayer->StartSmoothVolumDownCoroutine();
    }
    // What waited for removal left with the whole list above.
    removeList.clear();
}

void EffectSoundController::DoRemoveEffectSound() {
    for (const auto& sound : std::exchange(removeList, {})) std::erase(effectSounds, sound);
}

}  // namespace duelgate
