// What the skills' tests share: the real battlefield with every template of the tables, a skill row from its texts,
// and a skill given to a served unit.
#pragma once

#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "game/battle/SkillField.h"
#include "game/battle/skills/SkillData.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/PlayerField.h"
#include "game/match/GameManagerBase.h"
#include "game/match/MatchWorld.h"

namespace duelgate::test {

/// A match server with the real battlefield, the spawner and every unit and monster template of the tables, in the
/// battle of turn 1. With `lockAi` the units stand still and do not attack, so that each skill is used when the test
/// says; their charges fill all the same.
struct RealField : MatchWorld {
    explicit RealField(bool lockAi = true);
    ~RealField();

    /// The phase of turn 1.
    void State(EStateType state);
    void Battle(bool isBattle) { State(isBattle ? EStateType::Battleable : EStateType::Allocateable); }

    static Ref<Character> Spawn(const std::string& key, FieldType side, Vec3 position,
                                EPositionState state = EPositionState::Battle);
    static Ref<Character> Spawn(const std::string& key, FieldType side, Vec3 position, Quat rotation,
                                EPositionState state = EPositionState::Battle);

    Ref<PlayerField> Field(FieldType side) const;

    Ref<GameManagerBase> game;
    Ref<IngameMapGroup> map;
};

/// World units to a tile of the real field, in which the skills' rows give their ranges.
inline float Tile() {
    return FieldArea::tileSizeAvg;
}

/// The unit's skill of the class; a unit without one fails the test.
template <class Skill>
Ref<Skill> SkillOf(const Ref<Unit>& unit) {
    const Ref<Skill> skill = unit ? unit->GetObject()->template FindComponent<Skill>() : nullptr;
    EXPECT_TRUE(skill);
    return skill;
}

/// A skill row of the given texts, Data1 first; a null leaves the slot empty.
SkillData Row(std::initializer_list<const char*> texts);

/// Makes the unit's skill of the class its only one, set up from `row` at level 1.
template <class Skill>
Ref<Skill> GiveSkill(const Ref<StateTestUnit>& unit, const SkillData& row) {
    const Ref<Skill> skill = unit->GetObject()->template FindComponent<Skill>();
    unit->skillComponents = {skill};
    skill->SetSkillData(row, 1);
    skill->SetReferenceUnit(unit);
    return skill;
}

}  // namespace duelgate::test
