#pragma once

#include <cstdint>

#include "platform/object/Ref.h"

namespace duelgate {

class Sound;

/// Makes sounds heard. Sources use the one that was made last, and work the same, in silence, while there is none.
class SoundOutput : public Tracked {
public:
    /// One playing of a sound. It is never given out twice, so one that has ended is harmless to use; 0 is none.
    using Voice = uint64_t;

    struct Settings {
        float volume = 1;
        float pitch = 1;
        bool loops = false;
    };

    static Ref<SoundOutput> Current() { return current; }

    virtual Voice Start(const Sound& sound, const Settings& settings, float fromSeconds) = 0;
    virtual void Adjust(Voice voice, const Settings& settings) = 0;
    virtual void Stop(Voice voice) = 0;

protected:
    SoundOutput() { current = this; }

private:
    static inline Ref<SoundOutput> current;
};

}  // namespace duelgate
