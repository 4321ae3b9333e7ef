#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/fx/SfxPlayer.h"

namespace duelgate {

/// An interface sound that is to play after a delay. It holds its player from the start.
struct EffectSound {
    EffectSound(std::string sfxKey, float delay, bool isPitch = false);
    void Destroy() { sfxPlayer = nullptr; }

    float delay;
    std::string sfxKey;
    Ref<SfxPlayer> sfxPlayer;
    bool isPitch;
    bool isPlay = false;
};

/// Plays sounds each after its own delay, and can be cut short as a whole. Its owner runs `DoCycle`.
class EffectSoundController : public Tracked {
public:
    void Add(EffectSound sound);

    /// Runs until it is stopped.
    Routine DoCycle();

    /// The next pass, or `Release`, fades out and drops every sound.
    void SkipEffectSound() { onSkip = true; }

    /// Carries out a skip that is pending, and does nothing else.
    void Release() { DoSkipEffectSount(); }

    // The steps of a pass.
    void PlayEffectSound();
    void DoSkipEffectSount();
    void DoRemoveEffectSound();

private:
    void OnPlayerClosed(Ref<SfxPlayer> player);

    std::vector<std::shared_ptr<EffectSound>> effectSounds;
    std::vector<std::shared_ptr<EffectSound>> removeList;
    bool onSkip = false;
};

}  // namespace duelgate
