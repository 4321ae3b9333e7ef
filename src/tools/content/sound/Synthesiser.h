#pragma once

#include <cstdint>
#include <vector>

#include "tools/content/sound/Score.h"

namespace duelgate::tools {

inline constexpr int kSampleRate = 32000;

/// How many samples `Synthesise` gives, without making them.
size_t SampleCount(const Score& score);

/// The same score always gives the same samples. An effect begins and ends in silence; in a loop, what rings on past
/// the end is heard at the start.
std::vector<int16_t> Synthesise(const Score& score);

}  // namespace duelgate::tools
