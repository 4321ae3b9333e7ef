// The spawner's spawn operations, on the server: each makes the object through the spawn master with this spawner,
// initialises and registers it, and tells the clients.
#include "game/battle/skills/Spell.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Monster.h"
#include "game/battle/units/PlayerField.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/battle/units/SubCharacter.h"
#include "game/match/AllocateHelper.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/Player.h"
#include "game/match/net/NetworkSpawner.h"

namespace duelgate {

// A Standby character needs a position that CheckAllocateable accepts. The check comes before the
// spawn master is asked, so a refused placement creates nothing. Any other state skips the check.
// Null also means no spawner, or that the master made no character.
Ref<Character> NetworkSpawner::SpawnCharacter(FieldType owner, const std::string& unitKey, int level, Vec3 pos,
                                              Quat rot, EPositionState posState) {
    const Ref<NetworkSpawner> spawner = Instance();
    if (!spawner) return nullptr;
    if (posState == EPositionState::Standby && !AllocateHelper::CheckAllocateable(pos)) return nullptr;
    const Ref<Character> character = SpawnMaster::SpawnCharacter(*spawner, unitKey, level, posState, pos, rot, owner);
    if (!character) return nullptr;
    character->Initialize();
    character->Regist();
    // Written after Initialize and before the client calls, so this level stands whatever
    // Initialize does to the field.
    character->level = level;
    if (posState == EPositionState::Standby) {
        // Standby runs the whole allocation on the server. The warp falls between its start and
        // its end, the clients hear of the end before the server performs its own, and
        // CallRpcActiveUnit follows last.
        character->AllocateStart();
        character->Warp(pos);
        character->CallRpcAllocateEnd();
        character->ServerAllocateEnd();
        character->CallRpcActiveUnit(owner, level);
        // The field's owning player gets a separate notice of the allocation. Without a field or
        // an owner it is skipped and the character still counts as spawned.
        if (const Ref<PlayerField> field = IngameMapGroup::FieldOfMatchRoot(owner); field && field->owner)
            field->owner->CallRpcAllocateEnd();
    } else {
        character->Warp(pos);
        character->CallRpcActiveUnit(owner, level);
    }
    return character;
}

// The parent's state is handed to the spawn master and nothing is checked against it here. The
// warp also carries the rotation, which SpawnCharacter leaves out.
Ref<SubCharacter> NetworkSpawner::SpawnSubCharacter(const std::string& unitKey, int lv, Vec3 pos, Quat rot,
                                                    FieldType owner, EPositionState parentCharState) {
    const Ref<NetworkSpawner> spawner = Instance();
    if (!spawner) return nullptr;
    const Ref<SubCharacter> subCharacter =
        SpawnMaster::SpawnSubCharacter(*spawner, unitKey, lv, pos, rot, owner, parentCharState);
    if (!subCharacter) return nullptr;
    subCharacter->Initialize();
    subCharacter->Regist();
    subCharacter->Warp(pos, rot);
    subCharacter->CallRpcActiveUnit(owner, lv);
    return subCharacter;
}

Ref<Monster> NetworkSpawner::ReadyMonster(FieldType owner, const std::string& monsterKey, int level) {
    const Ref<NetworkSpawner> spawner = Instance();
    if (!spawner) return nullptr;
    const Ref<Monster> monster = SpawnMaster::SpawnMonster(*spawner, monsterKey, kNoRotation, level, owner);
    if (!monster) return nullptr;
    monster->Initialize();
    monster->Regist();
    // The monster is placed and set to Stop before the clients are told it is active. SpawnMonster
    // works the other way round, activating first and then calling OffenceSpawn.
    monster->WarpToOffenceStayPos();
    monster->ChangePositionState(EPositionState::Stop);
    monster->CallRpcActiveUnit(owner, level);
    return monster;
}

Ref<Monster> NetworkSpawner::SpawnMonster(FieldType owner, const std::string& monsterKey, Vec3 pos, Quat rot,
                                          int level) {
    const Ref<NetworkSpawner> spawner = Instance();
    if (!spawner) return nullptr;
    const Ref<Monster> monster = SpawnMaster::SpawnMonster(*spawner, monsterKey, rot, level, owner);
    if (!monster) return nullptr;
    monster->Initialize();
    monster->Regist();
    monster->CallRpcActiveUnit(owner, level);
    monster->OffenceSpawn(pos, rot, nullptr);
    return monster;
}

void NetworkSpawner::SpawnSpell(FieldType owner, const std::string& spellKey, int lv, Vec3 pos,
                                ESpellStonePosition stonePos) {
    const Ref<NetworkSpawner> spawner = Instance();
    if (!spawner) return;
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance();
        root && root->IncludedManagerType(EGameManagerType::InGameManager)) {
        // The use is recorded before the spell is made, so the record holds it even if no spell
        // comes out below.
        root->ingameRecordData.RecordUseSpell(GameTurnBase::NowTurn(), GameTurnBase::time(), owner, spellKey, stonePos,
                                              pos);
    }
    const Ref<PlayerField> field = IngameMapGroup::FieldOfMatchRoot(owner);
    // The object is made at zero and turned like the owner's field. The real target position goes
    // to Invoke alone.
    const Ref<Object> object =
        SpawnMaster::SpawnSpell(*spawner, owner, spellKey, lv, Vec3(0), field ? field->FieldRot : kNoRotation);
    const Ref<Spell> spell = object ? object->FindComponent<Spell>() : nullptr;
    if (!spell) return;
    spell->Regist();
    spell->Invoke(pos);
}

}  // namespace duelgate
