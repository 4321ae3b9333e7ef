#pragma once

#include "game/battle/skills/SkillComponent.h"

namespace duelgate {

struct AttackInfo;

/// A skill whose charge fills with the unit's landed normal attacks, and is used in place of the next one once full. A
/// hit whose damage type carries ManaBurn empties it.
class AttackCountSkill : public SkillComponent {
public:
    void Describe(Fields& fields) override;

    /// Check and use in place of a due attack, the count after a landed one, and the break.
    void RegistEvent() override;

    /// Mana burn on the unit's `OnAttacked`.
    void RegistActionEvent() override;

    void Initialize() override;
    void RecoverySkillGauge(float percent, float fixed) override;
    bool CheckUseableSkill() override;
    float GetSkillActiveCoolRate() const override;
    void SetZeroActiveCoolRate() override { CurrentAttackCount(0); }

    virtual void ManaBurn(const AttackInfo& info);

    /// One more landed attack, unless the unit is silenced.
    virtual void UpdateCondition();

    int32_t CurrentAttackCount() const { return currentAttackCount; }
    void CurrentAttackCount(int32_t count) { currentAttackCount = count; }

    Synced<int32_t> needAttackCount{this};
    Synced<int32_t> currentAttackCount{this, &AttackCountSkill::ChangeAttackCount};

protected:
    void ChangeAttackCount(int32_t count);
};

}  // namespace duelgate
