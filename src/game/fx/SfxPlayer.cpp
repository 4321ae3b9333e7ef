/*
 * Loads a sound by key, plays it once or in a loop, and frees the player when its wait is over.
 * Each way to the end, be it the wait, a fade or a failed load, leads to Destroy, which restores
 * the pitch, runs the close callback and switches the object off. With sound effects off, the play
 * methods return before they touch any state.
 */
#include "game/fx/SfxPlayer.h"

#include "game/assets/ResourceManager.h"
#include "game/core/GameOptionManager.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundSource.h"
#include "platform/math/Random.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

constexpr float kLowestRandomPitch = 0.6f;
constexpr float kSkipFadePerSecond = 1;

}  // namespace

void SfxPlayer::OnWake() {
    player = GetObject()->FindOrAddComponent<SoundSource>();
    originPitch = player->Pitch();
}

void SfxPlayer::PlaySfx(std::string_view key, bool randomPitch, CloseAction closeAction) {
    if (!GameOptionManager::Instance()->IsOnSoundEffect()) return;
    // Stored before Load, so that a sound that cannot be loaded still runs the callback, through
    // GiveUp and Destroy.
    closeEvent = std::move(closeAction);
    if (!Load(key)) return GiveUp();
    Play(false, randomPitch);
    StartRoutine(DestroyAfter(Seconds(duration)));
}

void SfxPlayer::PlaySfx_Loop(std::string_view key, ConditionDelegate endCondition, bool randomPitch) {
    if (!GameOptionManager::Instance()->IsOnSoundEffect()) return;
    if (!Load(key) || !endCondition) return GiveUp();
    Play(true, randomPitch);
    StartRoutine(DestroyAfter(Until(std::move(endCondition))));
}

bool SfxPlayer::Load(std::string_view key) {
    // The last clip is still set on the source, so playing the same key again needs no lookup. An
    // empty key never counts as loaded, since it would match the cleared `sfxKey`.
    if (!key.empty() && key == sfxKey) return true;
    const Ref<Sound> clip = ResourceManager::Instance().GetAudioClip(key);
    if (!clip) return false;
    player->SetSound(clip);
    sfxKey = key;
    duration = clip->Seconds();
    return true;
}

void SfxPlayer::GiveUp() {
    Initialize();
    Destroy();
}

void SfxPlayer::Play(bool loops, bool randomPitch) {
    if (randomPitch) {
        isRandomPicth = true;
        player->SetPitch(Random::Shared().Float(kLowestRandomPitch, 1));
    }
    player->SetLoops(loops);
    player->Play();
}

Routine SfxPlayer::DestroyAfter(Wait wait) {
    co_await wait;
    Destroy();
}

void SfxPlayer::StartSmoothVolumDownCoroutine() {
    isSkip = true;
    StartRoutine(FadeOut());
}

Routine SfxPlayer::FadeOut() {
    while (isSkip && Volumn() > 0) {
        SetVolumn(Volumn() - kSkipFadePerSecond * Clock::Delta());
        co_await NextFrame();
    }
    // Destroy clears `isSkip`, so if the player was freed during the fade, the loop ends without
    // freeing it a second time.
    if (isSkip) Destroy();
}

void SfxPlayer::Destroy() {
    if (std::exchange(isRandomPicth, false)) player->SetPitch(originPitch);
    // The callback is taken out before it is called, so it runs once per play.
    if (const CloseAction onClose = std::exchange(closeEvent, {})) onClose(this);
    isSkip = false;
    SetActive(false);
}

void SfxPlayer::Initialize() {
    sfxKey.clear();
    duration = 0;
}

float SfxPlayer::Volumn() const {
    return player->Volume();
}

void SfxPlayer::SetVolumn(float volume) {
    player->SetVolume(volume);
}

}  // namespace duelgate
