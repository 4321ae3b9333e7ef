#pragma once

#include "platform/object/Component.h"

namespace duelgate {

/// The warning sign where a spell will strike.
// PENDING: the spell sign.
class SpellSignEffect : public Component {
public:
    /// `spellArea` in world units, `spellActiveTime` in seconds.
    void SetSpellSignEffect(float spellArea, float spellActiveTime);
};

}  // namespace duelgate
