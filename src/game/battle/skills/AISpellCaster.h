#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/battle/units/FieldType.h"
#include "platform/math/Vector.h"
#include "platform/object/Ref.h"
#include "platform/routine/Routine.h"

namespace duelgate {

class SpellStone;

/// Casts the spell on one of the computer opponent's stones: waits its delay, asks its finder for a point and casts
/// there as a player's cast would (spawn, invoke, free the stone).
class AISpellCaster {
public:
    struct Configure {
        FieldType ownerField = FieldType::NONE;
        std::string spellKey;
        int level = 1;
        float delay = 0;  ///< Seconds of frame time.
        Ref<SpellStone> spellStone;
    };

    struct CastInfo {
        Vec3 pos{};
        bool cancelCasting = false;  ///< No suitable point: do not cast.
    };

    using FindCastPosition = std::function<CastInfo(const AISpellCaster&)>;

    /// Takes the configuration and forgets every immediate condition.
    void Initialize(const Configure& configure);

    /// Cuts the delay short while it answers true. Of several, the last one's answer counts.
    void RegistImmediateCastCondition(std::function<bool()> condition);
    void RegistFindTargetPosition(FindCastPosition finder) { onFindCastPosition = std::move(finder); }

    /// One wait and cast.
    Routine Cycle();

    FieldType ownerField = FieldType::NONE;
    std::string spellKey;
    int level = 1;
    float delay = 0;
    Ref<SpellStone> spellStone;

private:
    std::vector<std::function<bool()>> onImmediateCastCondition;
    FindCastPosition onFindCastPosition;
};

/// One builder per spell that the computer opponent can cast; they differ only in how they pick the point.
class AISpellCasterFactory {
public:
    static AISpellCaster CreateSpellCaster_S0001(const AISpellCaster::Configure& configure);
    static AISpellCaster CreateSpellCaster_S0002(const AISpellCaster::Configure& configure);
    static AISpellCaster CreateSpellCaster_S0003(const AISpellCaster::Configure& configure);
    static AISpellCaster CreateSpellCaster_S0004(const AISpellCaster::Configure& configure);
    static AISpellCaster CreateSpellCaster_S0005(const AISpellCaster::Configure& configure);
    static AISpellCaster CreateSpellCaster_S0006(const AISpellCaster::Configure& configure);
    static AISpellCaster CreateSpellCaster_S0007(const AISpellCaster::Configure& configure);
    static AISpellCaster CreateSpellCaster_S1001(const AISpellCaster::Configure& configure);
};

}  // namespace duelgate
