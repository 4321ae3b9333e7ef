#pragma once

#include "platform/routine/Event.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

NAMED_ENUM(SoundGroup, Interface, Units, Spells, Music);

/// The volume of each group of sources, from 0 to 1; 1 at first.
class Mixer {
public:
    static float Volume(SoundGroup group);
    static void SetVolume(SoundGroup group, float volume);

    static inline Event<> onChanged;
};

}  // namespace duelgate
