#pragma once

#include "game/ui/framework/UIBase.h"

namespace duelgate {

class SpellStone;
class UIManager_InGame;

/// The marker over the spell stone that a spell card being placed would take. It follows its stone every fixed step.
class InGameUI_AllocatingSpellStone : public UIBase {
public:
    /// Opens only when a stone is stored.
    void Open() override;
    void Open(Ref<SpellStone> stone);

    /// Only stores the stone; the marker moves at the next fixed step.
    void SetTargetSpellStone(Ref<SpellStone> stone) { targetSpellStone = stone; }
    Ref<SpellStone> TargetSpellStone() const { return targetSpellStone; }

protected:
    void OnFixedStep() override;

private:
    void PlaceOverStone();

    Ref<UIManager_InGame> uiManager;
    Ref<SpellStone> targetSpellStone;
};

}  // namespace duelgate
