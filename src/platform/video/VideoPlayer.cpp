/*
 * Plays a film against the real-time clock, with the position held as `seconds` plus the time
 * since `since` while playing. Prepare opens the film, Play starts the clock and the sound, and
 * OnFrame asks the film for the picture due and handles its end. The film owns the sound and the
 * texture that the source and the target are given, so Forget takes them back before it lets the
 * film go.
 */
#include "platform/video/VideoPlayer.h"

#include <filesystem>
#include <utility>

#include "platform/assets/Assets.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundSource.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/render/Texture.h"
#include "platform/time/Clock.h"
#include "platform/ui/TextureImage.h"
#include "platform/video/Film.h"

namespace duelgate {

REGISTER_COMPONENT(VideoPlayer);

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Describe(Fields& fields) {
    fields.Optional("url", url);
    fields.Optional("playOnAwake", playOnAwake);
    fields.Optional("loop", loops);
    fields.Optional("audioOutput", audioOutput);
    fields.Optional("target", target);
    fields.Optional("onEnded", onEnded);
    fields.Action("Play", &VideoPlayer::Play);
    fields.Action("Stop", &VideoPlayer::Stop);
}

void VideoPlayer::SetUrl(std::string newUrl) {
    if (newUrl == url && (film || failed)) return;
    Forget();
    url = std::move(newUrl);
}

void VideoPlayer::SetAudioOutput(Ref<SoundSource> source) {
    if (audioOutput == source) return;
    // Takes the sound away only if the source still holds this film's; it may have been given
    // another since.
    if (audioOutput && film && audioOutput->GetSound() == Ref<Sound>(film->sound.get())) audioOutput->SetSound({});
    audioOutput = source;
}

void VideoPlayer::SetTarget(Ref<TextureImage> image) {
    target = image;
    if (target && film) target->SetTexture(film->texture.get());
}

void VideoPlayer::Prepare() {
    // A failure is remembered, so repeated calls neither open the file again nor repeat the
    // warning.
    if (film || failed) return;
    if (url.empty()) {
        failed = true;
        return Log::Warning("VideoPlayer: no film to play");
    }
    try {
        // A bare name is a film of the pack folder, which the game's films lie in.
        const std::filesystem::path file(url);
        film = Film::Open((file.is_absolute() ? file : Assets::PackFolder() / file).string());
    } catch (const FilmError& error) {
        film.reset();
        failed = true;
        return Log::Warning("VideoPlayer: {0} does not play, {1}", url, error.reason);
    }
    seconds = 0;
    if (target) target->SetTexture(film->texture.get());
}

bool VideoPlayer::IsPrepared() const {
    return film != nullptr;
}

void VideoPlayer::Play() {
    // A second Play while playing must not restart the clock, which would throw the position back.
    if (playing || !GetObject()->IsActiveInHierarchy() || !IsEnabled()) return;
    Prepare();
    if (!film) return;
    playing = true;
    // Read after Prepare, so that the time spent on opening the file does not count as played.
    since = Clock::RealNow();
    StartSound();
}

void VideoPlayer::Pause() {
    if (!playing) return;
    // Must come before `playing` is cleared, as Time adds the running part only while it is set.
    // Started at second 3 and paused 5 seconds later, the film stays at 8.
    seconds = Time();
    playing = false;
    if (audioOutput) audioOutput->Pause();
}

void VideoPlayer::Stop() {
    playing = false;
    if (audioOutput && film && audioOutput->GetSound() == Ref<Sound>(film->sound.get())) audioOutput->Stop();
    if (film) Rewind();
}

Ref<Texture> VideoPlayer::GetTexture() const {
    return film ? film->texture.get() : nullptr;
}

Vec2i VideoPlayer::Size() const {
    return film ? film->size : Vec2i(0);
}

float VideoPlayer::Length() const {
    return film ? static_cast<float>(film->length) : 0;
}

float VideoPlayer::Time() const {
    return static_cast<float>(playing ? seconds + (Clock::RealNow() - since) : seconds);
}

void VideoPlayer::OnEnable() {
    // After a pause by OnDisable this goes on from the kept position; without `playOnAwake` the
    // player stays paused.
    if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() {
    Pause();
}

// A source that outlives the player must not keep its sound.
void VideoPlayer::OnDestroy() {
    Forget();
}

void VideoPlayer::OnFrame() {
    if (!playing || !film) return;
    const double time = Time();
    bool more = false;
    try {
        more = film->Advance(time);
    } catch (const FilmError& error) {
        // A film that cannot be decoded further ends here, looping or not, rather than at its length.
        Log::Warning("VideoPlayer: {0} stops, {1}", url, error.reason);
        // Stopping before the event lets a handler call Play, which does nothing while `playing`
        // is set.
        Stop();
        onEnded.Raise();
        return;
    }
    // Both must be over: if the pictures run out at 9.8 seconds of a length of 10, the rest is
    // still played. With an unknown length of 0 the pictures alone decide.
    if (more || time < film->length) return;
    if (loops) {
        Rewind();
        playing = true;
        // The new pass starts at the present time, so what this frame overshot the end by is
        // dropped.
        since = Clock::RealNow();
        StartSound();
    } else {
        Stop();
    }
    onEnded.Raise();
}

void VideoPlayer::Forget() {
    // Needs the film for its rewind and its sound, so it runs before the reset below.
    Stop();
    if (audioOutput && film && audioOutput->GetSound() == Ref<Sound>(film->sound.get())) audioOutput->SetSound({});
    if (target && film && target->GetTexture() == GetTexture()) target->SetTexture({});
    film.reset();
    failed = false;
    seconds = 0;
}

void VideoPlayer::Rewind() {
    film->Rewind();
    seconds = 0;
    try {
        // Rewinding leaves the film before its first picture; this decodes that picture, so that
        // the texture does not keep the last one shown. Callers make sure that there is a film.
        film->Advance(0);
    } catch (const FilmError& error) {
        Log::Warning("VideoPlayer: {0} does not rewind, {1}", url, error.reason);
    }
}

void VideoPlayer::StartSound() {
    if (!audioOutput || !film->sound) return;
    audioOutput->SetSound(film->sound.get());
    audioOutput->Play();
}

}  // namespace duelgate
