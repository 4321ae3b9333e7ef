/*
 * Charges a skill with elapsed time. FixedUpdate adds each step's time up to coolTime, the unit's
 * update events check and use the skill, and Initialize starts again from zero. The charge is a
 * plain field, so server and clients each keep their own.
 */
#include "game/battle/skills/CoolTimeSkill.h"

#include <algorithm>

#include "game/battle/units/Unit.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "platform/object/Fields.h"
#include "platform/time/Clock.h"

namespace duelgate {

void CoolTimeSkill::Describe(Fields& fields) {
    SkillComponent::Describe(fields);
    fields.Optional("coolTime", coolTime);
}

void CoolTimeSkill::RegistEvent() {
    if (!BeginRegistEvent()) return;
    SkillEvents& events = refUnit->skillEvents;
    events.OnCheckUseableSkillAtUpdate.Add(this, &CoolTimeSkill::CheckUseableSkill);
    events.OnUseSkillAtUpdate.Add(this, &CoolTimeSkill::UseSkill);
    events.OnBreakChanneling.Add(this, &CoolTimeSkill::BreakSkill);
    RegistActionEvent();
}

void CoolTimeSkill::Initialize() {
    isUseSkill = false;
    currentCoolTime = 0;
    // Clients count on their own, so the reset has to be sent to them.
    if (IsServer()) CallRpcSetCoolTime(0);
    isBreakSkill = false;
}

void CoolTimeSkill::RecoverySkillGauge(float percent, float fixed) {
    // Percent is a fraction: with coolTime 10, 0.3 adds 3 and 1.5 adds 10, not 15. The next
    // charging step cuts off any excess.
    if (percent > 0) currentCoolTime += std::min(coolTime * percent, coolTime.Get());
    currentCoolTime += fixed;
}

bool CoolTimeSkill::CheckUseableSkill() {
    return currentCoolTime >= coolTime && SkillComponent::CheckUseableSkill();
}

float CoolTimeSkill::GetSkillActiveCoolRate() const {
    return currentCoolTime / coolTime;
}

void CoolTimeSkill::FixedUpdate() {
    if (!GameNetworkManagerBase::Instance()) return;
    // While any of these holds, the charge pauses and nothing is lost.
    if (!refUnit || !refUnit->isActive || refUnit->isDie || !refUnit->IsBattlePosState() || isUseSkill ||
        refUnit->IsSilenced()) {
        return;
    }
    currentCoolTime = std::min(currentCoolTime + Clock::Delta(), coolTime.Get());
    onUpdateSkillActiveRateUi.Raise();
}

void CoolTimeSkill::RpcSetCoolTime(float time) {
    currentCoolTime = time;
    onUpdateSkillActiveRateUi.Raise();
}

}  // namespace duelgate
