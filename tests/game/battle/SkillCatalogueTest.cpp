// The numbers that the monsters', bosses' and buildings' skills take from their rows, and their rules that need no
// unit.

#include <gmock/gmock.h>

#include "game/battle/skills/catalogue/BuildingSkillTypes.h"
#include "game/battle/skills/catalogue/MonsterSkills.h"
#include "game/battle/skills/catalogue/SkillType_MonsterReward.h"
#include "game/battle/units/FieldArea.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Builds a data row whose columns follow the order of the arguments, counted from 0. A nullptr
// leaves its column unset but still takes up an index, so {nullptr, "2"} fills column 1 only.
SkillComponent::DataTexts Row(std::initializer_list<const char*> texts) {
    SkillComponent::DataTexts row;
    int index = 0;
    for (const char* text : texts) {
        if (text) row[index] = text;
        ++index;
    }
    return row;
}

// Builds an object with the skill next to a NetObject and returns the skill. The component's name
// in the text comes from the template argument, so the type must be registered under that name.
template <class Skill>
Ref<Skill> Make(Stage& stage) {
    return stage.Build("Skill: {components: {NetObject: {}, " + TypeName(typeid(Skill)) + ": {}}}")
        ->template FindComponent<Skill>();
}

TEST(SkillCatalogue, MonsterSkillsReadRangesInTilesAndPercentsAsFractions) {
    Stage stage;
    const auto aura = Make<Skill_ST_M001>(stage);
    aura->DataSetting(Row({"9", "3", "30"}));
    EXPECT_FLOAT_EQ(aura->range, 3 * FieldArea::tileSizeAvg);
    EXPECT_FLOAT_EQ(aura->decreaseDmgPercent, 0.3f);

    const auto strike = Make<Skill_ST_M002>(stage);
    strike->DataSetting(Row({"6.5", "2", "120", "1.5"}));
    EXPECT_FLOAT_EQ(strike->coolTime, 6.5f);
    EXPECT_FLOAT_EQ(strike->range, 2 * FieldArea::tileSizeAvg);
    EXPECT_EQ(strike->dmg, 120);
    EXPECT_FLOAT_EQ(strike->stunTime, 1.5f);

    // A text that cannot be parsed and a missing column both fall back to 1, and the range is then
    // scaled, which makes it one tile. Each of the four columns reports its own problem, in column
    // order. Since the list must match exactly, it also shows that the two valid rows above
    // reported nothing.
    strike->DataSetting(Row({"x"}));
    EXPECT_FLOAT_EQ(strike->coolTime, 1);
    EXPECT_FLOAT_EQ(strike->range, FieldArea::tileSizeAvg);
    EXPECT_EQ(strike->dmg, 1);
    EXPECT_THAT(stage.TakeProblems(),
                ElementsAre(HasSubstr("data(x) can't parsing to float!"), HasSubstr("null reference"),
                            HasSubstr("null reference"), HasSubstr("null reference")));
}

// Column 7 picks the kind, and the kind decides how column 0 is read: as a cost for 0, where "3"
// becomes 30 tenths, or as a card key for 1, with the count in column 1.
TEST(SkillCatalogue, ABossRewardIsCostInTenthsOrACard) {
    Stage stage;
    const auto reward = Make<SkillType_MonsterReward>(stage);
    reward->DataSetting(Row({"3", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "0"}));
    EXPECT_EQ(reward->rewardType, SkillType_MonsterReward::ERewardType::Cost);
    EXPECT_EQ(reward->costAmount, 30);

    reward->DataSetting(Row({"C1005", "2", nullptr, nullptr, nullptr, nullptr, nullptr, "1"}));
    EXPECT_EQ(reward->rewardType, SkillType_MonsterReward::ERewardType::Card);
    EXPECT_EQ(reward->cardKey, "C1005");
    EXPECT_EQ(reward->cardCount, 2);
    // Columns that a kind does not use may stay null without a report.
    EXPECT_THAT(stage.TakeProblems(), testing::IsEmpty());

    reward->DataSetting(Row({"3", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "4"}));
    EXPECT_THAT(stage.TakeProblems(),
                ElementsAre(HasSubstr("SkillType_MonsterReward : DataSetting, ERewardType(4) is not implemented.")));
}

// The share is north's damage divided by the damage of both sides: 300 against 100 gives 300 / 400
// = 0.75. With no damage at all the sum is 0, and the share is an even 0.5 instead of a division
// by zero.
TEST(SkillCatalogue, TheBossShareIsNorthsPartOfTheDamage) {
    Stage stage;
    const auto reward = Make<SkillType_MonsterReward>(stage);
    struct Case {
        int north, south;
        float share;
    };
    for (const Case& each : {Case{0, 0, 0.5f}, Case{0, 100, 0}, Case{50, 0, 1}, Case{300, 100, 0.75f}}) {
        reward->northFieldTotalDmg = each.north;
        reward->southFieldTotalDmg = each.south;
        EXPECT_FLOAT_EQ(reward->NorthShare(), each.share) << each.north << " " << each.south;
    }
}

TEST(SkillCatalogue, AnAuraBuildingsKindGivesItsStatusEffect) {
    Stage stage;
    using S = EUnitStatusEffectState;
    // Kinds come in pairs that share one state. The 9 lies outside the known kinds and falls back
    // to Slow.
    const std::pair<const char*, S> kinds[] = {{"0", S::Slow},       {"1", S::Slow},       {"2", S::Haste},
                                               {"3", S::Haste},      {"4", S::Weakness},   {"5", S::Weakness},
                                               {"6", S::Strengthen}, {"7", S::Strengthen}, {"9", S::Slow}};
    const auto aura = Make<SkillType_AuraSE_Building>(stage);
    // The same component is set again for each kind, so the values checked after the loop are
    // those of the last row, with kind 9. They show that an unknown kind still gets its cool time,
    // range and amount.
    for (const auto& [kind, state] : kinds) {
        aura->DataSetting(Row({"4", "2", "15", nullptr, nullptr, nullptr, nullptr, kind}));
        EXPECT_EQ(aura->unitSEState, state) << kind;
    }
    EXPECT_FLOAT_EQ(aura->coolTime, 4);
    EXPECT_FLOAT_EQ(aura->range, 2 * FieldArea::tileSizeAvg);
    EXPECT_FLOAT_EQ(aura->amount, 0.15f);
    // Exactly one problem is expected, so kinds 0 to 7 must pass without a report.
    EXPECT_THAT(stage.TakeProblems(),
                ElementsAre(HasSubstr("SkillType_AuraSE_Building : DataSetting, EUnitAuraSEType(9) is not implemented. "
                                      "default is Slow")));
}

TEST(SkillCatalogue, ATowersFastForwardDamageRoundsHalvesToEven) {
    // 101 gives 151.5 and goes up to 152, while 103 gives 154.5 and goes down to 154, where
    // rounding halves up would give 155. 102 and 10 come out whole.
    const std::pair<int, int> hits[] = {{101, 152}, {102, 153}, {103, 154}, {10, 15}};
    for (const auto& [hit, dealt] : hits) EXPECT_EQ(SkillType_BaseTower::ScaledDamage(hit, 1.5f), dealt) << hit;
    // A factor of 1.1 is that decimal: 15 gives 16.5, not the 16.50000036 of its float.
    EXPECT_EQ(SkillType_BaseTower::ScaledDamage(15, 1.1f), 16);
}

// Column 0 is a percentage, stored as a fraction. After it come pairs of cost and unit key,
// columns 1 and 2 for the second level and 3 and 4 for the third.
TEST(SkillCatalogue, AnUpgradableBuildingReadsBothLevels) {
    Stage stage;
    const auto building = Make<SkillType_Building>(stage);
    building->DataSetting(Row({"10", "4", "C2002", "6", "C2003"}));
    EXPECT_FLOAT_EQ(building->defensivePercent, 0.1f);
    EXPECT_EQ(building->upgrade2_cost, 4);
    EXPECT_EQ(building->upgrade2_unitKey, "C2002");
    EXPECT_EQ(building->upgrade3_cost, 6);
    EXPECT_EQ(building->upgrade3_unitKey, "C2003");
}

}  // namespace
}  // namespace duelgate::test
