#pragma once

#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundOutput.h"
#include "platform/object/Component.h"

namespace duelgate {

/// Plays a sound, equally loud wherever it stands. It keeps time by the clock's real time, so it answers the same with
/// no sound device. It plays only while active and enabled, and stops when it ceases to be.
class SoundSource final : public Component {
public:
    void Describe(Fields& fields) override;

    Ref<Sound> GetSound() const { return sound; }

    /// Another sound stops the one that plays.
    void SetSound(Ref<Sound> newSound);

    /// Limited to 0..1.
    float Volume() const { return volume; }
    void SetVolume(float newVolume);

    /// The speed of playing, limited to 0.05..4: at 2 the sound is an octave higher and half as long.
    float Pitch() const { return pitch; }
    void SetPitch(float newPitch);

    bool Loops() const { return loops; }
    void SetLoops(bool shouldLoop);

    SoundGroup Group() const { return group; }
    void SetGroup(SoundGroup newGroup);

    void SetPlaysOnEnable(bool plays) { playsOnEnable = plays; }

    /// From the start, or from where it was paused.
    void Play();
    void Pause();

    /// Also ends the one-shots.
    void Stop();

    /// Plays another sound once, over whatever is playing, at a part of the source's volume.
    void PlayOnce(Ref<Sound> shot, float volumePart = 1);

    /// Whether its sound or a one-shot is playing, at any volume.
    bool IsPlaying() const;

    /// The place in its sound, in seconds; 0 when stopped or over.
    float Time() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// A sound that was `seconds` in at the real time `since`.
    struct Playing {
        Ref<Sound> sound;
        float volumePart = 1;
        bool loops = false;
        double seconds = 0;
        double since = 0;
        SoundOutput::Voice voice = 0;
    };

    Playing Begin(Playing playing) const;
    static void End(Playing& playing);
    double PlaceOf(const Playing& playing) const;
    bool IsOver(const Playing& playing) const;
    SoundOutput::Settings SettingsOf(const Playing& playing) const;
    void CatchUp();
    void AdjustVoices();

    Ref<Sound> sound;
    float volume = 1;
    float pitch = 1;
    bool loops = false;
    bool playsOnEnable = false;
    SoundGroup group = SoundGroup::Interface;

    Playing main;
    std::vector<Playing> shots;
    float pausedSeconds = 0;
};

}  // namespace duelgate
