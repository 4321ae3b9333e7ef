// The real unit templates on a match server with the real content: every card, tower and monster spawns, fights, dies
// and comes back from the pool.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/assets/AssetBundlesManager.h"
#include "game/assets/ResourceManager.h"
#include "game/battle/skills/SkillComponent.h"
#include "game/battle/skills/SpellStone.h"
#include "game/battle/skills/catalogue/UnitSkills_0018_0021.h"
#include "game/battle/units/AttackInfo.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Monster.h"
#include "game/battle/units/SubCharacter.h"
#include "game/core/StorageMaster.h"
#include "game/match/DeckBase.h"
#include "game/match/GameManagerBase.h"
#include "game/match/MatchWorld.h"
#include "game/match/NormalGameTurn.h"
#include "game/match/Player.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/assets/Assets.h"
#include "platform/object/ClassRegistry.h"
#include "platform/object/Component.h"
#include "platform/replication/Replication.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Template.h"

namespace duelgate::test {
namespace {

constexpr Vec3 kSouthTile{-3, 0, 17};   // A tile of the south half.
constexpr Vec3 kNorthTile{-3, 0, -17};  // Its mirror on the north half.

/// A match server with the real battlefield, the spawner and every unit template that the tables name, in the battle
/// of turn 1.
struct RealField : MatchWorld {
    RealField() : MatchWorld(true) {
        stage.Finish(AssetBundlesManager::Instance()->LoadIngameAssetAsync(stage.host));
        stage.Finish(ResourceManager::Instance().LoadIngameResourcesAsync(stage.host));
        const Ref<IngameMapGroup> map =
            MakeCopy(Assets::Find<Template>("ingame/etc/IngameMap")->Root())->FindComponent<IngameMapGroup>();
        const Ref<Object> root = stage.Build(R"(
Field:
  components: {InGameManager: {}}
  children:
    Spawner: {components: {NetObject: {}, NetworkSpawner: {}}}
)");
        root->FindComponent<GameManagerBase>()->ingameMapGroup = map;
        Replication::SpawnSceneObjects();
        stage.Frame();
        for (const std::string& key : CharacterKeys())
            NetworkSpawner::RegistTemplate(key, TemplateType::Ingame_Character);
        for (const std::string& key : MonsterKeys())
            NetworkSpawner::RegistTemplate(key, TemplateType::Ingame_Monster_Default);
        Battle(true);
    }
    ~RealField() {
        NetworkSpawner::ReleaseSpawner(true);
        Unit::Release();
    }

    static std::vector<std::string> CharacterKeys() { return StorageMaster::Instance().characterStorage.GetKeyList(); }
    static std::vector<std::string> MonsterKeys() { return StorageMaster::Instance().monsterStorage.GetKeyList(); }

    void Battle(bool isBattle) {
        notifier->nowTurn = 1;
        notifier->turnType = isBattle ? EStateType::Battleable : EStateType::Allocateable;
    }

    /// A unit of the key: a character, building or summoned unit of the side in that state, or a monster of nobody's
    /// in battle.
    static Ref<Unit> Spawn(const std::string& key, FieldType side, Vec3 position, EPositionState state) {
        if (key.starts_with('M')) {
            if (!NetworkSpawner::ReadyMonster(FieldType::NONE, key, 1)) return nullptr;
            return NetworkSpawner::SpawnMonster(FieldType::NONE, key, position, kNoRotation, 1);
        }
        if (IsSubCharacter(key)) return NetworkSpawner::SpawnSubCharacter(key, 1, position, kNoRotation, side, state);
        return NetworkSpawner::SpawnCharacter(side, key, 1, position, kNoRotation, state);
    }

    /// A unit that only a skill summons: its template holds a sub-character.
    static bool IsSubCharacter(const std::string& key) {
        const Ref<Template> unit = Assets::Find<Template>("ingame/characters/" + key);
        return unit && unit->Root() && unit->Root()->FindInChildren<SubCharacter>();
    }

    /// A north wall to strike at: it stands, takes hits and hits nothing back.
    static Ref<Unit> Wall(Vec3 position) { return Enemy("C2001", position); }

    /// A north unit of the key, in battle.
    static Ref<Unit> Enemy(const std::string& key, Vec3 position) {
        return NetworkSpawner::SpawnCharacter(FieldType::NORTH, key, 1, position, kNoRotation, EPositionState::Battle);
    }
};

/// A sub-character, which a skill summons and no deck holds: the skill's own tests spawn it.
bool IsSubCharacter(const std::string& key) {
    const auto card = StorageMaster::TryGetCardData(key);
    return !key.starts_with('M') && card && !card->isObtainable && key != "C3001";
}

std::shared_ptr<const UnitData> RowOf(const std::string& key) {
    if (key.starts_with('M')) return StorageMaster::Instance().monsterStorage.GetData(key, 1);
    return StorageMaster::Instance().characterStorage.GetData(key, 1);
}

std::vector<std::string> AllKeys() {
    std::vector<std::string> keys;
    for (const std::string& key : RealField::CharacterKeys()) {
        if (!IsSubCharacter(key)) keys.push_back(key);
    }
    for (const std::string& key : RealField::MonsterKeys()) keys.push_back(key);
    return keys;
}

/// The keys of a unit's skills; a building carries its upgrade and its damage cut under one key.
std::set<std::string> SkillKeys(const Unit& unit) {
    std::set<std::string> keys;
    for (const Ref<SkillComponent>& skill : unit.skillComponents) keys.insert(skill ? skill->SkillKey() : "none");
    return keys;
}

/// Whether a character's skill of the row has its class yet: the numbered unit skills are the classes "Skill_" and
/// their key; a skill type, whose key names no number, has its class already.
bool IsBuilt(const std::string& skill) {
    const bool isNumbered = skill.size() == 7 && skill.starts_with("ST_") &&
                            std::ranges::all_of(skill.substr(3), [](char c) { return c >= '0' && c <= '9'; });
    return !isNumbered || ClassRegistry<Component>::Find("Skill_" + skill);
}

/// The skills that the template of a key carries: the buildings, the tower and the monsters carry theirs, and the
/// characters those whose classes are built.
std::set<std::string> ExpectedSkills(const std::string& key, const UnitData& row) {
    const bool carriesAll = key.starts_with('M') || key.starts_with("C2");
    std::set<std::string> keys;
    for (const std::string& skill : {row.skillSlot_1, row.skillSlot_2}) {
        if (!skill.empty() && (carriesAll || IsBuilt(skill))) keys.insert(skill);
    }
    return keys;
}

TEST(unit_templates, every_key_spawns_alive_with_its_rows_hit_points_and_skills_and_returns_whole_from_the_pool) {
    RealField field;
    const std::vector<std::string> keys = AllKeys();
    ASSERT_GE(keys.size(), 20u);
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        const auto row = RowOf(key);
        ASSERT_TRUE(row);
        // In the standby, so that a character's death sends it back to the pool; a monster is always in battle, and
        // a sub-character, which stands in no standby, goes back to the pool from its death in battle.
        const bool inBattle = key.starts_with('M') || RealField::IsSubCharacter(key);
        field.Battle(inBattle);
        const Ref<Unit> unit = RealField::Spawn(key, FieldType::SOUTH, kSouthTile,
                                                inBattle ? EPositionState::Battle : EPositionState::Standby);
        ASSERT_TRUE(unit);
        EXPECT_EQ(unit->unitKey, key);
        EXPECT_TRUE(unit->isActive.Get());
        EXPECT_FALSE(unit->isDie.Get());
        EXPECT_EQ(unit->nowHp, row->hp);
        EXPECT_EQ(unit->GetMaxHp(), row->hp);
        EXPECT_EQ(unit->positionState.Get(), inBattle ? EPositionState::Battle : EPositionState::Standby);
        EXPECT_EQ(unit->Position(), kSouthTile);
        EXPECT_EQ(SkillKeys(*unit), ExpectedSkills(key, *row));
        EXPECT_EQ(unit->IsBuilding, key.starts_with("C2"));
        EXPECT_EQ(unit->IsSpellStone, key == "C2008");
        EXPECT_TRUE(unit->movement && unit->unAnimator && unit->unitStateCon);
        EXPECT_EQ(static_cast<bool>(unit->attackComponent), row->Damage > 0);

        AttackInfo blow(FieldType::NORTH, "C0001", row->hp * 3, DamageType::Spell, false, {});
        if (unit->IsStandbyPosState()) {
            unit->OnDie(true, true);  // Nothing hurts a unit in standby; its death is what the pool sees.
        } else {
            unit->Attacked(blow);
        }
        field.stage.Frame();
        EXPECT_TRUE(unit->isDie.Get());
        EXPECT_FALSE(unit->isActive.Get()) << "back in the pool";
        EXPECT_EQ(unit->Position().y, -1000);

        const Ref<Unit> again = RealField::Spawn(key, FieldType::SOUTH, kSouthTile,
                                                 inBattle ? EPositionState::Battle : EPositionState::Standby);
        ASSERT_TRUE(again);
        if (!key.starts_with('M')) EXPECT_EQ(again, unit) << "the parked object is used again";
        EXPECT_FALSE(again->isDie.Get());
        EXPECT_EQ(again->nowHp, row->hp);
        EXPECT_EQ(SkillKeys(*again), ExpectedSkills(key, *row));
        again->OnDie(true, false);
        field.stage.Frame();
    }
}

TEST(unit_templates, every_fighter_finds_an_enemy_in_reach_and_hits_it_by_blow_or_projectile) {
    std::vector<std::string> keys;
    {
        RealField tables;
        keys = AllKeys();
    }
    ASSERT_GE(keys.size(), 20u);
    int melee = 0, ranged = 0, buildings = 0, monsters = 0;
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        RealField field;
        const auto row = RowOf(key);
        if (row->Damage <= 0) continue;  // The wall does not strike.
        const Ref<Unit> fighter = RealField::Spawn(key, FieldType::SOUTH, {0, 0, 2}, EPositionState::Battle);
        ASSERT_TRUE(fighter);
        // A monster at full hit points keeps still; a graze makes it fight.
        if (key.starts_with('M')) fighter->nowHp = fighter->GetMaxHp() - 1;
        // Just inside the reach, straight ahead of it across the middle. Monsters leave buildings alone: theirs is a
        // swordsman.
        const float reach = fighter->GetAttackRange();
        const Vec3 ahead{0, 0, 2 - std::max(reach - 0.5f, 1.0f)};
        const Ref<Unit> wall = key.starts_with('M') ? RealField::Enemy("C0001", ahead) : RealField::Wall(ahead);
        ASSERT_TRUE(wall);
        std::vector<AttackInfo> hits;
        wall->unitActionEvents.OnAttacked.Add([&](const AttackInfo& info) { hits.push_back(info); });

        ASSERT_TRUE(field.stage.RunUntil([&] { return wall->nowHp < wall->GetMaxHp(); }, 6));
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits[0].key, key);
        EXPECT_EQ(hits[0].ownerField, fighter->ownerFieldType.Get());
        EXPECT_GT(hits[0].dmg, 0);
        const DamageType landed = hits[0].dmgType;
        // A shot's damage is dealt by its projectile when it arrives: the ranged types come only from there. A shot
        // aimed at the ground deals nothing itself; the splash of its landing does, as a skill.
        if (fighter->GetObject()->FindComponent<Skill_ST_0021>()) {
            EXPECT_EQ(landed, fighter->IsBuilding ? DamageType::Skill_Building : DamageType::Skill);
            ++ranged;
        } else if (row->IsMeleeUnitData()) {
            EXPECT_TRUE(landed == DamageType::Melee || landed == DamageType::Melee_Building)
                << static_cast<int>(landed);
            ++melee;
        } else {
            EXPECT_TRUE(landed == DamageType::Range || landed == DamageType::Range_Building)
                << static_cast<int>(landed);
            ++ranged;
        }
        EXPECT_EQ(HasAny(landed, DamageType::Building), fighter->IsBuilding);
        buildings += fighter->IsBuilding ? 1 : 0;
        monsters += key.starts_with('M') ? 1 : 0;
    }
    EXPECT_GT(melee, 0);
    EXPECT_GT(ranged, 0);
    EXPECT_GT(buildings, 0);
    EXPECT_EQ(monsters, 3);
}

TEST(unit_templates, the_first_standby_stands_a_tower_on_every_spell_stone_and_a_tower_shoots_an_enemy_in_its_reach) {
    RealField field;
    field.notifier->ChangeNextState(EStateType::Start);
    field.notifier->nowTurn = 0;
    const Ref<NormalGameTurn> driver = GameTurnBase::CreateGameTurn<NormalGameTurn>();
    driver->StartGameTurn();
    const std::vector<Ref<Character>>& units = Unit::GetAllCharacters();
    ASSERT_TRUE(field.stage.RunUntil([&] { return units.size() >= 4; }, 30));
    field.stage.Frame();
    ASSERT_EQ(units.size(), 4u);

    for (const FieldType side : {FieldType::NORTH, FieldType::SOUTH}) {
        for (const ESpellStonePosition pos : {ESpellStonePosition::Left, ESpellStonePosition::Right}) {
            SCOPED_TRACE(std::string(NameOf(side)) + " " + std::string(NameOf(pos)));
            const Ref<SpellStone> stone = SpellStone::GetSpellStone(side, pos);
            ASSERT_TRUE(stone);
            const auto tower = std::ranges::find_if(
                units, [&](const Ref<Character>& unit) { return unit->Position() == stone->GetObject()->Position(); });
            ASSERT_NE(tower, units.end());
            EXPECT_EQ((*tower)->unitKey, "C2008");
            EXPECT_EQ((*tower)->ownerFieldType.Get(), side);
            EXPECT_TRUE((*tower)->isActive.Get());
            EXPECT_EQ((*tower)->positionState.Get(), EPositionState::Standby);
            EXPECT_TRUE((*tower)->IsSpellStone) << "marked by its own skill";
            EXPECT_EQ((*tower)->nowHp,
                      StorageMaster::Instance().characterStorage.GetData("C2008", (*tower)->level)->hp);
            const auto ai = std::dynamic_pointer_cast<SpellStoneAI>((*tower)->BattleAI());
            ASSERT_TRUE(ai);
            EXPECT_EQ(ai->spellStone, stone);
        }
    }

    // Turn 1 fights the monster; both sides end their standby at once. Once the towers fight, a swordsman of the
    // north comes within the reach of the south's left one.
    field.north->StandbyEnd();
    field.south->StandbyEnd();
    const Ref<SpellStone> stone = SpellStone::GetSpellStone(FieldType::SOUTH, ESpellStonePosition::Left);
    const auto on = std::ranges::find_if(
        units, [&](const Ref<Character>& unit) { return unit->Position() == stone->GetObject()->Position(); });
    ASSERT_NE(on, units.end());
    const Ref<Character> tower = *on;
    ASSERT_TRUE(field.stage.RunUntil(
        [&] { return tower->IsBattlePosState() && !GameManagerBase::Instance()->IsLockedUnitBattleAI; }, 60));
    const Ref<Unit> intruder = RealField::Enemy("C0001", stone->GetObject()->Position() + Vec3{0, 0, -8});
    ASSERT_TRUE(intruder);
    std::vector<AttackInfo> hits;
    intruder->unitActionEvents.OnAttacked.Add([&](const AttackInfo& info) { hits.push_back(info); });
    ASSERT_TRUE(field.stage.RunUntil([&] { return !hits.empty(); }, 10));
    EXPECT_EQ(hits[0].key, "C2008");
    EXPECT_EQ(hits[0].ownerField, FieldType::SOUTH);
    EXPECT_EQ(hits[0].dmgType, DamageType::Range_Building);
    EXPECT_EQ(Unit::GetAllCharacters().size(), 5u) << "the four towers and the swordsman";
}

TEST(unit_templates, a_legal_placement_from_the_hand_spawns_the_card_and_spends_its_cost) {
    RealField field;
    const Ref<Object> me = field.stage.Build("Me: {components: {NetObject: {}, Player: {}}}");
    Replication::Spawn(me);
    field.stage.Frame();
    const Ref<Player> player = me->FindComponent<Player>();
    player->playerType = EPlayerType::Player;
    player->fieldType = FieldType::SOUTH;
    MatchWorld::GiveDeck(*field.south, {{"C0001", 30, 1}});
    field.south->Deck()->InitHandCard();
    field.south->SetHaveCost(40);
    field.notifier->ChangeNextState(EStateType::Allocateable);
    field.stage.TakeProblems();

    player->CmdAllocateCharacter(EPositionState::Standby, "C0001", kSouthTile, Quat{kNoRotation}, 0);
    ASSERT_EQ(Unit::GetAllCharacters().size(), 1u);
    const Ref<Character> placed = Unit::GetAllCharacters()[0];
    EXPECT_EQ(placed->unitKey, "C0001");
    EXPECT_EQ(placed->ownerFieldType.Get(), FieldType::SOUTH);
    EXPECT_EQ(placed->positionState.Get(), EPositionState::Standby);
    EXPECT_EQ(placed->Position(), kSouthTile);
    EXPECT_EQ(placed->nowHp, RowOf("C0001")->hp);
    EXPECT_EQ(field.south->HaveCost(), 40 - RowOf("C0001")->cost * 10);
    EXPECT_EQ(field.south->Deck()->DeckCardsCount(), 24);  // The slot was refilled.

    // The same slot again, on the north half: nothing more.
    player->CmdAllocateCharacter(EPositionState::Standby, "C0001", kNorthTile, Quat{kNoRotation}, 0);
    EXPECT_EQ(Unit::GetAllCharacters().size(), 1u);
    field.stage.TakeProblems();
}

}  // namespace
}  // namespace duelgate::test
