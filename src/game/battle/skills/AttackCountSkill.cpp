/*
 * Charges a skill with a count of landed attacks. Unit events drive it: one adds to the count, one
 * compares it with needAttackCount, and one starts the use. Initialize and a mana burn hit both
 * empty the count, a synced field whose change hook raises the gauge event.
 */
#include "game/battle/skills/AttackCountSkill.h"

#include <algorithm>
#include <cmath>

#include "game/battle/units/Unit.h"
#include "platform/log/Log.h"
#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"

namespace duelgate {

void AttackCountSkill::Describe(Fields& fields) {
    SkillComponent::Describe(fields);
    fields.Optional("needAttackCount", needAttackCount);
}

void AttackCountSkill::RegistEvent() {
    if (!BeginRegistEvent()) return;
    SkillEvents& events = refUnit->skillEvents;
    events.OnCheckUseableSkillFromAttack.Add(this, &AttackCountSkill::CheckUseableSkill);
    events.OnUseSkillAtAttack.Add(this, &AttackCountSkill::UseSkill);
    events.OnSkillUpdateFromAttack.Add(this, &AttackCountSkill::UpdateCondition);
    events.OnBreakChanneling.Add(this, &AttackCountSkill::BreakSkill);
    RegistActionEvent();
}

void AttackCountSkill::RegistActionEvent() {
    if (!refUnit) return;  // Not set up yet: its set-up subscribes.
    AddOnce(refUnit->unitActionEvents.OnAttacked, this, &AttackCountSkill::ManaBurn);
}

void AttackCountSkill::Initialize() {
    CurrentAttackCount(0);
    isUseSkill = false;
    isBreakSkill = false;
}

void AttackCountSkill::RecoverySkillGauge(float percent, float fixed) {
    int32_t count = currentAttackCount;
    if (percent > 0) {
        // The percent part adds at most one full charge: with a need of 8 it adds no more than 8,
        // whatever the percent.
        const int32_t share = ShareHalfEven(needAttackCount, percent);
        count += std::min(share, needAttackCount.Get());
    }
    // The fixed part has no cap and loses its fraction, so 2.9 adds 2. The sum may pass the need,
    // which the >= in CheckUseableSkill accepts.
    count += static_cast<int32_t>(fixed);
    CurrentAttackCount(count);
}

bool AttackCountSkill::CheckUseableSkill() {
    // The count is tested first, so the base check, which reads refUnit, runs only on a full
    // charge.
    return currentAttackCount >= needAttackCount && SkillComponent::CheckUseableSkill();
}

float AttackCountSkill::GetSkillActiveCoolRate() const {
    return static_cast<float>(currentAttackCount) / static_cast<float>(needAttackCount);
}

void AttackCountSkill::ManaBurn(const AttackInfo& info) {
    if (!IsServer() || !HasAny(info.dmgType, DamageType::ManaBurn)) return;
    Log::Info("######### MANA BURN !! ({0} / {1})", Name(), NetId());
    CurrentAttackCount(0);
}

void AttackCountSkill::UpdateCondition() {
    if (refUnit->IsSilenced()) return;
    CurrentAttackCount(currentAttackCount + 1);
}

void AttackCountSkill::ChangeAttackCount(int32_t count) {
    currentAttackCount = count;
    onUpdateSkillActiveRateUi.Raise();
}

}  // namespace duelgate
