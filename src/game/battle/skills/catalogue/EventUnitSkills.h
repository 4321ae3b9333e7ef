#pragma once

#include <string>

#include "game/battle/skills/AttackCountSkill.h"
#include "game/battle/skills/catalogue/CastingSteps.h"
#include "game/match/HandCardData.h"

namespace duelgate {

class Fx_Switch;

/// When the unit dies, summons sub-units of `summonUnitKey` at the skill's level beside it: one at each offset −1, 1,
/// 3 … world units along its right-hand side while the offset is below `summonCount`.
class Skill_ST_0013 final : public SkillComponent {
public:
    static constexpr const char* summonFx = "KFX_0018";

    /// How long a monster phase waits for the summoned units before it may end for want of fighters.
    static constexpr float kSpawnWaitSeconds = 1;

    void DataSetting(const DataTexts& data) override;
    void Initialize() override { ClearSkill(); }
    void RegistEvent() override;
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    CLIENT_CALL(RpcActiveSkill);

    int summonCount = 0;
    std::string summonUnitKey;
};

/// Charged by normal attacks: turns to its target, aims for `delayTime` seconds and fires a shot that deals
/// `damageCoef` of the unit's damage and stuns a survivor for `stunTime` seconds.
class Skill_ST_0014 final : public CastingSteps<AttackCountSkill> {
public:
    static constexpr const char* readyFxKey = "KFX_0016";
    static constexpr const char* shotFxKey = "KFX_0016_1";
    static constexpr const char* hitFxKey = "KFX_0017";

    /// The unit faces its target when the angle to it is below this, in degrees.
    static constexpr float kFacingAngle = 5.0f;

    /// From the shot to its hit.
    static constexpr float kShotSeconds = 0.1f;

    void DataSetting(const DataTexts& data) override;
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;
    void ClientCastingSkill() override;

    CLIENT_CALL(RpcSkillShot, uint32_t targetNetId);

    float delayTime = 0;
    float damageCoef = 0;
    float stunTime = 0;

private:
    Routine ApplyEffect(Ref<Unit> target);
};

/// Every hit that the unit deals and its target survives puts Frostbite of `slowRate` for `slowTime` seconds on the
/// unit's current target.
class Skill_ST_0015 final : public SkillComponent {
public:
    void DataSetting(const DataTexts& data) override;
    void Initialize() override { isBreakSkill = false; }
    void RegistEvent() override;
    bool CheckUseableSkill() override { return true; }
    bool CheckUseableSkillByProjectile(const std::string& /*projectileName*/) { return true; }
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    float slowRate = 0;
    float slowTime = 0;
};

/// When the unit's card is placed, the spell card `spellCardKey` at the skill's level goes into the side's deck as
/// the next card. The unit wears a marker while it carries the skill.
class Skill_ST_0016 final : public SkillComponent {
public:
    static constexpr const char* fxKey = "KFX_0048";

    void DataSetting(const DataTexts& data) override;
    void Initialize() override { ClearSkill(); }
    void RegistEvent() override;
    bool CheckUseableSkill() override;
    void UseSkill() override {}
    Routine ActiveSkill(std::string targetName) override;

    /// The card for the deck.
    DeckInCardData SetNextCard();

    CLIENT_CALL(RpcCreateFx);

    std::string spellCardKey;

private:
    Ref<Fx_Switch> clientFx;
};

/// Once per battle phase, when a hit leaves the unit at or below `skillActiveHpRate` of its maximum hit points,
/// frightens the enemies within `range` for `fearTime` seconds.
class Skill_ST_0017 final : public CastingSteps<SkillComponent> {
public:
    static constexpr const char* castingFx = "KFX_0009";

    void DataSetting(const DataTexts& data) override;
    void Initialize() override { isBreakSkill = false; }
    void RegistEvent() override;
    bool CheckUseableSkill() override;
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;
    void ClientCastingSkill() override;

    int SkillActiveHp() const;
    bool IsActived() const { return isActived; }

    float skillActiveHpRate = 0;
    float range = 0;
    float fearTime = 0;

private:
    void BattlePhaseEnd();

    bool isActived = false;
};

}  // namespace duelgate
