/*
 * Plays one main sound and a list of one-shots over it, and works out from the real clock how far
 * they are, with or without an output. `Begin` stamps a playing with the time and asks the current
 * output for a voice; `PlaceOf` and `IsOver` answer from that stamp and not from the device. A new
 * pitch or looping has to go through `CatchUp` before it is set and `AdjustVoices` after, while
 * volume and group need just the latter.
 */
#include "platform/audio/SoundSource.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

constexpr float kLowestPitch = 0.05f;
constexpr float kHighestPitch = 4;

float LimitPitch(float pitch) {
    // A NaN fails the comparison and so becomes the lowest pitch.
    return pitch > kLowestPitch ? std::min(pitch, kHighestPitch) : kLowestPitch;
}

}  // namespace

REGISTER_COMPONENT(SoundSource);

void SoundSource::Describe(Fields& fields) {
    fields.Optional("sound", sound);
    fields.Optional("volume", volume);
    fields.Optional("pitch", pitch);
    fields.Optional("loop", loops);
    fields.Optional("playOnEnable", playsOnEnable);
    fields.Optional("group", group);
    fields.Action("Play", &SoundSource::Play);
    fields.Action("Stop", &SoundSource::Stop);
}

void SoundSource::SetSound(Ref<Sound> newSound) {
    // Setting the sound it already has leaves both the playing and the paused place alone.
    if (std::exchange(sound, newSound) == newSound) return;
    End(main);
    pausedSeconds = 0;
}

void SoundSource::SetVolume(float newVolume) {
    if (std::exchange(volume, Saturate(newVolume)) != Saturate(newVolume)) AdjustVoices();
}

void SoundSource::SetPitch(float newPitch) {
    CatchUp();
    pitch = LimitPitch(newPitch);
    AdjustVoices();
}

void SoundSource::SetLoops(bool shouldLoop) {
    CatchUp();
    // `CatchUp` has emptied `main` if it was over. Otherwise looping would bring it back: 3
    // seconds into a 2-second sound, `PlaceOf` would fold the place to 1.
    main.loops = loops = shouldLoop;
    AdjustVoices();
}

void SoundSource::SetGroup(SoundGroup newGroup) {
    group = newGroup;
    AdjustVoices();
}

void SoundSource::Play() {
    if (!IsActiveAndEnabled()) return;
    End(main);
    // The paused place is used up here, so the next `Play` starts at 0 unless `Pause` sets it
    // again.
    if (sound) main = Begin({.sound = sound, .loops = loops, .seconds = std::exchange(pausedSeconds, 0)});
}

void SoundSource::Pause() {
    // Read before `End` empties `main`. A second `Pause` keeps the place, because `Time` then
    // answers `pausedSeconds` itself.
    pausedSeconds = Time();
    End(main);
}

void SoundSource::Stop() {
    pausedSeconds = 0;
    End(main);
    for (Playing& shot : std::exchange(shots, {})) End(shot);
}

void SoundSource::PlayOnce(Ref<Sound> shot, float volumePart) {
    if (!shot || !IsActiveAndEnabled()) return;
    CatchUp();
    shots.push_back(Begin({.sound = shot, .volumePart = volumePart}));
}

bool SoundSource::IsPlaying() const {
    return !IsOver(main) || !std::ranges::all_of(shots, [&](const Playing& shot) { return IsOver(shot); });
}

float SoundSource::Time() const {
    return IsOver(main) ? pausedSeconds : static_cast<float>(PlaceOf(main));
}

void SoundSource::OnEnable() {
    Mixer::onChanged.Add(this, &SoundSource::AdjustVoices);
    if (playsOnEnable) Play();
}

void SoundSource::OnDisable() {
    Mixer::onChanged.Remove(this, &SoundSource::AdjustVoices);
    Stop();
}

SoundSource::Playing SoundSource::Begin(Playing playing) const {
    playing.since = Clock::RealNow();
    if (const Ref<SoundOutput> output = SoundOutput::Current()) {
        playing.voice = output->Start(*playing.sound, SettingsOf(playing), static_cast<float>(playing.seconds));
    }
    return playing;
}

void SoundSource::End(Playing& playing) {
    if (const Ref<SoundOutput> output = SoundOutput::Current(); output && playing.voice) output->Stop(playing.voice);
    playing = {};
}

double SoundSource::PlaceOf(const Playing& playing) const {
    // Needs a sound, which `IsOver` checks first. Pitch scales the time since the stamp: 1.5
    // seconds in, stamped 2 seconds ago, at pitch 2 the place is 5.5, or 1.5 if a 4-second sound
    // loops.
    const double place = playing.seconds + (Clock::RealNow() - playing.since) * LimitPitch(pitch);
    const double length = playing.sound->Seconds();
    return playing.loops && length > 0 ? std::fmod(place, length) : place;
}

bool SoundSource::IsOver(const Playing& playing) const {
    // A looping sound stays below its length and so is not over until it is ended; one of no
    // length is over at once, even if it loops.
    return !playing.sound || PlaceOf(playing) >= playing.sound->Seconds();
}

SoundOutput::Settings SoundSource::SettingsOf(const Playing& playing) const {
    // The limits hold here whatever the fields contain. The group's volume comes on top: 0.5 at a
    // part of 0.5 in a group at 0.5 gives 0.125.
    return {Saturate(volume * playing.volumePart) * Mixer::Volume(group), LimitPitch(pitch), playing.loops};
}

// Books the time that has passed, so that a new pitch or looping counts only from now on.
void SoundSource::CatchUp() {
    const auto book = [&](Playing& playing) {
        if (IsOver(playing)) return End(playing);
        // Uses the old stamp, so it must come before the stamp moves, or the time between would be
        // lost.
        playing.seconds = PlaceOf(playing);
        playing.since = Clock::RealNow();
    };
    book(main);
    std::ranges::for_each(shots, book);
    // A one-shot that has run out stays in the list until this or `Stop` takes it away.
    std::erase_if(shots, [](const Playing& shot) { return !shot.sound; });
}

void SoundSource::AdjustVoices() {
    const Ref<SoundOutput> output = SoundOutput::Current();
    if (!output) return;
    if (main.voice) output->Adjust(main.voice, SettingsOf(main));
    for (const Playing& shot : shots) output->Adjust(shot.voice, SettingsOf(shot));
}

}  // namespace duelgate
