#pragma once

#include "game/battle/skills/SkillComponent.h"

namespace duelgate {

class Character;

/// The common part of the class synergies: every character of a class carries the class's skill. When a character's
/// placement ends it counts the placed characters of its class on its side; from the first threshold on it is entered
/// in its field's list of placed characters, and at every later battle start it casts, shows "KFX_0039" and
/// strengthens the own non-building units within `range` by the fraction of its count.
class SynergySkillType : public SkillComponent {
public:
    static constexpr const char* FxKey = "KFX_0039";
    static constexpr float kBattleStartDelaySeconds = 0.4f;

    void RegistEvent() override;

    /// The removal of its placed-character entry, on the unit's death.
    void RegistActionEvent() override;
    void Initialize() override;
    void DataSetting(const DataTexts& data) override;
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    /// Takes `curCnt` and answers whether it reached the first threshold.
    virtual bool CheckUseableSkillAtAllocateEnd();

    /// The fraction of `curCnt`: that of the highest threshold it reached, else 0.
    float Fraction() const;

    int CurrentCount() const { return curCnt; }

    Ref<Character> refCharacter;
    float range = 4.0f;
    int firstCount = 0;
    int secondCount = 0;
    int thirdCount = 0;
    float firstAddMaxHpPerc = 0;
    float secondAddMaxHpPerc = 0;
    float thirdAddMaxHpPerc = 0;

protected:
    /// The fixed thresholds and fractions of the class.
    virtual void SetClassValues() = 0;

    /// Whether `other` carries a skill of this one's type.
    virtual bool IsSameClass(const Character& other) const = 0;

    /// Whether a unit of this kind gets an entry.
    virtual bool IsEntered() const;

    /// What the action does to one unit in range.
    virtual void Apply(Unit& unit, float fraction) = 0;

    int curCnt = 0;

private:
    void RegistAllocatedCharacter();
    void RemoveAllocatedCharacter(Ref<Unit> unit, bool isCompleteDie);
};

/// 3 / 6 / 9 fighters: the units around get a Strengthen status effect of 5 / 10 / 15 % without end.
class SkillType_Fighter final : public SynergySkillType {
protected:
    void SetClassValues() override;
    bool IsSameClass(const Character& other) const override;
    void Apply(Unit& unit, float fraction) override;
};

/// 3 / 6 / 9 warriors: the units around gain 5 / 10 / 15 % of their maximum hit points as extra maximum hit points.
class SkillType_Warrior final : public SynergySkillType {
public:
    /// The extra maximum hit points of `maxHp` × `fraction`, a half to the even neighbour.
    static int ExtraHp(int maxHp, float fraction);

protected:
    void SetClassValues() override;
    bool IsSameClass(const Character& other) const override;
    void Apply(Unit& unit, float fraction) override;
};

/// 4 / 8 / 12 magicians would refill skill gauges by 10 / 20 / 30 %; its placement check always refuses.
class SkillType_Magician final : public SynergySkillType {
public:
    bool CheckUseableSkillAtAllocateEnd() override { return false; }

protected:
    void SetClassValues() override;
    bool IsSameClass(const Character& other) const override;
    bool IsEntered() const override;
    void Apply(Unit& unit, float fraction) override;
};

}  // namespace duelgate
