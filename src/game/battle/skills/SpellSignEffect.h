#pragma once

#include <string>

#include "platform/object/Component.h"

namespace duelgate {

/// The warning sign on the ground where a spell was cast, on every client: a circle of the spell's area and a second
/// one that grows to it until the spell strikes, when the sign goes back to the pool.
class SpellSignEffect : public Component {
public:
    /// The circles' scale for an area of one world unit.
    static constexpr float kCircleScale = 0.2f;

    void Describe(Fields& fields) override;

    /// `spellArea` in world units, `spellActiveTime` in unscaled seconds. Once per cast: a running sign ignores it.
    void SetSpellSignEffect(float spellArea, float spellActiveTime);

    /// Back to the pool, cleared.
    void Destroy();

    bool IsSet() const { return isSet; }
    float Timer() const { return timer; }

protected:
    void OnFrame() override;

private:
    std::string key = "CFX_0019";
    Ref<Object> mainSpellAreaCircle;
    Ref<Object> spellActiveTimingCircle;
    bool isSet = false;
    float timer = 0;
    float spellActiveTime = 0;
};

}  // namespace duelgate
