#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/object/Component.h"

namespace duelgate {

class SoundSource;

/// Answers true when a looping sound shall end.
using ConditionDelegate = std::function<bool()>;

/// Plays one sound effect at a time for the `SoundManager`. It is busy while its object is active.
class SfxPlayer : public Component {
public:
    using CloseAction = std::function<void(Ref<SfxPlayer>)>;

    /// `closeAction` runs when the player is free again.
    void PlaySfx(std::string_view key, bool randomPitch = false, CloseAction closeAction = {});
    void PlaySfx_Loop(std::string_view key, ConditionDelegate endCondition, bool randomPitch = false);

    /// Fades out, and is then free.
    void StartSmoothVolumDownCoroutine();

    /// Stops, and is free again.
    void Destroy();

    /// Forgets which sound it has loaded.
    void Initialize();

    float Volumn() const;
    void SetVolumn(float volume);
    float Duration() const { return duration; }
    const std::string& SfxKey() const { return sfxKey; }

protected:
    void OnWake() override;

private:
    bool Load(std::string_view key);
    void GiveUp();
    void Play(bool loops, bool randomPitch);
    Routine DestroyAfter(Wait wait);
    Routine FadeOut();

    float duration = 0;
    std::string sfxKey;
    CloseAction closeEvent;
    Ref<SoundSource> player;
    bool isSkip = false;
    bool isRandomPicth = false;
    float originPitch = 1;
};

}  // namespace duelgate
