#pragma once

#include "game/battle/skills/SkillComponent.h"

namespace duelgate {

/// A skill whose charge fills with time spent in battle. The server's charge decides; each client runs the same tick
/// only to animate its gauge, and `Initialize` empties every gauge after a use.
class CoolTimeSkill : public SkillComponent {
public:
    void Describe(Fields& fields) override;

    /// Check and use on the unit's server step, and the break.
    void RegistEvent() override;
    void Initialize() override;
    void RecoverySkillGauge(float percent, float fixed) override;
    bool CheckUseableSkill() override;
    float GetSkillActiveCoolRate() const override;
    void SetZeroActiveCoolRate() override { currentCoolTime = 0; }

    /// One fixed step of charging: only while the unit fights, the skill is idle and the unit is not silenced.
    virtual void FixedUpdate();

    float CurrentCoolTime() const { return currentCoolTime; }
    void SetCurrentCoolTime(float seconds) { currentCoolTime = seconds; }

    Synced<float> coolTime{this};

    CLIENT_CALL(RpcSetCoolTime, float time);

protected:
    void OnFixedStep() override { FixedUpdate(); }

    float currentCoolTime = 0;
};

}  // namespace duelgate
