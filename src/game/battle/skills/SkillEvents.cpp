/*
 * Empties 18 of the 30 hooks and leaves the subscribers of the other twelve in place, among them
 * those for dying, for destruction and for battle start. The hooks themselves stay, so skills can
 * subscribe to them again afterwards.
 */
#include "game/battle/skills/SkillEvents.h"

namespace duelgate {

void SkillEvents::Initialize() {
    OnSkillUpdateAtAllocateEnd.RemoveAll();
    OnCheckUseableSkillAtAllocateEnd.RemoveAll();
    OnUseSkillAtAllocateEnd.RemoveAll();
    OnCheckUseableSkillFromAttack.RemoveAll();
    OnUseSkillAtAttack.RemoveAll();
    OnUseSkillAtGiveDamage.RemoveAll();
    OnUseSkillAtPosition.RemoveAll();
    OnCheckUseableSkillAtUpdate.RemoveAll();
    OnUseSkillAtUpdate.RemoveAll();
    OnSkillUpdateFromAttackedDamageBefore.RemoveAll();
    OnSkillUpdateFromAttackedDamageAfter.RemoveAll();
    OnAddedDamage.RemoveAll();
    OnAddedNexusDamage.RemoveAll();
    OnAddedMoveSpeed.RemoveAll();
    OnSkillUpdateFromMove.RemoveAll();
    OnSkillUpdateFromBattelPhaseEnd.RemoveAll();
    OnUseSkillAtStandbyStart.RemoveAll();
    OnUseSkillAtStandbyEnd.RemoveAll();
}

}  // namespace duelgate
