// A spell's effect modules on served units, on the match server.

#include <gtest/gtest.h>

#include "SkillField.h"
#include "game/battle/skills/Spell.h"
#include "game/battle/skills/SpellData.h"
#include "game/battle/skills/SpellEffectModule.h"
#include "game/battle/units/UnitStateController.h"

namespace duelgate::test {
namespace {

/// Served units with a spell of the north side's, "S0001", cast over them.
struct SpellField : StateField {
    // The object is spawned first and given its data afterwards, so the definition lands on a
    // spell that is already served. The recorder is initialised last, because the damage test
    // reads its total from there.
    SpellField() {
        spell = stage.Build("Spell: {components: {NetObject: {}, Spell: {}}}")->FindComponent<Spell>();
        Replication::Spawn(spell->GetObject());
        auto definition = std::make_shared<SpellData>();
        definition->spellKey = "S0001";
        definition->level = 1;
        spell->SetData(definition);
        spell->ownerFieldType = FieldType::NORTH;
        spell->UseDataRecorder().Initialize(1);
    }

    Ref<Spell> spell;
};

// The damage is a tenth of each unit's own maximum: 1000 loses 100 and keeps 900, 50 loses 5 and
// keeps 45. The recorder then holds 100 + 5 = 105; a hit counted on the dead unit would make it
// 205.
TEST(SpellModules, DamageHitsTheLivingAndCountsWhatItDealt) {
    SpellField world;
    const Ref<StateTestUnit> big = world.Spawn(FieldType::SOUTH, 1000);
    const Ref<StateTestUnit> small = world.Spawn(FieldType::SOUTH, 50, {1, 0, 0});
    const Ref<StateTestUnit> dead = world.Spawn(FieldType::SOUTH, 1000, {2, 0, 0});
    // The unit dies before the cast but is still handed over in the list, so it is the module
    // itself that has to pass it by.
    dead->OnDie(true, false);
    DamageSEModuleData data;
    data.isActive = true;
    data.damageGiveType = EDamageGiveType::MaxHpPercent;
    data.power = 10;
    DamageSEModule(world.spell, data).ApplyEffect({0, 0, 0}, {big, small, dead});
    EXPECT_EQ(big->nowHp, 900);
    EXPECT_EQ(small->nowHp, 45);
    EXPECT_TRUE(dead->isDie);
    EXPECT_EQ(world.spell->UseDataRecorder().giveDamage, 105);
}

// A count of 2 slows two of the five units, while a count of 0 sets no limit and slows all five.
// The units are not reset between the rounds, so the limited round has to come first; after the
// unlimited one, five units would still be slowed.
TEST(SpellModules, AStatusEffectReachesOnlyTheFirstUnitsOfItsCountOnceUnderTheSpellsKey) {
    SpellField world;
    std::vector<Ref<Unit>> units;
    for (int i = 0; i < 5; ++i) units.push_back(world.Spawn(FieldType::SOUTH, 100, {float(i), 0, 0}));
    for (const auto& [count, reached] : {std::pair{2, 2}, std::pair{0, 5}}) {
        StatusEffectSEModuleData data;
        data.isActive = true;
        data.targetCount = count;
        data.effectType = EUnitStatusEffectState::Slow;
        data.applyType = EUnitStatusEffectApplyType::Percent;
        data.power = 0.3f;
        data.duration = 5;
        StatusEffectSEModule(world.spell, data).ApplyEffect({0, 0, 0}, units);
        // The same effect is applied twice under one key. If the two added up, the value below
        // would be -0.6 instead of -0.3.
        StatusEffectSEModule(world.spell, data).ApplyEffect({0, 0, 0}, units);
        int slowed = 0;
        for (const Ref<Unit>& unit : units) {
            const float value =
                unit->unitStateCon->GetStatusEffectValue(EUnitStatusEffectApplyPartType::Speed, data.applyType);
            // A slow is given as a positive power of 0.3 and read back as a negative change of
            // speed; 0 stands for a unit that was not reached.
            if (value != 0) {
                ++slowed;
                EXPECT_FLOAT_EQ(value, -0.3f) << count;
            }
        }
        EXPECT_EQ(slowed, reached) << count;
    }
}

// Both modules carry a count of 1, yet the second unit gets its share too. The heal of 30 lifts 40
// to 70, and 90 only to the maximum of 100.
TEST(SpellModules, HealAndShieldReachEveryUnitWhateverTheCount) {
    SpellField world;
    const Ref<StateTestUnit> first = world.Spawn(FieldType::NORTH, 100);
    const Ref<StateTestUnit> second = world.Spawn(FieldType::NORTH, 100, {1, 0, 0});
    first->nowHp = 40;
    second->nowHp = 90;
    HealSEModuleData heal;
    heal.isActive = true;
    heal.targetCount = 1;
    heal.amount = 30;
    HealSEModule(world.spell, heal).ApplyEffect({0, 0, 0}, {first, second});
    EXPECT_EQ(first->nowHp, 70);
    EXPECT_EQ(second->nowHp, 100);

    ShieldSEModuleData shield;
    shield.isActive = true;
    shield.targetCount = 1;
    shield.type = EShieldType::Normal;
    shield.amount = 25;
    shield.duration = 10;
    ShieldSEModule(world.spell, shield).ApplyEffect({0, 0, 0}, {first, second});
    // The unit beyond the count is the one attacked. It stands at 100 after the heal above, and
    // the shield takes 25 of the 30 damage, so 5 get through and 95 remain.
    EXPECT_FALSE(second->Attacked(AttackInfo(FieldType::SOUTH, "C0009", 30, DamageType::Melee, false, {})));
    EXPECT_EQ(second->nowHp, 95);
}

}  // namespace
}  // namespace duelgate::test
