#pragma once

#include <cstdint>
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

    /// The bytes that a bundle holds for these samples.
    static std::string Encode(const std::vector<int16_t>& samples);

private:
    int sampleRate = 0;
    int sampleCount = 0;
};

}  // namespace duelgate
