#pragma once

#include "game/ui/framework/UIBase.h"

namespace duelgate {

class SpellStone;

/// The marker over the spell stone that a spell card is being put on.
// PENDING: the spell-stone marker; only what the placement calls is declared.
class InGameUI_AllocatingSpellStone : public UIBase {
public:
    using UIBase::Open;
    void Open(Ref<SpellStone> stone);
    void SetTargetSpellStone(Ref<SpellStone> stone);
};

}  // namespace duelgate
