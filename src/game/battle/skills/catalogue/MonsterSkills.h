#pragma once

#include <map>
#include <vector>

#include "game/battle/skills/CoolTimeSkill.h"

namespace duelgate {

class Fx_Switch;

/// A lasting aura of the monster: enemy non-buildings within `range` deal `decreaseDmgPercent` less damage. Starts on
/// the monster's first battle step and runs while it lives; a unit that leaves the range and comes back gets the
/// effect again.
class Skill_ST_M001 final : public SkillComponent {
public:
    static constexpr const char* SkillFxKey = "KFX_0034";

    void RegistEvent() override;
    void Initialize() override;
    void DataSetting(const DataTexts& data) override;
    bool CheckUseableSkill() override { return true; }
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    CLIENT_CALL(RpcSpawnSkillFx);
    CLIENT_CALL(RpcEndSkillFx);

    float range = 0;
    float decreaseDmgPercent = 0;

private:
    std::map<uint32_t, Ref<Unit>> effectAppliedTargets;
    std::vector<Ref<Unit>> removeUnits;
    bool isOnPassive = false;
    Ref<Fx_Switch> skillFx;
};

/// A cool-time strike on the monster's target: `dmg` skill damage to every enemy within `range` of the target, and a
/// stun of `stunTime` for those that survive.
class Skill_ST_M002 final : public CoolTimeSkill {
public:
    void Describe(Fields& fields) override;
    void RegistEvent() override;
    void DataSetting(const DataTexts& data) override;
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    CLIENT_CALL(RpcSkillShot, uint32_t netId);

    float range = 0;
    int dmg = 0;
    float stunTime = 0;
    std::string castingFx = "KFX_0035";

private:
    void Finish();
};

}  // namespace duelgate
