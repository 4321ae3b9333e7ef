/*
 * Takes units from an object spawner and makes them ready for play. Each Spawn method instantiates
 * by key, finds the unit component on the result, sets the owner and then passes the unit to
 * SetData, which loads the stat row for the key and level, prepares the skills and marks the unit
 * alive. A spawn that yields no object or no matching component returns null before SetData runs.
 */
#include "game/battle/units/UnitFactory.h"

#include "game/assets/IObjectSpawner.h"
#include "game/battle/skills/SkillComponent.h"
#include "game/battle/skills/UnitSkillManager.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/GameHelper.h"
#include "game/battle/units/Monster.h"
#include "game/battle/units/SubCharacter.h"
#include "game/core/StorageMaster.h"
#include "game/match/GameManagerBase.h"
#include "platform/log/Log.h"
#include "platform/object/Object.h"

namespace duelgate {

namespace {

void LogNotInPool(const std::string& key) {
    Log::Error("{0} is not registered in the object pool.", key);
}

}  // namespace

Ref<Character> UnitFactory::SpawnCharacter(IObjectSpawner& spawner, const std::string& key, int level,
                                           EPositionState posState, Vec3 position, Quat rotation, FieldType owner) {
    const Ref<Object> spawned = spawner.Instantiate(key, position, rotation);
    const Ref<Character> character = spawned ? spawned->FindComponent<Character>() : nullptr;
    if (!character) return nullptr;
    character->ownerFieldType = owner;
    character->ChangePositionState(posState);
    SetData(EFactoryType::Character, key, *character, level);
    return character;
}

Ref<SubCharacter> UnitFactory::SpawnSubCharacter(IObjectSpawner& spawner, const std::string& key, int level,
                                                 Vec3 position, Quat rotation, FieldType owner,
                                                 EPositionState parentState) {
    const Ref<Object> spawned = spawner.Instantiate(key, position, rotation);
    // Searched for in the children, where the other two Spawn methods look on the spawned object
    // itself.
    const Ref<SubCharacter> sub = spawned ? spawned->FindInChildren<SubCharacter>() : nullptr;
    if (!sub) {
        LogNotInPool(key);
        return nullptr;
    }
    sub->ownerFieldType = owner;
    SetData(EFactoryType::SubSummonCharacter, key, *sub, level);
    // Comes after SetData, so the stat row and skills are in place when the parent's state is
    // taken over.
    sub->SetSubCharacterState(parentState);
    return sub;
}

Ref<Monster> UnitFactory::SpawnMonster(IObjectSpawner& spawner, const std::string& key, Quat rotation, int level,
                                       FieldType owner) {
    const Ref<Object> spawned = spawner.Instantiate(key, GameHelper::OffenceStayPos, rotation);
    const Ref<Monster> monster = spawned ? spawned->FindComponent<Monster>() : nullptr;
    if (!monster) {
        LogNotInPool(key);
        return nullptr;
    }
    monster->Warp(GameHelper::OffenceStayPos);
    monster->level = level;
    monster->ownerFieldType = owner;
    SetData(EFactoryType::Monster, key, *monster, level);
    return monster;
}

void UnitFactory::SetData(EFactoryType type, const std::string& key, Unit& unit, int level) {
    StorageMaster& storage = StorageMaster::Instance();
    switch (type) {
        case EFactoryType::Character:
        case EFactoryType::SubSummonCharacter: unit.SetData(storage.characterStorage.GetData(key, level)); break;
        case EFactoryType::Monster: unit.SetData(storage.monsterStorage.GetData(key, level)); break;
        // A Hero gets no stat row here, but its skills are still set up below.
        case EFactoryType::Hero: break;
    }

    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    // A copy of the list, so the loop stays valid if a call below changes the unit's own list.
    const std::vector<Ref<SkillComponent>> skills = unit.skillComponents;
    for (const Ref<SkillComponent>& skill : skills) {
        if (!skill) continue;
        skill->SetSkillData(*storage.skillStorage.GetData(skill->SkillKey(), level), level);
        skill->SetReferenceUnit(Ref<Unit>(&unit));
        // One such skill among several is enough to mark the whole unit; the range filters and
        // crowd control later read these two flags.
        if (dynamic_cast<const BuildingSkill*>(skill.Get())) unit.IsBuilding = true;
        if (dynamic_cast<const SpellStoneSkill*>(skill.Get())) unit.IsSpellStone = true;
        // A skill without a row has no key of its own: it is filed under the key of its template.
        if (root) root->unitSkillManager.RegistSkillComponent(skill->SkillKey(), skill);
    }
    // Cleared last: UnitStateController::UpdateState skips a unit that is marked dead, so ticking
    // starts only once the data is in.
    unit.isDie = false;
}

}  // namespace duelgate
