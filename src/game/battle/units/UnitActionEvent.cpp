/*
 * Drops the handlers of each action event one by one, so a newly added event needs its own line
 * here.
 */
#include "game/battle/units/UnitActionEvent.h"

namespace duelgate {

void UnitActionEvent::Initialize() {
    OnAttack.RemoveAll();
    OnAttacked.RemoveAll();
    OnUseSkill.RemoveAll();
    OnUnitDie.RemoveAll();
    OnAttackNexus.RemoveAll();
    OnGiveAttackDamage.RemoveAll();
}

}  // namespace duelgate
