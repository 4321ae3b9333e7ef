/*
 * Plays sounds through OpenAL. Start finds or makes the device buffer of a sound, gives it a new
 * source and answers a number, by which Adjust and Stop find that source again. Sources that have
 * ended are cleared away at the next Start.
 */
#include "platform/desktop/Speakers.h"

#include <map>
#include <unordered_map>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/audio/Sound.h"
#include "platform/log/Log.h"

namespace duelgate {
namespace {

/// In a crowded battle further effects are left out; loops never are.
constexpr size_t kMostVoices = 48;

struct CloseDevice {
    void operator()(ALCdevice* device) const { alcCloseDevice(device); }
};

// A context must not be current when it is destroyed.
struct DestroyContext {
    void operator()(ALCcontext* context) const {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
};

using Device = std::unique_ptr<ALCdevice, CloseDevice>;
using Context = std::unique_ptr<ALCcontext, DestroyContext>;

/// A sound's samples on the device.
struct Buffer {
    explicit Buffer(const Sound& sound) {
        const std::vector<int16_t> samples = sound.ReadSamples();
        alGenBuffers(1, &name);
        // OpenAL copies the samples, so the vector may go. The size is in bytes: 22050 samples
        // take 44100.
        alBufferData(name, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
                     sound.SampleRate());
    }
    Buffer(const Buffer&) = delete;
    ~Buffer() { alDeleteBuffers(1, &name); }

    ALuint name = 0;
};

/// One playing of a buffer, which it keeps alive.
struct Player {
    explicit Player(std::shared_ptr<Buffer> samples) : buffer(std::move(samples)) {
        alGenSources(1, &name);
        alSourcei(name, AL_BUFFER, static_cast<ALint>(buffer->name));
    }
    Player(const Player&) = delete;
    // Runs before the shared buffer is let go, as OpenAL does not delete a buffer that a source
    // still uses.
    ~Player() { alDeleteSources(1, &name); }

    void Apply(const SoundOutput::Settings& settings) const {
        alSourcef(name, AL_GAIN, settings.volume);
        alSourcef(name, AL_PITCH, settings.pitch);
        alSourcei(name, AL_LOOPING, settings.loops);
    }

    bool IsOver() const {
        // Stays so if the query fails, and the player then counts as over. So does a source that
        // was not yet started, which is why Start plays it before it returns.
        ALint state = AL_STOPPED;
        alGetSourcei(name, AL_SOURCE_STATE, &state);
        return state != AL_PLAYING;
    }

    std::shared_ptr<Buffer> buffer;
    ALuint name = 0;
};

class Speakers final : public SoundOutput {
public:
    Speakers(Device device, Context context) : device(std::move(device)), context(std::move(context)) {}

    Voice Start(const Sound& sound, const Settings& settings, float fromSeconds) override {
        // Clearing ended players first frees their voices for the count below. Buffers of vanished
        // sounds leave the map, but a player still using one keeps it alive.
        std::erase_if(players, [](const auto& each) { return each.second.IsOver(); });
        std::erase_if(buffers, [](const auto& each) { return !each.first; });
        // With 48 voices playing, a further effect gets 0, which is no voice, while a loop becomes
        // the 49th.
        if (players.size() >= kMostVoices && !settings.loops) return 0;

        std::shared_ptr<Buffer>& buffer = buffers[&sound];
        if (!buffer) buffer = std::make_shared<Buffer>(sound);
        const Player& player = players.try_emplace(++lastVoice, buffer).first->second;
        player.Apply(settings);
        alSourcef(player.name, AL_SEC_OFFSET, fromSeconds);
        alSourcePlay(player.name);
        return lastVoice;
    }

    void Adjust(Voice voice, const Settings& settings) override {
        // A voice that is 0, stopped or already cleared away is not found, and nothing happens.
        if (const auto found = players.find(voice); found != players.end()) found->second.Apply(settings);
    }

    void Stop(Voice voice) override { players.erase(voice); }

private:
    // Shared by all instances and counted up before use, so voices start at 1 and a number kept
    // from earlier speakers does not name a new player.
    static inline Voice lastVoice = 0;

    // The order matters: members go in reverse, so sources are deleted before buffers, and both
    // while the context and its device still exist.
    Device device;
    Context context;
    std::unordered_map<Ref<const Sound>, std::shared_ptr<Buffer>> buffers;
    std::map<Voice, Player> players;
};

}  // namespace

std::unique_ptr<SoundOutput> OpenSpeakers() {
    Device device(alcOpenDevice(nullptr));
    // Without a device the context stays null. On failure the handles close whatever was opened,
    // the context before its device.
    Context context(device ? alcCreateContext(device.get(), nullptr) : nullptr);
    if (!context || !alcMakeContextCurrent(context.get())) {
        Log::Info("There is no sound device; the game is silent.");
        return nullptr;
    }
    return std::make_unique<Speakers>(std::move(device), std::move(context));
}

}  // namespace duelgate
