// The skills that answer what happens to or around their unit, on the real card templates on a match server: the
// share of a survivor's hit points, the card burn, the barrel, the chick on a friend's fall, the shorter crowd control,
// the wards, the last stand and the shields on death.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/battle/skills/SkillFixtures.h"
#include "game/battle/skills/catalogue/Skills_ST_0027_0031.h"
#include "game/battle/skills/catalogue/Skills_ST_0032_0036.h"
#include "game/battle/units/AttackInfo.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/PlayerField.h"
#include "game/battle/units/SubCharacter.h"
#include "game/battle/units/UnitStateController.h"
#include "game/match/DeckBase.h"
#include "game/match/GameManagerBase.h"
#include "game/match/net/NetworkSpawner.h"

namespace duelgate::test {
namespace {

AttackInfo Hit(int damage, DamageType type) {
    return AttackInfo(FieldType::NORTH, "C0001", damage, type, false, {});
}

// A hit that leaves its target standing adds a share of what the target has left, capped; a target left with almost
// nothing takes nothing more.
TEST(skills, st0027_a_survived_hit_adds_a_capped_share_of_the_targets_remaining_hit_points) {
    {
        RealField field;
        const Ref<Character> ant = RealField::Spawn("C0030", FieldType::SOUTH, {0, 0, 4});
        // A sturdy character without skills: a wall would cut the extra hit by its own share.
        const Ref<Character> wall = RealField::Spawn("C0012", FieldType::NORTH, {0, 0, 2});
        const Ref<Skill_ST_0027> skill = SkillOf<Skill_ST_0027>(ant);
        // 10 % of what is left, at most 50.
        skill->SetSkillData(Row({"10", "50"}), 1);
        ant->SetTarget(wall);
        struct Case {
            int left, extra;
        };
        for (const Case c : {Case{300, 30}, Case{900, 50}, Case{5, 0}, Case{499, 49}}) {
            SCOPED_TRACE(c.left);
            std::vector<AttackInfo> hits;
            wall->unitActionEvents.OnAttacked.RemoveAll();
            wall->unitActionEvents.OnAttacked.Add([&](const AttackInfo& info) { hits.push_back(info); });
            wall->nowHp = c.left;
            ant->skillEvents.OnUseSkillAtGiveDamage.Raise();
            ASSERT_EQ(hits.size(), 1u);
            EXPECT_EQ(hits[0].dmg, c.extra);
            EXPECT_EQ(hits[0].dmgType, DamageType::Skill);
            EXPECT_EQ(hits[0].key, "C0030");
            EXPECT_EQ(hits[0].ownerField, FieldType::SOUTH);
            EXPECT_EQ(wall->nowHp, c.left - c.extra);
        }
        // A dead target takes nothing.
        wall->nowHp = 1;
        wall->OnDie(true, false);
        ant->SetTargetWithoutCheck(wall);
        ant->skillEvents.OnUseSkillAtGiveDamage.Raise();
        EXPECT_EQ(wall->nowHp, 1);
    }

    // In a real fight, with the card's own row (4 %, at most 30), each normal blow is followed by its share.
    RealField fight;
    ASSERT_TRUE(RealField::Spawn("C0030", FieldType::SOUTH, {0, 0, 3}));
    const Ref<Character> target = RealField::Spawn("C2001", FieldType::NORTH, {0, 0, 1.5f});
    GameManagerBase::Instance()->UnlockUnitBattleAI();
    std::vector<std::pair<AttackInfo, int>> landed;
    target->unitActionEvents.OnAttacked.Add([&](const AttackInfo& info) { landed.push_back({info, target->nowHp}); });
    ASSERT_TRUE(fight.stage.RunUntil([&] { return landed.size() >= 4; }, 10));
    int skillHits = 0;
    for (size_t i = 1; i < landed.size(); ++i) {
        if (landed[i].first.dmgType != DamageType::Skill) continue;
        ++skillHits;
        EXPECT_EQ(landed[i - 1].first.dmgType, DamageType::Melee);
        EXPECT_EQ(landed[i].first.dmg, std::min(static_cast<int>(landed[i].second * 0.04f), 30));
    }
    EXPECT_GE(skillHits, 1);
}

// The burn draws the next card for good and gives back a share of its cost in tenths, straight into the held cost;
// an empty deck burns nothing. The record on the side's field lives from the end of the placement until the death.
TEST(skills, st0029_a_battle_start_burns_the_next_card_and_gives_back_a_share_of_its_cost) {
    RealField field;
    MatchWorld::GiveDeck(*field.south, {{"C0012", 30, 1}});  // A card of cost 3.
    field.south->SetHaveCost(40);
    const Ref<Character> gnome = RealField::Spawn("C0031", FieldType::SOUTH, {0, 0, 4});
    const Ref<Skill_ST_0029> skill = SkillOf<Skill_ST_0029>(gnome);
    skill->SetSkillData(Row({nullptr, nullptr, "1", "50"}), 1);
    // The template's two vents, where the steam shows.
    ASSERT_EQ(skill->steam.size(), 2u);
    EXPECT_TRUE(skill->steam[0] && skill->steam[1]);
    EXPECT_EQ(skill->ReturnedCost(4), 20);
    EXPECT_EQ(skill->ReturnedCost(3), 15);

    const int before = field.south->Deck()->DeckCardsCount();
    ASSERT_GT(before, 0);
    skill->UseSkill();
    field.stage.Run(1.4);
    EXPECT_EQ(field.south->Deck()->DeckCardsCount(), before) << "not before 1.5 s";
    EXPECT_EQ(field.south->HaveCost(), 40);
    field.stage.Run(0.2);
    EXPECT_EQ(field.south->Deck()->DeckCardsCount(), before - 1);
    EXPECT_EQ(field.south->HaveCost(), 55);

    // An empty deck: nothing is burnt and nothing given back.
    while (field.south->Deck()->DeckCardsCount() > 0) field.south->Deck()->DrawCard("", false);
    field.south->deckCardCount = 0;
    skill->UseSkill();
    field.stage.Run(2);
    EXPECT_EQ(field.south->HaveCost(), 55);

    // The record: added when the placement ends, removed when the character dies for good.
    Ref<PlayerField> side;
    ASSERT_TRUE(GameManagerBase::Instance()->ingameMapGroup->TryGetField(FieldType::SOUTH, side));
    const size_t records = side->GetAllocatedCharacters().size();
    gnome->skillEvents.OnUseSkillAtAllocateEnd.Raise();
    ASSERT_EQ(side->GetAllocatedCharacters().size(), records + 1);
    EXPECT_EQ(side->GetAllocatedCharacters().back().character, gnome);
    EXPECT_FLOAT_EQ(side->GetAllocatedCharacters().back().delay, 0.6f);
    gnome->Attacked(Hit(100000, DamageType::Melee));
    EXPECT_EQ(side->GetAllocatedCharacters().size(), records);
    field.stage.TakeProblems();
}

// Ranged damage is always cut, ranged building damage only in the barrel, melee and skill damage never.
TEST(skills, st0030_ranged_damage_is_cut_always_and_a_buildings_only_in_the_barrel) {
    RealField field;
    const Ref<Character> raccoon = RealField::Spawn("C0032", FieldType::SOUTH, {0, 0, 4});
    const Ref<Skill_ST_0030> skill = SkillOf<Skill_ST_0030>(raccoon);
    ASSERT_TRUE(skill->barrelObj);
    EXPECT_FALSE(skill->barrelObj->IsActive()) << "hidden outside barrel form";
    // At 40 % hit points, 3 tiles, 30 % off, 2 s.
    skill->SetSkillData(Row({"40", "3", "30", "2"}), 1);
    const Ref<Character> archer = RealField::Spawn("C0005", FieldType::NORTH, {0, 0, 4 - 2 * Tile()});
    const Ref<Character> farArcher = RealField::Spawn("C0005", FieldType::NORTH, {0, 0, 4 - 5 * Tile()});
    const Ref<Character> swordsman = RealField::Spawn("C0003", FieldType::NORTH, {Tile(), 0, 4});

    struct Case {
        DamageType type;
        int outside, inBarrel;
    };
    const std::vector<Case> cases = {{DamageType::Range, 70, 70},
                                     {DamageType::Range_Building, 100, 70},
                                     {DamageType::Melee, 100, 100},
                                     {DamageType::Melee_Building, 100, 100},
                                     {DamageType::Skill, 100, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(raccoon->skillEvents.OnSkillUpdateFromAttackedDamageBefore.Raise(100, c.type), c.outside);
    }

    // Above the threshold nothing fires; at it the sequence provokes the ranged enemy in range.
    const int threshold = skill->SkillActiveHp();
    EXPECT_EQ(threshold, static_cast<int>(raccoon->GetMaxHp() * 0.4f));
    raccoon->nowHp = threshold + 1;
    EXPECT_FALSE(skill->CheckUseableSkill());
    raccoon->nowHp = threshold;
    ASSERT_TRUE(skill->CheckUseableSkill());
    skill->UseSkill();
    EXPECT_TRUE(raccoon->IsChannelingSkill());
    field.stage.Run(0.4);  // The before-delay of 0.3 s.
    ASSERT_TRUE(skill->IsBarrel());
    EXPECT_EQ(archer->unitStateCon->UnitState(), EUnitState::Provoke);
    EXPECT_EQ(farArcher->unitStateCon->UnitState(), EUnitState::Normal);
    EXPECT_EQ(swordsman->unitStateCon->UnitState(), EUnitState::Normal) << "a melee unit is not provoked";
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(raccoon->skillEvents.OnSkillUpdateFromAttackedDamageBefore.Raise(100, c.type), c.inBarrel);
    }
    EXPECT_EQ(raccoon->skillEvents.OnSkillUpdateFromAttackedDamageBefore.Raise(7, DamageType::Range), 5);
    // The barrel came at 0.3 s and lasts 2 s; the after-delay is 0.3 s.
    field.stage.Run(1.8);
    EXPECT_TRUE(skill->IsBarrel());
    field.stage.Run(0.2);
    EXPECT_FALSE(skill->IsBarrel()) << "2 s of barrel";
    EXPECT_TRUE(raccoon->IsChannelingSkill()) << "the after-delay";
    field.stage.Run(0.3);
    EXPECT_FALSE(raccoon->IsChannelingSkill());
    EXPECT_EQ(raccoon->skillEvents.OnSkillUpdateFromAttackedDamageBefore.Raise(100, DamageType::Range_Building), 100);

    // Once a battle phase: the step does not use it again until the phase ends.
    skill->UseSkill();
    field.stage.Run(0.4);
    EXPECT_FALSE(skill->IsBarrel());
    raccoon->skillEvents.OnSkillUpdateFromBattelPhaseEnd.Raise();
    EXPECT_FALSE(skill->IsActived());
    field.stage.TakeProblems();
}

TEST(skills, st0030_with_no_ranged_enemy_in_range_the_phase_is_used_up_without_effect) {
    RealField field;
    const Ref<Character> raccoon = RealField::Spawn("C0032", FieldType::SOUTH, {0, 0, 4});
    const Ref<Skill_ST_0030> skill = SkillOf<Skill_ST_0030>(raccoon);
    skill->SetSkillData(Row({"40", "3", "30", "2"}), 1);
    raccoon->nowHp = 1;
    skill->UseSkill();
    field.stage.Run(0.2);
    EXPECT_TRUE(skill->IsActived());
    EXPECT_FALSE(skill->IsUseSkill());
    EXPECT_TRUE(raccoon->IsChannelingSkill()) << "the pause after a use that found nothing";
    field.stage.Run(0.3);
    EXPECT_FALSE(raccoon->IsChannelingSkill());

    const Ref<Character> archer = RealField::Spawn("C0005", FieldType::NORTH, {0, 0, 4 - 2 * Tile()});
    skill->UseSkill();
    field.stage.Run(0.5);
    EXPECT_FALSE(skill->IsBarrel()) << "not before the next battle phase";
    EXPECT_EQ(archer->unitStateCon->UnitState(), EUnitState::Normal);

    raccoon->skillEvents.OnSkillUpdateFromBattelPhaseEnd.Raise();
    skill->UseSkill();
    field.stage.Run(0.4);
    EXPECT_TRUE(skill->IsBarrel());
    EXPECT_EQ(archer->unitStateCon->UnitState(), EUnitState::Provoke);
    field.stage.TakeProblems();
}

// Only the fall of an own character strictly within range counts, in a battle, with the cool time full; the chick
// stands two units in front of the hen.
TEST(skills, st0031_an_own_characters_fall_in_range_calls_a_chick_when_the_hen_is_charged) {
    RealField field;
    const Ref<Character> hen = RealField::Spawn("C0033", FieldType::SOUTH, {0, 0, 6});
    const Ref<Skill_ST_0031> skill = SkillOf<Skill_ST_0031>(hen);
    // 5 s of charge, 3 tiles, the chick.
    skill->SetSkillData(Row({"5", "3", nullptr, nullptr, nullptr, nullptr, nullptr, "C0038"}), 1);
    const auto chicks = [] {
        return Unit::GetAllSubCharacters([](const SubCharacter& sub) { return sub.isActive && !sub.isDie; }).size();
    };
    const auto fall = [&](const std::string& key, FieldType side, Vec3 position) {
        const Ref<Character> unit = RealField::Spawn(key, side, position);
        unit->Attacked(Hit(100000, DamageType::Spell));
    };

    fall("C0003", FieldType::SOUTH, {Tile(), 0, 6});
    EXPECT_EQ(chicks(), 0u) << "still charging";
    skill->SetCurrentCoolTime(5);
    fall("C0003", FieldType::SOUTH, {0, 0, 6 + 3 * Tile()});
    EXPECT_EQ(chicks(), 0u) << "exactly at the range";
    fall("C0003", FieldType::NORTH, {Tile(), 0, 6});
    EXPECT_EQ(chicks(), 0u) << "an enemy";
    fall("C2001", FieldType::SOUTH, {Tile(), 0, 6});
    EXPECT_EQ(chicks(), 0u) << "a building";
    field.State(EStateType::MonsterPhase);
    fall("C0003", FieldType::SOUTH, {Tile(), 0, 6});
    EXPECT_EQ(chicks(), 0u) << "the monster phase";
    field.State(EStateType::Battleable);

    fall("C0003", FieldType::SOUTH, {0, 0, 6 + 2.9f * Tile()});
    ASSERT_EQ(chicks(), 1u);
    const Ref<SubCharacter> chick = Unit::GetAllSubCharacters()[0];
    EXPECT_EQ(chick->unitKey, "C0038");
    EXPECT_EQ(chick->ownerFieldType.Get(), FieldType::SOUTH);
    EXPECT_EQ(chick->positionState.Get(), EPositionState::Battle);
    EXPECT_TRUE(chick->currentAI) << "a chick without its own AI would stand still and hold the battle open";
    const Vec3 expected = hen->Position() + 2.0f * hen->GetObject()->Forward();
    EXPECT_NEAR(chick->Position().x, expected.x, 1e-3);
    EXPECT_NEAR(chick->Position().z, expected.z, 1e-3);
    EXPECT_EQ(skill->CurrentCoolTime(), 0);

    // Its own chick's fall does not count, and a fall while charging is not kept for later.
    skill->SetCurrentCoolTime(5);
    chick->Attacked(Hit(100000, DamageType::Spell));
    EXPECT_EQ(chicks(), 0u);
    skill->SetCurrentCoolTime(0);
    fall("C0003", FieldType::SOUTH, {Tile(), 0, 6});
    skill->SetCurrentCoolTime(5);
    field.stage.Frame();
    EXPECT_EQ(chicks(), 0u);
    field.stage.TakeProblems();
}

// A pooled hen and goat come back with their skills: the hen answers its new side's falls and not its old one's, the
// goat's crowd control is still short.
TEST(skills, st0031_st0032_pooled_units_keep_their_skills_in_a_second_life_on_the_other_side) {
    RealField field;
    const auto park = [&](const Ref<Character>& unit) {
        unit->positionState = EPositionState::Standby;
        unit->OnDie(true, false);
        field.stage.Frame();
        ASSERT_FALSE(unit->isActive.Get());
    };
    const Ref<Character> hen = RealField::Spawn("C0033", FieldType::SOUTH, {0, 0, 6});
    const Ref<Character> goat = RealField::Spawn("C0034", FieldType::SOUTH, {0, 0, 8});
    park(hen);
    park(goat);
    const Ref<Character> northHen = RealField::Spawn("C0033", FieldType::NORTH, {0, 0, -6});
    const Ref<Character> northGoat = RealField::Spawn("C0034", FieldType::NORTH, {0, 0, -8});
    ASSERT_EQ(northHen, hen) << "the parked object is used again";
    ASSERT_EQ(northGoat, goat);

    const Ref<Skill_ST_0031> skill = SkillOf<Skill_ST_0031>(northHen);
    skill->SetCurrentCoolTime(skill->coolTime);
    RealField::Spawn("C0003", FieldType::SOUTH, {Tile(), 0, -6})->Attacked(Hit(100000, DamageType::Spell));
    EXPECT_TRUE(Unit::GetAllSubCharacters().empty()) << "the old side's fall";
    RealField::Spawn("C0003", FieldType::NORTH, {Tile(), 0, -6})->Attacked(Hit(100000, DamageType::Spell));
    ASSERT_EQ(Unit::GetAllSubCharacters().size(), 1u);
    EXPECT_EQ(Unit::GetAllSubCharacters()[0]->ownerFieldType.Get(), FieldType::NORTH);

    // The card's row: 60 % of the time at level 1.
    EXPECT_FALSE(northGoat->isLockable.Get());
    northGoat->unitStateCon->ApplyCrowdControl(EUnitState::Stun, 2, "");
    field.stage.Run(1.1);
    EXPECT_EQ(northGoat->unitStateCon->UnitState(), EUnitState::Stun);
    field.stage.Run(0.2);
    EXPECT_EQ(northGoat->unitStateCon->UnitState(), EUnitState::Normal);
    field.stage.TakeProblems();
}

// Every crowd control on the goat lasts its share of the time, and the goat cannot be locked; buildings' damage is
// cut, a unit's is not.
TEST(skills, st0032_st0034_crowd_control_lasts_its_share_and_building_damage_is_cut) {
    struct Case {
        const char* share;
        double stillStunnedAt, freeAt;
    };
    for (const Case c : {Case{"50", 0.9, 1.1}, Case{"150", 2.9, 3.1}}) {
        SCOPED_TRACE(c.share);
        RealField field;
        const Ref<Character> goat = RealField::Spawn("C0034", FieldType::SOUTH, {0, 0, 4});
        SkillOf<Skill_ST_0032>(goat)->SetSkillData(Row({nullptr, c.share}), 1);
        EXPECT_FALSE(goat->isLockable.Get());
        goat->unitStateCon->ApplyCrowdControl(EUnitState::Stun, 2, "");
        field.stage.Run(c.stillStunnedAt);
        EXPECT_EQ(goat->unitStateCon->UnitState(), EUnitState::Stun);
        field.stage.Run(c.freeAt - c.stillStunnedAt);
        EXPECT_EQ(goat->unitStateCon->UnitState(), EUnitState::Normal);
    }
    {
        RealField field;
        const Ref<Character> goat = RealField::Spawn("C0034", FieldType::SOUTH, {0, 0, 4});
        SkillOf<Skill_ST_0032>(goat)->SetSkillData(Row({nullptr, "0"}), 1);
        goat->unitStateCon->ApplyCrowdControl(EUnitState::Stun, 2, "");
        field.stage.Run(0.1);
        EXPECT_EQ(goat->unitStateCon->UnitState(), EUnitState::Normal) << "a share of 0 lasts no time";

        SkillOf<Skill_ST_0034>(goat)->SetSkillData(Row({nullptr, nullptr, "30"}), 1);
        struct Cut {
            DamageType type;
            int after;
        };
        for (const Cut c : {Cut{DamageType::Range_Building, 70}, Cut{DamageType::Melee_Building, 70},
                            Cut{DamageType::Skill_Building, 70}, Cut{DamageType::Range, 100},
                            Cut{DamageType::Melee, 100}, Cut{DamageType::Spell, 100}}) {
            SCOPED_TRACE(static_cast<int>(c.type));
            const int hp = goat->nowHp;
            goat->Attacked(Hit(100, c.type));
            EXPECT_EQ(hp - goat->nowHp, c.after);
        }
        // Another character's lock stays as it was.
        EXPECT_TRUE(RealField::Spawn("C0003", FieldType::SOUTH, {Tile(), 0, 4})->isLockable.Get());
    }
}

// Skill and spell damage is cut, truncated toward zero; the monk is immune to crowd control once a battle begins.
TEST(skills, st0033_skill_and_spell_damage_is_cut_and_a_battle_start_wards_off_crowd_control) {
    RealField field;
    const Ref<Character> monk = RealField::Spawn("C0035", FieldType::SOUTH, {0, 0, 4});
    SkillOf<Skill_ST_0033>(monk)->SetSkillData(Row({nullptr, nullptr, "30"}), 1);
    monk->nowHp = 5000;  // Enough for every case.
    struct Case {
        int damage;
        DamageType type;
        int after;
    };
    for (const Case c : {Case{100, DamageType::Skill, 70}, Case{7, DamageType::Skill, 5},
                         Case{100, DamageType::Spell, 70}, Case{100, DamageType::Skill_Building, 70},
                         Case{100, DamageType::Melee, 100}, Case{100, DamageType::Range, 100},
                         Case{100, DamageType::Range_Building, 100}, Case{100, DamageType::Melee_Building, 100}}) {
        SCOPED_TRACE(std::to_string(c.damage) + " of " + std::to_string(static_cast<int>(c.type)));
        const int hp = monk->nowHp;
        monk->Attacked(Hit(c.damage, c.type));
        EXPECT_EQ(hp - monk->nowHp, c.after);
    }

    monk->unitStateCon->ApplyCrowdControl(EUnitState::Stun, 1, "");
    EXPECT_EQ(monk->unitStateCon->UnitState(), EUnitState::Stun) << "not warded before the battle start";
    field.stage.Run(1.1);
    monk->skillEvents.OnUseSkillAtBattleStart.Raise();
    EXPECT_TRUE(monk->unitStateCon->IncludedUnitStatusEffectState(EUnitStatusEffectState::CCImmune));
    monk->unitStateCon->ApplyCrowdControl(EUnitState::Stun, 1, "");
    EXPECT_EQ(monk->unitStateCon->UnitState(), EUnitState::Normal);
    field.stage.Run(30);
    EXPECT_TRUE(monk->unitStateCon->IncludedUnitStatusEffectState(EUnitStatusEffectState::CCImmune)) << "for good";
}

// A deadly hit leaves the cat at 1 hit point, immortal and hasted for its time, once a phase; then a hit kills it.
TEST(skills, st0035_a_deadly_hit_leaves_one_hit_point_and_a_time_of_immortality_once_a_phase) {
    const auto spawnCat = [] {
        const Ref<Character> cat = RealField::Spawn("C0036", FieldType::SOUTH, {0, 0, 4});
        SkillOf<Skill_ST_0035>(cat)->SetSkillData(Row({"2", "40"}), 1);  // 2 s, 40 % faster.
        return cat;
    };
    const auto deadly = [](const Ref<Character>& cat) { return cat->Attacked(Hit(100000, DamageType::Melee)); };
    {
        RealField field;
        const Ref<Character> cat = spawnCat();
        const auto haste = [&] {
            return cat->unitStateCon->GetStatusEffectValue(EUnitStatusEffectApplyPartType::Speed,
                                                           EUnitStatusEffectApplyType::Percent);
        };
        EXPECT_FALSE(deadly(cat));
        EXPECT_EQ(cat->nowHp, 1);
        EXPECT_FALSE(cat->isDie.Get());
        EXPECT_TRUE(cat->unitStateCon->IncludedUnitStatusEffectState(EUnitStatusEffectState::Immortal));
        EXPECT_FLOAT_EQ(haste(), 0.4f);
        EXPECT_FALSE(deadly(cat)) << "immortal";
        EXPECT_EQ(cat->nowHp, 1);
        field.stage.Run(1.9);
        EXPECT_TRUE(cat->unitStateCon->IncludedUnitStatusEffectState(EUnitStatusEffectState::Immortal));
        field.stage.Run(0.2);
        EXPECT_FALSE(cat->unitStateCon->IncludedUnitStatusEffectState(EUnitStatusEffectState::Immortal));
        EXPECT_FLOAT_EQ(haste(), 0);
        // A battle start alone does not give it back: the in-use flag waits for a clear.
        cat->skillEvents.OnUseSkillAtBattleStart.Raise();
        EXPECT_TRUE(deadly(cat));
    }
    {
        RealField field;
        const Ref<Character> cat = spawnCat();
        EXPECT_FALSE(deadly(cat));
        field.stage.Run(2.1);
        SkillOf<Skill_ST_0035>(cat)->ClearSkill();
        EXPECT_TRUE(deadly(cat)) << "a second deadly hit in the same phase";
    }
    {
        RealField field;
        const Ref<Character> cat = spawnCat();
        EXPECT_FALSE(deadly(cat));
        field.stage.Run(2.1);
        SkillOf<Skill_ST_0035>(cat)->ClearSkill();
        cat->skillEvents.OnUseSkillAtBattleStart.Raise();
        EXPECT_FALSE(deadly(cat)) << "the next phase";
        EXPECT_EQ(cat->nowHp, 1);
    }
    {
        // Immune to crowd control, it still stands at 1 hit point but gets neither immortality nor haste.
        RealField field;
        const Ref<Character> cat = spawnCat();
        cat->unitStateCon->ApplyStatusEffect("ward", EUnitStatusEffectState::CCImmune, EUnitStatusEffectApplyType::None,
                                             INFINITY, 0, false, "", "");
        EXPECT_FALSE(deadly(cat));
        EXPECT_EQ(cat->nowHp, 1);
        EXPECT_FALSE(cat->unitStateCon->IncludedUnitStatusEffectState(EUnitStatusEffectState::Immortal));
        EXPECT_TRUE(cat->Attacked(Hit(1, DamageType::Melee)));
    }
}

// The granny's fall shields her own non-building neighbours within range once, the hidden ones too.
TEST(skills, st0036_a_fall_shields_the_own_non_building_units_around_once) {
    RealField field;
    const Ref<Character> granny = RealField::Spawn("C0037", FieldType::SOUTH, {0, 0, 4});
    // 3 tiles, 150 points, 4 s.
    SkillOf<Skill_ST_0036>(granny)->SetSkillData(Row({"3", "150", "4"}), 1);
    const Ref<Character> near = RealField::Spawn("C0003", FieldType::SOUTH, {2 * Tile(), 0, 4});
    const Ref<Character> hidden = RealField::Spawn("C0003", FieldType::SOUTH, {0, 0, 4 + 2 * Tile()});
    hidden->unitStateCon->ApplyStatusEffect("hide", EUnitStatusEffectState::Invisible, EUnitStatusEffectApplyType::None,
                                            INFINITY, 0, false, "", "");
    const Ref<Character> beyond = RealField::Spawn("C0003", FieldType::SOUTH, {4 * Tile(), 0, 4});
    const Ref<Character> wall = RealField::Spawn("C2001", FieldType::SOUTH, {-Tile(), 0, 4});
    const Ref<Character> enemy = RealField::Spawn("C0003", FieldType::NORTH, {0, 0, 4 - Tile()});
    const auto shield = [](const Ref<Character>& unit) { return unit->unitStateCon->normalShieldAmount.Get(); };

    granny->Attacked(Hit(100000, DamageType::Melee));
    field.stage.Frame();
    EXPECT_TRUE(granny->isDie.Get());
    EXPECT_EQ(shield(near), 150);
    EXPECT_EQ(shield(hidden), 150);
    EXPECT_EQ(shield(beyond), 0);
    EXPECT_EQ(shield(wall), 0);
    EXPECT_EQ(shield(enemy), 0);
    const int hp = near->nowHp;
    near->Attacked(Hit(100, DamageType::Melee));
    EXPECT_EQ(near->nowHp, hp) << "the shield takes the hit";
    field.stage.Run(4.1);
    EXPECT_EQ(shield(near), 0) << "4 s";
}

}  // namespace
}  // namespace duelgate::test
