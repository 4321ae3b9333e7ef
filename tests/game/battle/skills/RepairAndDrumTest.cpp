// The shed that repairs the buildings around it and the drum that hastens the units around it: buildings of the
// roster, on their real templates and in whole matches of random play.
#include <algorithm>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/battle/skills/SkillFixtures.h"
#include "game/battle/skills/catalogue/BuildingSkillTypes.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/UnitStateController.h"
#include "game/match/GameTurnBase.h"
#include "platform/math/Scalar.h"
#include "support/MarkedUses.h"
#include "support/SeededMatch.h"

namespace duelgate::test {
namespace {

constexpr Vec3 kSouthTile{-3, 0, 17};  // A tile of the south half.

TEST(skills, the_shed_and_the_drum_are_buildings_with_their_rows) {
    RealField field;
    const Ref<Character> shed = RealField::Spawn("C2003", FieldType::SOUTH, kSouthTile);
    const Ref<Character> drum = RealField::Spawn("C2004", FieldType::SOUTH, kSouthTile + Vec3{6, 0, 0});
    ASSERT_TRUE(shed && drum);
    for (const Ref<Character>& building : {shed, drum}) {
        EXPECT_EQ(building->unitType(), EUnitType::Building) << building->unitKey;
        EXPECT_TRUE(SkillOf<SkillType_Building>(building)) << building->unitKey;
    }
    const Ref<SkillType_BuildingRepair> repair = SkillOf<SkillType_BuildingRepair>(shed);
    ASSERT_TRUE(repair);
    EXPECT_FLOAT_EQ(repair->repairRate, 0.15f);
    const Ref<SkillType_AuraSE_Building> beat = SkillOf<SkillType_AuraSE_Building>(drum);
    ASSERT_TRUE(beat);
    EXPECT_EQ(beat->unitSEState, EUnitStatusEffectState::Haste);
    EXPECT_FLOAT_EQ(beat->amount, 0.2f);
    EXPECT_FLOAT_EQ(beat->coolTime.Get(), 4);
    EXPECT_FLOAT_EQ(beat->range / 4, repair->range / 15) << "the shed reaches the whole of its grid";
    // The prices of their rows: a wall's 500 hit points a point, less the skill.
    EXPECT_EQ(shed->GetMaxHp(), 700);
    EXPECT_EQ(drum->GetMaxHp(), 1140);
}

float Haste(const Ref<Unit>& unit) {
    return unit->unitStateCon->GetStatusEffectValue(EUnitStatusEffectApplyPartType::Speed,
                                                    EUnitStatusEffectApplyType::Percent);
}

// What counts as a use of the two: a repair that gives back hit points and a beat whose haste an ally takes. A beat
// that finds its ally gone a frame later is in use all the same, and a repair with nothing damaged in reach still runs.
TEST(skills, the_shed_and_the_drum_are_used_only_when_a_building_gains_hit_points_or_an_ally_is_hastened) {
    RealField field;
    MarkedUses marks;
    const auto used = [&] {
        std::vector<std::string> keys;
        for (const SkillComponent* skill : marks.Look()) keys.push_back(skill->SkillKey());
        return keys;
    };
    const Ref<Character> drum = RealField::Spawn("C2004", FieldType::SOUTH, kSouthTile);
    const Ref<Character> fencer = RealField::Spawn("C0003", FieldType::SOUTH, kSouthTile + Vec3{Tile(), 0, 0});
    const Ref<SkillType_AuraSE_Building> beat = SkillOf<SkillType_AuraSE_Building>(drum);
    ASSERT_TRUE(fencer && beat);
    EXPECT_TRUE(used().empty());

    // The ally leaves before the beat lands: the beat aborts.
    beat->SetCurrentCoolTime(beat->coolTime);
    beat->UseSkill();
    ASSERT_TRUE(beat->IsUseSkill());
    fencer->GetObject()->SetPosition(kSouthTile + Vec3{8 * Tile(), 0, 0});
    for (int frame = 0; frame < 40; ++frame) {
        field.stage.Frame();
        EXPECT_TRUE(used().empty()) << "frame " << frame;
    }
    EXPECT_FALSE(beat->IsUseSkill());
    EXPECT_EQ(Haste(fencer), 0);

    // In reach, the ally is hastened by the row's 20 %, and that is one use.
    fencer->GetObject()->SetPosition(kSouthTile + Vec3{Tile(), 0, 0});
    beat->SetCurrentCoolTime(beat->coolTime);
    beat->UseSkill();
    field.stage.Frame();
    EXPECT_EQ(used(), std::vector<std::string>{"ST_Drum"});
    EXPECT_FLOAT_EQ(Haste(fencer), 0.2f);
    field.stage.Frame();
    EXPECT_TRUE(used().empty()) << "one beat, one use";

    // The shed's repair with nothing damaged in reach gives nothing back; with a damaged wall it does.
    const Ref<Character> shed = RealField::Spawn("C2003", FieldType::SOUTH, kSouthTile + Vec3{0, 0, 2 * Tile()});
    const Ref<Character> wall =
        RealField::Spawn("C2001", FieldType::SOUTH, kSouthTile + Vec3{2 * Tile(), 0, 2 * Tile()});
    const Ref<SkillType_BuildingRepair> repair = SkillOf<SkillType_BuildingRepair>(shed);
    ASSERT_TRUE(wall && repair);
    repair->UseSkill();
    field.stage.Run(1);
    EXPECT_TRUE(used().empty());
    wall->nowHp = 100;
    repair->UseSkill();
    field.stage.Run(1);
    EXPECT_EQ(wall->nowHp, 100 + ShareTruncated(wall->GetMaxHp(), repair->repairRate));
    EXPECT_EQ(used(), std::vector<std::string>{"ST_Repair"});
}

/// The cards of these decks: the shed and the drum, a wall for the shed to mend, and two units for the drum to hasten.
/// None of them heals anything else.
const std::vector<std::string> kBuildingDecks = {"C2003", "C2004", "C2001", "C0003", "C0005"};

// Whole matches of random play with decks of those cards alone, so that cards added to the tables change nothing
// here: every match ends, and on both sides the shed gives a building back hit points and the drum hastens an ally.
TEST(skills, the_shed_and_the_drum_are_used_in_seeded_matches_on_both_sides) {
    std::map<std::string, std::set<FieldType>> sides;
    std::map<std::string, int> uses;
    const auto seen = [&] { return sides["ST_Repair"].size() == 2 && sides["ST_Drum"].size() == 2; };
    for (uint64_t seed = 1; seed <= 20 && !seen(); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SeededMatch match(seed, kBuildingDecks);
        MarkedUses marks;
        const SeededMatch::Outcome outcome = match.Play(3600, [&] {
            for (const SkillComponent* skill : marks.Look()) {
                ++uses[skill->SkillKey()];
                sides[skill->SkillKey()].insert(skill->RefUnit()->ownerFieldType.Get());
            }
        });
        EXPECT_TRUE(outcome.ended) << "still in turn " << outcome.turn;
    }
    for (const char* key : {"ST_Repair", "ST_Drum"}) {
        std::cout << key << ": " << uses[key] << " uses, " << sides[key].size() << " sides\n";
        EXPECT_GT(uses[key], 0) << key;
        EXPECT_EQ(sides[key].size(), 2u) << key;
    }
}

}  // namespace
}  // namespace duelgate::test
