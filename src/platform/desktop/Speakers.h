#pragma once

#include <memory>

#include "platform/audio/SoundOutput.h"

namespace duelgate {

/// Opens the default sound device; sources are heard for as long as the result exists. With no device it says so in
/// the log and answers null, and the game goes on in silence.
std::unique_ptr<SoundOutput> OpenSpeakers();

}  // namespace duelgate
