/*
 * Runs SpawnMaster's calls against a pool of one object and checks what the unit comes out with:
 * place, side, row at its level, life and the marks of its skills. The spawner finds the object by
 * key, the spawn call fills it in and lists its skills with the world's root, where the tests
 * count them. The last test needs no spawner, as a unit built without a row looks one up by its
 * own key.
 */
#include <gmock/gmock.h>

#include "game/assets/IObjectSpawner.h"
#include "game/battle/skills/SkillComponent.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/GameHelper.h"
#include "game/battle/units/Monster.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/battle/units/SubCharacter.h"
#include "game/core/StorageMaster.h"
#include "game/match/GameManagerBase.h"
#include "platform/scene/Template.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// A skill that does nothing but mark its unit.
template <class Mark>
class MarkingSkill : public SkillComponent, public Mark {
public:
    void RegistEvent() override {}
    void Initialize() override {}
    void DataSetting(const DataTexts& /*data*/) override {}
    Routine ActiveSkill(std::string /*targetName*/) override { co_return; }
};

// Two separate classes let FindComponent tell the skills apart and let each account for one flag:
// this one IsBuilding, the next IsSpellStone.
class TowerSkill final : public MarkingSkill<BuildingSkill> {};
class StoneSkill final : public MarkingSkill<SpellStoneSkill> {};
// UnitObject's text names both skills by class, which works only for registered components.
REGISTER_COMPONENT(TowerSkill);
REGISTER_COMPONENT(StoneSkill);

// Overrides just enough to be a concrete manager; the tests need its unitSkillManager.
class FactoryRoot final : public GameManagerBase {
public:
    EMatchType MatchType() const override { return EMatchType::PERSONAL; }
    void SetMatchType(EMatchType /*type*/) override {}
    EGameManagerType ManagerType() const override { return EGameManagerType::InGameManager; }
};

/// Hands out its one pooled copy for its key, wherever it is asked to put it.
class OneCopySpawner final : public IObjectSpawner {
public:
    OneCopySpawner(std::string key, Ref<Object> copy) : key(std::move(key)), copy(std::move(copy)) {}

    Ref<Object> Instantiate(std::string_view asked, Vec3 position, Quat rotation) override {
        // Noted before the key is compared, so a refused request leaves its place here too.
        places.push_back(position);
        if (asked != key) return nullptr;
        copy->SetPosition(position);
        copy->SetRotation(rotation);
        // The same object comes back with whatever state its last use left on it, so a second
        // spawn is a true reuse.
        return copy;
    }

    std::string key;
    Ref<Object> copy;
    std::vector<Vec3> places;
};

struct FactoryWorld {
    Stage stage;
    const Ref<FactoryRoot> root = Object::Create("Root")->AddComponent<FactoryRoot>();

    FactoryWorld() {
        // Both rows gain a twentieth of their base for each level above the first: 100 + 2 * 5 =
        // 110 and 200 + 3 * 10 = 230.
        CharacterData character;
        character.hp = 100;  // 110 at level 3
        StorageMaster::Instance().characterStorage.AddData("C9001", character);
        MonsterData monster;
        monster.hp = 200;  // 230 at level 4
        StorageMaster::Instance().monsterStorage.AddData("M9001", monster);
    }

    // The rows sit in StorageMaster's shared instance, which outlasts the world; without the
    // clearing, the next world would add the same keys to tables that still hold them.
    ~FactoryWorld() {
        Unit::Release();
        GameManagerBase::Release();
        StorageMaster::Instance().characterStorage.Clear();
        StorageMaster::Instance().monsterStorage.Clear();
    }

    /// A unit object of a kind with the two marking skills on it.
    Ref<Object> UnitObject(const char* kind) {
        // Doubled braces come out as single ones; {0} takes the kind. The list refers to
        // components on the unit's own object.
        return stage.Build(Format(R"(
Unit:
  components:
    {0}: {{skillComponents: [".:TowerSkill", ".:StoneSkill"]}}
    TowerSkill: {{skillKey: S_TOWER}}
    StoneSkill: {{skillKey: S_STONE}}
)",
                                  kind));
    }

    // Counts entries, not distinct components: one skill listed twice under its key gives 2.
    int Registered(const char* skillKey) const {
        std::vector<Ref<SkillComponent>> skills;
        root->unitSkillManager.TryGetSkillComponents(skillKey, skills);
        return static_cast<int>(skills.size());
    }
};

TEST(UnitFactory, ACharacterComesOutPlacedWithItsRowItsSkillsAndItsLife) {
    FactoryWorld world;
    // A copy of the template, as the spawner's pool holds: its list names its own skills.
    const Ref<Object> object = MakeCopy(world.UnitObject("Character"));
    const Ref<Character> character = object->FindComponent<Character>();
    ASSERT_EQ(character->skillComponents.size(), 2u);
    EXPECT_EQ(character->skillComponents[0], object->FindComponent<TowerSkill>());
    EXPECT_EQ(character->skillComponents[1], object->FindComponent<StoneSkill>());
    // The template's skills are scanned when the object wakes; the factory marks the unit by them again at each spawn.
    character->IsBuilding = character->IsSpellStone = false;
    // Starts out dead, so that the later check for a living unit shows that the spawn revives it.
    character->isDie = true;
    OneCopySpawner spawner("C9001", object);

    const Ref<Character> spawned = SpawnMaster::SpawnCharacter(spawner, "C9001", 3, EPositionState::Standby, {2, 0, 20},
                                                               kNoRotation, FieldType::SOUTH);
    ASSERT_EQ(spawned, character);
    EXPECT_EQ(character->Position(), Vec3(2, 0, 20));
    EXPECT_EQ(character->ownerFieldType.Get(), FieldType::SOUTH);
    EXPECT_EQ(character->positionState.Get(), EPositionState::Standby);
    ASSERT_TRUE(character->data);
    // 110 rather than 100 shows that level 3 reached the row, although the unit's own level still
    // reads 1.
    EXPECT_EQ(character->data->hp, 110);
    EXPECT_EQ(character->nowHp, 110);
    EXPECT_FALSE(character->isDie.Get());
    // The spawner sets the level afterwards.
    EXPECT_EQ(character->level.Get(), 1);
    EXPECT_TRUE(character->IsBuilding);
    EXPECT_TRUE(character->IsSpellStone);
    // One entry each: building the template and copying it listed nothing, the spawn did.
    EXPECT_EQ(world.Registered("S_TOWER"), 1);
    EXPECT_EQ(world.Registered("S_STONE"), 1);

    // The pooled object spawned again is listed again under each skill's key.
    EXPECT_EQ(SpawnMaster::SpawnCharacter<TowerSkill>(spawner, "C9001", 3, EPositionState::Standby, {4, 0, 20},
                                                      kNoRotation, FieldType::SOUTH),
              object->FindComponent<TowerSkill>());
    // Asking for TowerSkill merely chooses which component is returned; StoneSkill's count rises
    // too, as the spawn lists both skills again.
    EXPECT_EQ(world.Registered("S_TOWER"), 2);
    EXPECT_EQ(world.Registered("S_STONE"), 2);
    world.stage.TakeProblems();  // the skills have no rows
}

TEST(UnitFactory, AMonsterComesOutParkedWithItsLevelAndItsSide) {
    FactoryWorld world;
    OneCopySpawner spawner("M9001", world.UnitObject("Monster"));
    const Ref<Monster> monster = SpawnMaster::SpawnMonster(spawner, "M9001", kNoRotation, 4, FieldType::NONE);
    ASSERT_TRUE(monster);
    // SpawnMonster is given no position: it asks the pool once, for this waiting place.
    EXPECT_THAT(spawner.places, ElementsAre(GameHelper::OffenceStayPos));
    // Unlike SpawnCharacter, this call sets the unit's level itself.
    EXPECT_EQ(monster->level.Get(), 4);
    EXPECT_EQ(monster->ownerFieldType.Get(), FieldType::NONE);
    ASSERT_TRUE(monster->data);
    EXPECT_EQ(monster->data->hp, 230);
    EXPECT_EQ(monster->nowHp, 230);
    world.stage.TakeProblems();
}

TEST(UnitFactory, AKeyThatTheSpawnerDoesNotKnowGivesNothing) {
    FactoryWorld world;
    OneCopySpawner spawner("C9001", world.UnitObject("SubCharacter"));
    // An unknown key passes quietly here, while the two calls below each log a problem; their
    // different keys tell the messages apart.
    EXPECT_FALSE(
        SpawnMaster::SpawnCharacter(spawner, "C0404", 1, EPositionState::Standby, {}, kNoRotation, FieldType::SOUTH));
    EXPECT_TRUE(world.stage.TakeProblems().empty());

    EXPECT_FALSE(SpawnMaster::SpawnSubCharacter<SubCharacter>(spawner, "C0405", 1, {}, kNoRotation, FieldType::SOUTH,
                                                              EPositionState::Battle));
    EXPECT_FALSE(SpawnMaster::SpawnMonster<Monster>(spawner, "M0404", kNoRotation, 1, FieldType::NONE));
    const auto problems = world.stage.TakeProblems();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_THAT(problems[0], HasSubstr("C0405 is not registered in the object pool."));
    EXPECT_THAT(problems[1], HasSubstr("M0404 is not registered in the object pool."));
}

// A unit object that is enabled without a row, as a client's copy is, takes the row of its key at its level.
TEST(UnitFactory, AUnitEnabledWithoutARowTakesThatOfItsKey) {
    FactoryWorld world;
    struct Case {
        const char* kind;
        const char* key;
        int hp;
    };
    // The kind picks the table: a sub-character reads the character rows, and a Character with
    // M9001 finds nothing although the monster table holds that key. The hit points are the base
    // ones, as at level 1.
    for (const auto& [kind, key, hp] :
         {Case{"Character", "C9001", 100}, Case{"SubCharacter", "C9001", 100}, Case{"Monster", "M9001", 200},
          Case{"Character", "M9001", 0}, Case{"Monster", "C0404", 0}}) {
        const Ref<Unit> unit = world.stage.Build(Format("Unit: {{components: {{{0}: {{unitKey: {1}}}}}}}", kind, key))
                                   ->FindComponent<Unit>();
        // A missing row counts as 0, which neither stored row has, so one comparison covers both
        // outcomes.
        EXPECT_EQ(unit->data ? unit->data->hp : 0, hp) << kind << " " << key;
    }
    EXPECT_TRUE(world.stage.TakeProblems().empty());
}

}  // namespace
}  // namespace duelgate::test
