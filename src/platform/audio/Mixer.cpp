/*
 * Keeps a volume for the groups that have been set and answers 1 for the rest, so emptying the map
 * at shutdown puts them back to 1.
 */
#include "platform/audio/Mixer.h"

#include <map>

#include "platform/loop/FrameLoop.h"
#include "platform/math/Scalar.h"

namespace duelgate {
namespace {

std::map<SoundGroup, float> volumes;

const FrameHook reset(FramePhase::Shutdown, [] { volumes.clear(); });

}  // namespace

float Mixer::Volume(SoundGroup group) {
    const auto found = volumes.find(group);
    return found == volumes.end() ? 1 : found->second;
}

void Mixer::SetVolume(SoundGroup group, float volume) {
    volumes[group] = Saturate(volume);
    // Comes after the write, so that a listener that asks for `Volume` gets the new one.
    onChanged.Raise();
}

}  // namespace duelgate
