// The skill types on the real templates of their cards, on a match server: a bond of warriors, the extra bite, the
// frost, the guard, the blood aura, the piñata's summons and the goat that goes for buildings.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/battle/skills/SkillFixtures.h"
#include "game/battle/skills/catalogue/DamageSkillTypes.h"
#include "game/battle/skills/catalogue/SummonSkillTypes.h"
#include "game/battle/skills/catalogue/SynergySkillTypes.h"
#include "game/battle/units/AttackInfo.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/Monster.h"
#include "game/battle/units/Movement.h"
#include "game/battle/units/PlayerField.h"
#include "game/battle/units/SubCharacter.h"
#include "game/battle/units/UnitStateController.h"
#include "game/core/StorageMaster.h"
#include "game/match/GameManagerBase.h"
#include "game/match/PlayerInfo.h"
#include "game/match/net/NetworkSpawner.h"

namespace duelgate::test {
namespace {

constexpr Vec3 kSouthTile{-3, 0, 17};  // A tile of the south half.
// The mirror image of the south tile: the halves differ in the sign of z.
constexpr Vec3 kNorthTile{-3, 0, -17};

using SkillsField = RealField;

// Gives the percentage as a signed fraction, so 20 % slower reads -0.2, and 0 when no such effect
// is on the unit.
float Value(const Unit& unit, EUnitStatusEffectApplyPartType part) {
    return unit.unitStateCon->GetStatusEffectValue(part, EUnitStatusEffectApplyType::Percent);
}

// Reads the record with the same 1 that RealField::Spawn passes, so this is what a fresh unit
// starts with. Expectations built on it follow the table when its hit points change.
int Hp(const std::string& key) {
    return StorageMaster::Instance().characterStorage.GetData(key, 1)->hp;
}

TEST(skills, a_guard_cuts_only_the_damage_of_its_kind_by_its_share_truncated) {
    struct Case {
        DamageType type;
        int dmg;
        int lost;
    };
    // Level 1 of the tortoise's guard: 30 % off ranged hits.
    const Case cases[] = {
        {DamageType::Range, 101, 71},  {DamageType::Range_Building, 101, 71},  {DamageType::Range, 10, 7},
        {DamageType::Melee, 101, 101}, {DamageType::Melee_Building, 101, 101}, {DamageType::Spell, 101, 101},
        {DamageType::Skill, 101, 101}};
    SkillsField field;
    for (const Case& hit : cases) {
        SCOPED_TRACE(static_cast<int>(hit.type));
        // A fresh tortoise for each case keeps the expected hit points independent of the hits
        // before it.
        const Ref<Character> tortoise = SkillsField::Spawn("C0053", FieldType::SOUTH, kSouthTile);
        ASSERT_TRUE(tortoise);
        const Ref<SkillType_CutOffDmg_Perc> guard = SkillOf<SkillType_CutOffDmg_Perc>(tortoise);
        ASSERT_TRUE(guard);
        // The table's 30 is kept as the fraction 0.3.
        EXPECT_FLOAT_EQ(guard->dmgCutoffPerc, 0.3f);
        tortoise->Attacked(AttackInfo(FieldType::NORTH, "C0005", hit.dmg, hit.type, false, {}));
        EXPECT_EQ(tortoise->nowHp, Hp("C0053") - hit.lost);
        // Takes the tortoise off the field before the next one is placed on the same tile.
        tortoise->OnDie(true, false);
        field.stage.Frame();
    }
}

TEST(skills, a_bite_follows_each_hit_one_frame_later_with_a_share_of_the_targets_hit_points) {
    SkillsField field;
    const Ref<Character> nibbler = SkillsField::Spawn("C0051", FieldType::SOUTH, {0, 0, 2});
    const Ref<Character> wall = SkillsField::Spawn("C2001", FieldType::NORTH, {0, 0, 0.5f});
    ASSERT_TRUE(nibbler && wall);
    struct Hit {
        AttackInfo info;
        int hpBefore;
        int frame;
    };
    std::vector<Hit> hits;
    int frame = 0;
    // Copies each hit with the wall's hit points at that moment and the frame, captured by
    // reference. The check of the bite needs the hit points it was worked out from, so this event
    // must come before the loss is taken off.
    wall->unitActionEvents.OnAttacked.Add([&](const AttackInfo& info) { hits.push_back({info, wall->nowHp, frame}); });
    field.game->UnlockUnitBattleAI();
    // Stops at two pairs of blow and bite, or after 600 frames, so a nibbler that never attacks
    // fails the next assertion and does not hang the test.
    for (; frame < 600 && hits.size() < 4; ++frame) field.stage.Frame();
    ASSERT_GE(hits.size(), 4u);
    // A blow, then the bite of 6 % of what the wall has left, one frame later.
    for (size_t i = 0; i < 4; i += 2) {
        EXPECT_EQ(hits[i].info.dmgType, DamageType::Melee);
        EXPECT_EQ(hits[i + 1].info.dmgType, DamageType::Skill);
        EXPECT_EQ(hits[i + 1].info.key, "C0051");
        EXPECT_EQ(hits[i + 1].info.ownerField, FieldType::SOUTH);
        // The expected value repeats the skill's float arithmetic and then truncates: with 455
        // left, 6 % is 27.3 and the bite is 27.
        EXPECT_EQ(hits[i + 1].info.dmg, static_cast<int>(static_cast<float>(hits[i + 1].hpBefore) * 0.06f));
        // Without this a bite of 0 on a wall with hardly any hit points left would satisfy the
        // equality above.
        EXPECT_GT(hits[i + 1].info.dmg, 0);
        EXPECT_EQ(hits[i + 1].frame, hits[i].frame + 1);
    }
}

TEST(skills, frost_slows_the_hit_enemy_for_its_seconds_and_spares_buildings) {
    SkillsField field;
    const Ref<Character> marmot = SkillsField::Spawn("C0052", FieldType::SOUTH, {0, 0, 6});
    const Ref<Character> bear = SkillsField::Spawn("C0012", FieldType::NORTH, {0, 0, 2});
    ASSERT_TRUE(marmot && bear);
    bool hit = false;
    // Counts only hits that carry the marmot's key, so the wait below cannot end on damage from
    // another source.
    bear->unitActionEvents.OnAttacked.Add([&](const AttackInfo& info) { hit = hit || info.key == "C0052"; });
    field.game->UnlockUnitBattleAI();
    ASSERT_TRUE(field.stage.RunUntil([&] { return hit; }, 6));
    // Locked again at once, so that neither unit moves or attacks while the effect is being timed.
    field.game->LockUnitBattleAI();
    // The hit has landed, but the frost follows one frame after it, as the bite does.
    EXPECT_FALSE(bear->unitStateCon->IncludedUnitStatusEffectState(EUnitStatusEffectState::Frostbite));
    field.stage.Frame();
    EXPECT_TRUE(bear->unitStateCon->IncludedUnitStatusEffectState(EUnitStatusEffectState::Frostbite));
    EXPECT_FLOAT_EQ(Value(*bear, EUnitStatusEffectApplyPartType::Speed), -0.2f);
    marmot->OnDie(true, false);  // No second hit refreshes it.
    field.stage.Run(1.8);
    EXPECT_FLOAT_EQ(Value(*bear, EUnitStatusEffectApplyPartType::Speed), -0.2f);
    // The slowdown still holds after 1.8 s and is gone after 2.1 s, which encloses a duration of 2
    // s.
    field.stage.Run(0.3);
    EXPECT_EQ(Value(*bear, EUnitStatusEffectApplyPartType::Speed), 0);
    EXPECT_FALSE(bear->unitStateCon->IncludedUnitStatusEffectState(EUnitStatusEffectState::Frostbite));

    // The same bite of frost on a building does nothing.
    const Ref<Character> wall = SkillsField::Spawn("C2001", FieldType::NORTH, {4, 0, 2});
    const Ref<SkillType_NormalAttackDebuff> frost =
        SkillOf<SkillType_NormalAttackDebuff>(SkillsField::Spawn("C0052", FieldType::SOUTH, {4, 0, 6}));
    ASSERT_TRUE(wall && frost);
    // The AI is locked, so the target is set by hand and the skill used directly.
    frost->RefUnit()->SetTargetWithoutCheck(wall);
    frost->UseSkill();
    // The effect would come one frame after the use; the second frame leaves it time to show if it
    // were not held back.
    field.stage.Frame();
    field.stage.Frame();
    EXPECT_FALSE(wall->unitStateCon->IncludedUnitStatusEffectState(EUnitStatusEffectState::Frostbite));
}

TEST(skills, a_blood_aura_gives_its_own_units_within_three_tiles_a_fifth_of_their_damage_back_second_by_second) {
    SkillsField field;
    const Vec3 centre{1, 0, 15};
    const Ref<Character> countess = SkillsField::Spawn("C0054", FieldType::SOUTH, centre);
    struct Case {
        const char* key;
        FieldType side;
        Vec3 offset;
        bool drains;
    };
    // Each row tests one condition: two units in range on the two axes, one beyond the three
    // tiles, a building close by, and an enemy close by. The last two stand a single tile away, so
    // distance cannot be what excludes them.
    const Case cases[] = {{"C0003", FieldType::SOUTH, {2 * Tile(), 0, 0}, true},
                          {"C0005", FieldType::SOUTH, {0, 0, 2.5f * Tile()}, true},
                          {"C0003", FieldType::SOUTH, {-4 * Tile(), 0, 0}, false},
                          {"C2001", FieldType::SOUTH, {-Tile(), 0, 0}, false},
                          {"C0003", FieldType::NORTH, {0, 0, -Tile()}, false}};
    std::vector<Ref<Character>> units;
    for (const Case& each : cases) units.push_back(SkillsField::Spawn(each.key, each.side, centre + each.offset));
    ASSERT_TRUE(countess);
    const auto drain = [](const Unit& unit) { return Value(unit, EUnitStatusEffectApplyPartType::Blood_AttackDamage); };

    EXPECT_EQ(drain(*countess), 0);
    // The skill listens to the battle start, which is raised here for this unit alone.
    countess->skillEvents.OnUseSkillAtBattleStart.Raise();
    field.stage.Frame();
    field.stage.Frame();
    EXPECT_FLOAT_EQ(drain(*countess), 0.2f) << "itself included";
    for (size_t i = 0; i < units.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(units[i]);
        EXPECT_FLOAT_EQ(drain(*units[i]), cases[i].drains ? 0.2f : 0.0f);
    }
    // Given again every second: it holds past the first second, and goes a second after its unit leaves.
    field.stage.Run(2.5);
    EXPECT_FLOAT_EQ(drain(*units[0]), 0.2f);
    // Five tiles is outside the aura. What was last given runs out by itself, so the value must be
    // 0 after 2.1 s.
    units[0]->Warp(centre + Vec3{5 * Tile(), 0, 0});
    field.stage.Run(2.1);
    EXPECT_EQ(drain(*units[0]), 0);
    // The unit that stayed in range still has its share, so the loss above came from the distance
    // and not from the aura ending.
    EXPECT_FLOAT_EQ(drain(*units[1]), 0.2f);
}

TEST(skills, a_pinata_leaves_three_imps_in_a_row_where_it_fell_on_its_side_in_each_life) {
    SkillsField field;
    // Takes only living, active imps of one side, since copies that have died may still be in the
    // list.
    const auto impsOf = [](FieldType side) {
        return Unit::GetAllSubCharacters([&](const SubCharacter& imp) {
            return imp.isActive && !imp.isDie && imp.ownerFieldType == side && imp.unitKey == "C0056";
        });
    };
    for (const FieldType side : {FieldType::SOUTH, FieldType::NORTH}) {
        SCOPED_TRACE(std::string(NameOf(side)));
        const FieldType other = side == FieldType::SOUTH ? FieldType::NORTH : FieldType::SOUTH;
        const Vec3 place = side == FieldType::SOUTH ? kSouthTile : kNorthTile;
        // A first life on the other side, in the standby, that ends in the pool, from which the next life comes.
        field.Battle(false);
        // Parking a copy on the other side first makes the life under test a reused object. A side
        // or place kept from the earlier life would show up in the imps' owner or position.
        const Ref<Character> parked = SkillsField::Spawn(
            "C0055", other, side == FieldType::SOUTH ? kNorthTile : kSouthTile, EPositionState::Standby);
        ASSERT_TRUE(parked);
        parked->OnDie(true, true);
        field.stage.Frame();
        field.Battle(true);
        const Ref<Character> pinata = SkillsField::Spawn("C0055", side, place);
        ASSERT_TRUE(pinata);
        // The pool hands out its first free copy: with one copy parked, it is that one.
        if (side == FieldType::SOUTH) EXPECT_EQ(pinata, parked) << "the parked object, now of the other side";
        // Read while the piñata still stands; after its death the object is moved away and no
        // longer tells where it fell or faced.
        const Vec3 right = pinata->GetObject()->Right();

        // Three times its hit points, so the blow kills whatever the table says.
        pinata->Attacked(AttackInfo(other, "C0001", Hp("C0055") * 3, DamageType::Spell, false, {}));
        EXPECT_TRUE(pinata->isDie.Get());
        // The imps do not come with the death itself: there are none after 0.15 s and three after
        // 0.25 s.
        field.stage.Run(0.15);
        EXPECT_TRUE(impsOf(side).empty());
        field.stage.Run(0.1);
        std::vector<Ref<SubCharacter>> imps = impsOf(side);
        ASSERT_EQ(imps.size(), 3u);
        // In the order of their places along its right, wherever the pool keeps them.
        std::ranges::sort(imps, {},
                          [&](const Ref<SubCharacter>& imp) { return glm::dot(imp->Position() - place, right); });
        EXPECT_TRUE(impsOf(other).empty());
        for (size_t i = 0; i < imps.size(); ++i) {
            const Ref<SubCharacter>& imp = imps[i];
            EXPECT_TRUE(imp->IsBattlePosState());
            EXPECT_EQ(imp->nowHp, Hp("C0056"));
            // The first imp stands on the spot itself, and the next two 1 and 2 units to the right
            // of it.
            const Vec3 expected = place + right * static_cast<float>(i);
            EXPECT_NEAR(imp->Position().x, expected.x, 1e-3);
            EXPECT_NEAR(imp->Position().y, 0, 1e-3) << "not where the fallen unit is parked";
            EXPECT_NEAR(imp->Position().z, expected.z, 1e-3);
        }
        // Removes the imps before the other side has its turn, so its count starts from zero.
        for (const Ref<SubCharacter>& imp : imps) imp->OnDie(true, false);
        field.stage.Frame();
    }
}

TEST(skills, a_pinata_that_falls_last_in_a_monster_phase_holds_the_phase_until_its_imps_fight_in_it) {
    SkillsField field;
    field.State(EStateType::MonsterPhase);
    const Ref<Monster> monster = NetworkSpawner::ReadyMonster(FieldType::NONE, "M0005", 1);
    const Ref<Character> pinata = SkillsField::Spawn("C0055", FieldType::SOUTH, kSouthTile);
    ASSERT_TRUE(monster && pinata);
    monster->ChangePositionState(EPositionState::Battle);
    // With the monster and the piñata both fighting the phase is open, which gives the later
    // checks their starting point.
    ASSERT_FALSE(PlayerInfo::IsMonsterTurnEnd());

    // The last fighter of the sides falls; until its imps stand, the phase waits for them.
    pinata->Attacked(AttackInfo(FieldType::NONE, "M0005", Hp("C0055") * 3, DamageType::Melee, false, {}));
    ASSERT_TRUE(pinata->isDie.Get());
    const auto imps = [] {
        return Unit::GetAllSubCharacters([](const SubCharacter& imp) { return imp.isActive && !imp.isDie; });
    };
    // Checks the phase before each frame, so that not one frame between the death and the imps can
    // end it. The limit of one second keeps a missing summon from looping forever; the count after
    // the loop then fails.
    double held = 0;
    while (imps().empty() && held < 1) {
        EXPECT_FALSE(PlayerInfo::IsMonsterTurnEnd()) << "at " << held << " s";
        field.stage.Frame();
        held += 1.0 / 30;
    }
    ASSERT_EQ(imps().size(), 3u);
    EXPECT_FALSE(PlayerInfo::IsMonsterTurnEnd()) << "the imps fight the monster in this phase";

    // With the monster gone the phase ends, imps or not.
    monster->Attacked(AttackInfo(FieldType::SOUTH, "C0056", monster->GetMaxHp() * 3, DamageType::Spell, false, {}));
    // The phase counts as ended straight after the blow, without a frame in between, and although
    // the imps are still alive.
    EXPECT_TRUE(PlayerInfo::IsMonsterTurnEnd());
}

TEST(skills, warriors_count_at_their_placement_and_the_third_raises_the_maximum_hit_points_around_it) {
    SkillsField field;
    field.Battle(false);
    // Placed before the south's warriors, so that a count that ignored the side would start at 2.
    const Ref<Character> other = SkillsField::Spawn("C0050", FieldType::NORTH, kNorthTile, EPositionState::Standby);
    const Vec3 spots[] = {{-9, 0, 17}, {-1, 0, 17}, {2, 0, 17}};
    std::vector<Ref<Character>> warriors;
    std::vector<int> counts;
    for (const Vec3& spot : spots) {
        warriors.push_back(SkillsField::Spawn("C0050", FieldType::SOUTH, spot, EPositionState::Standby));
        ASSERT_TRUE(warriors.back());
        // The count is read right after each placement, because it is fixed at that moment: the
        // first warrior sees 1, the second 2, the third 3.
        counts.push_back(SkillOf<SkillType_Warrior>(warriors.back())->CurrentCount());
    }
    const Ref<Character> fencer = SkillsField::Spawn("C0003", FieldType::SOUTH, {2, 0, 20}, EPositionState::Standby);
    ASSERT_TRUE(other && fencer);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3})) << "the north's warrior is not counted";
    const Ref<PlayerField> south = field.Field(FieldType::SOUTH);
    // Only the third warrior enters itself in its field's list, with its delay and the function to
    // call at the battle start; the first two leave no entry, nor does the north's single one.
    ASSERT_EQ(south->GetAllocatedCharacterCount(), 1);
    EXPECT_EQ(south->GetAllocatedCharacters()[0].character, warriors[2]);
    EXPECT_FLOAT_EQ(south->GetAllocatedCharacters()[0].delay, 0.4f);
    EXPECT_EQ(field.Field(FieldType::NORTH)->GetAllocatedCharacterCount(), 0);

    field.Battle(true);
    for (const Ref<Character>& unit : {warriors[0], warriors[1], warriors[2], fencer})
        unit->ChangePositionState(EPositionState::Battle);
    const int warriorHp = Hp("C0050"), fencerHp = Hp("C0003");
    // Calls the entry's function directly, so the cast starts here and its time can be measured
    // from this line.
    south->GetAllocatedCharacters()[0].onBattlePhase();
    field.stage.Run(0.2);
    EXPECT_EQ(warriors[2]->GetMaxHp(), warriorHp) << "still casting";
    // Together with the run before, this makes 0.4 s, the delay of the entry, and the bonus is
    // there.
    field.stage.Run(0.2);
    // 5 % to the third itself, the second 3 away and the fencer 3 away; the first, 11 away, gets nothing.
    EXPECT_EQ(warriors[2]->GetMaxHp(), warriorHp + 19);
    EXPECT_EQ(warriors[1]->GetMaxHp(), warriorHp + 19);
    // The share is taken from each unit's own maximum, so the fencer gains 23 where the warriors
    // gain 19.
    EXPECT_EQ(fencer->GetMaxHp(), fencerHp + 23);
    EXPECT_EQ(warriors[0]->GetMaxHp(), warriorHp);
    // Each battle start adds again, from the new maximum: 5 % of 399 is 19.95.
    south->GetAllocatedCharacters()[0].onBattlePhase();
    field.stage.Run(0.4);
    // The second time 19.95 is rounded to 20 and not truncated to 19. The gain is not the same at
    // each battle start, as it grows with the maximum.
    EXPECT_EQ(warriors[2]->GetMaxHp(), warriorHp + 19 + 20);
    // The fraction is the table's 5 %, exactly: 1010 gives 50.5, and the half goes to the even neighbour.
    const std::pair<int, int> extras[] = {{1000, 50}, {1010, 50}, {1030, 52}, {399, 20}};
    // The float 0.05f lies a hair above 5 %. Multiplied in wider arithmetic, 1010 would give
    // slightly more than 50.5 and round to 51, so the expected 50 guards the exact half.
    for (const auto& [maxHp, extra] : extras) EXPECT_EQ(SkillType_Warrior::ExtraHp(maxHp, 0.05f), extra) << maxHp;
    EXPECT_EQ(SkillType_Warrior::ExtraHp(10, 0.25f), 2) << "2.5 goes to the even neighbour";
    EXPECT_EQ(SkillType_Warrior::ExtraHp(30, 0.25f), 8) << "and 7.5 too";
    EXPECT_EQ(SkillType_Warrior::ExtraHp(650, 0.15f), 98) << "97.5 too";
}

TEST(skills, a_goat_goes_for_buildings_from_the_battle_start_and_walks_heavily) {
    SkillsField field;
    const Ref<Character> goat = SkillsField::Spawn("C0057", FieldType::SOUTH, {0, 0, 10});
    ASSERT_TRUE(goat);
    const Ref<Character> fencer = SkillsField::Spawn("C0003", FieldType::SOUTH, {6, 0, 10});
    ASSERT_TRUE(goat && fencer);
    // The goat starts with the ordinary preference; the change to buildings comes from the event
    // raised below and not from its template.
    EXPECT_EQ(goat->firstPriorityTarget(), Unit::ETargetChangeOrder::Nearest);
    goat->skillEvents.OnUseSkillAtBattleStart.Raise();
    EXPECT_EQ(goat->firstPriorityTarget(), Unit::ETargetChangeOrder::IsBuilding);
    field.game->UnlockUnitBattleAI();
    // Both start at z 10 and walk towards the north's half, where z falls, so 9.5 means that each
    // has covered half a unit. The movement types are compared only once both are walking.
    ASSERT_TRUE(field.stage.RunUntil([&] { return goat->Position().z < 9.5f && fencer->Position().z < 9.5f; }, 5))
        << "both walk off";
    EXPECT_EQ(goat->movement->movementType, EMovementType::Heavy);
    EXPECT_EQ(fencer->movement->movementType, EMovementType::None) << "a unit without the skill";
}

}  // namespace
}  // namespace duelgate::test
