#pragma once

#include <string>
#include <vector>

#include "game/battle/skills/CoolTimeSkill.h"
#include "game/battle/units/FieldType.h"
#include "game/battle/units/Unit.h"

namespace duelgate {

class Movement;
class PlayerInfo;

/// Keeps a card key and answers the start of each standby with a use that does nothing.
class Skill_ST_0038 final : public SkillComponent {
public:
    void RegistEvent() override;
    void Initialize() override {}
    void DataSetting(const DataTexts& data) override;
    void UseSkill() override {}
    Routine ActiveSkill(std::string targetName) override;

    std::string cardKey;
};

/// A nexus runner: every hit on a nexus deals `dmg` more, the unit walks `addPerMoveSpeed` faster and as a very heavy
/// walker.
class Skill_ST_0039 final : public SkillComponent {
public:
    void RegistEvent() override;
    void Initialize() override {}
    void DataSetting(const DataTexts& data) override;
    Routine ActiveSkill(std::string targetName) override;

    /// On the wave spawn, which nothing raises: the nexus first.
    void SetPriorityTarget();
    int UpdateAttakNexusDamage(int damage) const { return damage + dmg; }
    void SetMoveWeight(Ref<Movement> movement);
    float AddedMoveSpeed(float speed) const { return speed + speed * addPerMoveSpeed; }

    int dmg = 1;
    float addPerMoveSpeed = 0.001f;
};

/// Every cool time, hastens the own non-building units within `range` by `incSpdPerc` for one cool time.
class Skill_ST_0040 final : public CoolTimeSkill {
public:
    static constexpr const char* fxKey = "KFX_0042";

    void DataSetting(const DataTexts& data) override;
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;
    void ClientCastingSkill() override;

    float range = 0;
    float incSpdPerc = 0;

protected:
    void OnDisable() override { Initialize(); }
};

/// Raises its side's unit limit by `incMaxAllocateCnt` while its unit lives.
///
/// A pooled unit may come back on the other side, so the raise follows the unit: at every spawn, once the unit is
/// alive again, it leaves the side it served and joins its current side, whose limit it recomputes.
///
/// The side's hook answers with its last subscriber alone, which may be a unit that has died while another lives.
/// So every subscriber answers for all of them: the limit plus the raise of each living unit that serves the side.
class Skill_ST_0041 final : public SkillComponent {
public:
    void SetReferenceUnit(Ref<Unit> unit) override;
    void RegistEvent() override;
    void Initialize() override {}
    void DataSetting(const DataTexts& data) override;
    Routine ActiveSkill(std::string targetName) override;

    /// The side's limit: raised by each skill of this kind that serves the side while its unit is alive and active.
    int OnAddedMaxAllocate(int limit) const;

    /// The side whose limit the skill answers for, if any.
    Ref<PlayerInfo> ServedSide() const { return servedSide; }

    int incMaxAllocateCnt = 1;

private:
    /// Moves the subscription to the unit's current side and recomputes that side's limit.
    void JoinCurrentSide();
    Routine JoinOnceAlive();

    /// Its own raise, while its unit is alive and active.
    int OwnRaise() const;

    /// Every skill of this kind that has served a side.
    static std::vector<Ref<Skill_ST_0041>>& AllServing();

    Ref<PlayerInfo> servedSide;
    RoutineHandle joining;
};

/// 2 s after each standby starts, adds `incIncome` tenths of cost to its side and shows the gain over its unit.
class Skill_ST_0042 final : public SkillComponent {
public:
    static constexpr float kCastingDelaySeconds = 2;

    void RegistEvent() override;
    void Initialize() override {}
    void DataSetting(const DataTexts& data) override;
    Routine ActiveSkill(std::string targetName) override;
    void ClientCastingSkill() override;

    /// The standby's use: the gain, when the unit is alive and active.
    void UseStandbySkill();

    int turnCount = 1;
    int incIncome = 10;

private:
    Routine SkillCastingDelay();
};

}  // namespace duelgate
