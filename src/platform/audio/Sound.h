#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"

namespace duelgate {

/// A sound effect or a piece of music, in one channel. Its samples stay packed until a device plays it.
class Sound final : public Asset {
public:
    void Describe(Fields& fields) override;

    float Seconds() const { return sampleRate > 0 ? static_cast<float>(sampleCount) / sampleRate : 0; }
    int SampleRate() const { return sampleRate; }

    /// Unpacks the samples anew.
    std::vector<int16_t> ReadSamples() const;

    /// Samples made while the program runs, such as the sound of a film.
    static std::unique_ptr<Sound> Make(int rate, const std::vector<int16_t>& samples);

    /// The bytes that a bundle holds for these samples.
    static std::string Encode(const std::vector<int16_t>& samples);

private:
    int sampleRate = 0;
    int sampleCount = 0;
};

}  // namespace duelgate
