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
#include "game/match/GameTurnBase.h"
#include "platform/math/Scalar.h"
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
    EXPECT_FLOAT_EQ(beat->range / 4, repair->range / 5);
}

/// The cards of these decks: the shed and the drum, a wall for the shed to mend, and two units for the drum to hasten.
/// None of them heals anything else.
const std::vector<std::string> kBuildingDecks = {"C2003", "C2004", "C2001", "C0003", "C0005"};

// Whole matches of random play with decks of those cards alone, so that cards added to the tables change nothing
// here: every match ends, and on both sides the shed mends a building and the drum beats.
TEST(skills, the_shed_and_the_drum_are_used_in_seeded_matches_on_both_sides) {
    std::map<std::string, std::set<FieldType>> sides;
    std::map<std::string, int> uses;
    const auto seen = [&] { return sides["ST_Repair"].size() == 2 && sides["ST_Drum"].size() == 2; };
    // The shed's use needs a building of its own side hit within its reach first, which few matches bring.
    for (uint64_t seed = 1; seed <= 20 && !seen(); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SeededMatch match(seed, kBuildingDecks);
        std::map<const SkillComponent*, bool> wasBeating;
        std::map<const Unit*, int> hpBefore;
        const SeededMatch::Outcome outcome = match.Play(3600, [&] {
            const std::vector<Ref<Character>>& units = Unit::GetAllCharacters();
            std::map<FieldType, std::vector<float>> mending;  // The shares of the sheds of each side.
            for (const Ref<Character>& unit : units) {
                if (!unit || !unit->isActive || unit->isDie || !unit->IsBattlePosState()) continue;
                for (const Ref<SkillComponent>& skill : unit->skillComponents) {
                    if (const Ref<SkillType_BuildingRepair> repair = skill.As<SkillType_BuildingRepair>())
                        mending[unit->ownerFieldType.Get()].push_back(repair->repairRate);
                    if (!skill.As<SkillType_AuraSE_Building>()) continue;
                    bool& was = wasBeating[skill.Get()];
                    if (skill->IsUseSkill() && !was) {
                        ++uses["ST_Drum"];
                        sides["ST_Drum"].insert(unit->ownerFieldType.Get());
                    }
                    was = skill->IsUseSkill();
                }
            }
            // Nothing else in these decks heals a building: what one gains is the share of a shed of its side, or what
            // it lacked.
            for (const Ref<Character>& unit : units) {
                if (!unit || !unit->IsBuilding) continue;
                int& before = hpBefore[unit.Get()];
                // A pooled building comes back whole, which is no repair.
                if (unit->isDie || !unit->isActive) {
                    before = 0;
                    continue;
                }
                const int gain = unit->nowHp - before;
                const bool isShare = std::ranges::any_of(mending[unit->ownerFieldType.Get()], [&](float share) {
                    return gain == ShareTruncated(unit->GetMaxHp(), share);
                });
                if (gain > 0 && before > 0 && (isShare || unit->nowHp == unit->GetMaxHp()) &&
                    !mending[unit->ownerFieldType.Get()].empty()) {
                    ++uses["ST_Repair"];
                    sides["ST_Repair"].insert(unit->ownerFieldType.Get());
                }
                before = unit->nowHp;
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
