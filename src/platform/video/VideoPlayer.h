#pragma once

#include <memory>
#include <string>

#include "platform/math/Vector.h"
#include "platform/object/Component.h"
#include "platform/routine/Event.h"

namespace duelgate {

class Film;
class Sound;
class SoundSource;
class Texture;
class TextureImage;

/// Plays a film from a file: its pictures into a texture, and its sound through a sound source when it is given one.
/// Like a sound source it keeps time by the clock's real time, so it plays the same with no display or sound device.
/// It plays only while active and enabled; deactivating it pauses it.
///
/// Fields: `url` (a file; a relative one is in the pack folder), `playOnAwake` (plays as soon as it is enabled),
/// `loop`, `audioOutput` (a `SoundSource`), `target` (a `TextureImage` that it shows its picture in, once prepared),
/// `onEnded`.
class VideoPlayer final : public Component {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    void Describe(Fields& fields) override;

    const std::string& Url() const { return url; }
    /// Another file stops the film and forgets it; an empty one clears the player.
    void SetUrl(std::string newUrl);

    Ref<SoundSource> AudioOutput() const { return audioOutput; }
    /// The source loses the film's sound when another takes its place.
    void SetAudioOutput(Ref<SoundSource> source);

    void SetTarget(Ref<TextureImage> image);
    void SetPlaysOnAwake(bool plays) { playOnAwake = plays; }
    bool Loops() const { return loops; }
    void SetLoops(bool shouldLoop) { loops = shouldLoop; }

    /// Opens the file and reads its sound and first picture. A file that is missing or cannot be decoded leaves the
    /// player failed, with a warning, until the next `SetUrl`.
    void Prepare();
    bool IsPrepared() const;
    bool HasFailed() const { return failed; }

    /// Prepares first if need be; from the start, or from where it was paused.
    void Play();
    void Pause();
    /// Back to the start; the film stays prepared.
    void Stop();
    bool IsPlaying() const { return playing; }

    /// The picture; empty until prepared.
    Ref<Texture> GetTexture() const;
    Vec2i Size() const;
    /// In seconds; 0 until prepared.
    float Length() const;
    /// The place in the film, in seconds.
    float Time() const;

    /// At the end of each pass, also of one that loops.
    Event<> onEnded;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnFrame() override;

private:
    void Forget();
    void Rewind();
    void StartSound();

    std::string url;
    bool playOnAwake = false;
    bool loops = false;
    Ref<SoundSource> audioOutput;
    Ref<TextureImage> target;

    std::unique_ptr<Film> film;
    bool failed = false;
    bool playing = false;
    double seconds = 0;  // Where the film was when it last started or stopped,
    double since = 0;    // at this real time.
};

}  // namespace duelgate
