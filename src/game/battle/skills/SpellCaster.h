#pragma once

#include <string>

#include "game/battle/skills/ESpellStonePosition.h"
#include "platform/object/Component.h"

namespace duelgate {

class InGameUI_SpellButton;

/// The client's casting of a spell from a spell stone.
// PENDING: the client's spell casting; only what the match and the spell buttons call is declared.
class SpellCaster : public Component {
public:
    void Init();
    bool isCasting() const { return spellKey != "None"; }
    void SetSpell(const std::string& key, ESpellStonePosition position);
    void UseSpell();
    void CancelCasting();
    void ShowSpellCastPosition(Vec3 point);

private:
    std::string spellKey = "None";
};

}  // namespace duelgate
