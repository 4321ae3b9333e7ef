/*
 * Packs 16-bit samples into bytes and unpacks them again. `Encode` writes two bytes for a sample,
 * `Make` keeps them in a new sound, and `ReadSamples` undoes the packing by adding up the steps.
 * The rate and the count are described fields, apart from the bytes.
 */
#include "platform/audio/Sound.h"

#include "platform/object/Fields.h"

namespace duelgate {

REGISTER_ASSET(Sound);

void Sound::Describe(Fields& fields) {
    fields.Required("rate", sampleRate);
    fields.Required("samples", sampleCount);
}

// Each sample is stored as its difference from the one before, low byte first: a bundle compresses that far better.
std::string Sound::Encode(const std::vector<int16_t>& samples) {
    std::string bytes;
    int16_t previous = 0;
    for (const int16_t sample : samples) {
        // The step wraps at 16 bits and loses nothing: from 32767 to -32768 it is -65535, stored
        // as 1, and `ReadSamples` wraps 32767 + 1 back to -32768.
        const auto step = static_cast<uint16_t>(sample - previous);
        bytes += static_cast<char>(step & 0xFF);
        bytes += static_cast<char>(step >> 8);
        previous = sample;
    }
    return bytes;
}

std::unique_ptr<Sound> Sound::Make(int rate, const std::vector<int16_t>& samples) {
    auto sound = std::make_unique<Sound>();
    sound->sampleRate = rate;
    sound->sampleCount = static_cast<int>(samples.size());
    sound->KeepBytes(Encode(samples));
    return sound;
}

std::vector<int16_t> Sound::ReadSamples() const {
    const std::string bytes = ReadBytes();
    // The division drops an odd last byte.
    std::vector<int16_t> samples(bytes.size() / 2);
    int16_t previous = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const int step = static_cast<uint8_t>(bytes[2 * i]) | static_cast<uint8_t>(bytes[2 * i + 1]) << 8;
        samples[i] = previous = static_cast<int16_t>(previous + step);
    }
    return samples;
}

}  // namespace duelgate
