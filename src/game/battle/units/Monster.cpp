/*
 * Runs the life of a monster: it gets its row and its AI, enters battle, gathers targets, walks to
 * them and dies into the pool. `ChangePositionState` is the hub, since it decides whether
 * `currentAI` is set and clears skills on every change. Spawning and the server's battle-ready
 * call lead to `Battle`, and death leads to `Stop`. The end of either phase and `ClearAllMonsters`
 * go through `OnDie`, which acts once in a life.
 */
#include "game/battle/units/Monster.h"

#include <algorithm>

#include "game/battle/skills/SkillComponent.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/Movement.h"
#include "game/battle/units/UnitNetworkAnimator.h"
#include "game/battle/units/UnitStateController.h"
#include "game/core/StorageMaster.h"

namespace duelgate {

REGISTER_COMPONENT(Monster);

namespace {

bool IsLiving(const Unit& unit) {
    return unit.isActive.Get() && !unit.isDie.Get();
}

}  // namespace

std::shared_ptr<const MonsterData> Monster::MonsData() const {
    // The cast is unchecked, so `SetData` must be given only rows that really are `MonsterData`.
    return std::static_pointer_cast<const MonsterData>(data);
}

void Monster::OnEnable() {
    // The row is attached before the base class enables the unit, so the base already finds it
    // there.
    AttachMissingRow(StorageMaster::TryGetMonsterData);
    Unit::OnEnable();
    ListOnce(GetAllMonsters(), this);
    SetAi();
}

void Monster::OnClientSpawn() {
    Unit::OnClientSpawn();
    AttachMissingRow(StorageMaster::TryGetMonsterData);
}

void Monster::SetAi() {
    // Created once and kept when the monster is enabled again. Changes of state only set or reset
    // `currentAI`.
    if (!battleAI) battleAI = std::make_shared<MonsterAI>(this);
}

void Monster::SetData(std::shared_ptr<const UnitData> row) {
    Unit::SetData(std::move(row));
    if (!data) return;
    // Each new row also restores full health, so setting one on a wounded monster heals it.
    nowHp = GetMaxHp();
    // The table gives sight in tiles: 5 tiles of 2 units make a range of 10.
    sightRange = static_cast<float>(data->SightArea) * FieldArea::tileSizeAvg;
}

void Monster::OffenceSpawn(Vec3 position, Quat rotation, Ref<Nexus> /*targetNexus*/) {
    offecneSpawnPos = position;
    if (unitStateCon) unitStateCon->OffAllStateFx();
    Warp(position, rotation);
    // Comes after the warp, so the AI becomes current only once the monster stands at its spawn
    // point.
    ChangePositionState(EPositionState::Battle);
}

void Monster::ChangePositionState(EPositionState state) {
    // Walks a copy of the list, so a skill that changes `skillComponents` while it is cleared does
    // not break the loop. This runs for every state, even one that the switch ignores.
    for (const Ref<SkillComponent>& skill : std::vector(skillComponents)) {
        if (skill) skill->ClearSkill();
    }
    SetChannelingSkill(false);
    using enum EPositionState;
    switch (state) {
        case Battle:
            positionState = state;
            currentAI = battleAI;
            break;
        case BattleEnd:
        case BattleReady:
            positionState = state;
            currentAI.reset();
            break;
        case Standby:
        case Stop:
        case Die:
        case Die_Completed:
        case Die_Locked:
        case Die_Returned:
            positionState = state;
            currentAI.reset();
            // These states also reset the unit, stop its movement and clear its crowd controls.
            // `BattleEnd` and `BattleReady` only take the AI away, so a monster keeps those
            // effects through them.
            Initialize();
            if (movement) movement->StopMove(true);
            if (unitStateCon) unitStateCon->ClearUnitState();
            break;
        // A state not listed above, such as `Die_FreeLocked`, leaves `positionState` and the AI as
        // they were.
        default: break;
    }
}

void Monster::OnServerBattleReady() {
    if (IsLiving(*this) && IsStandbyPosState()) ChangePositionState(EPositionState::Battle);
    // Does not depend on the check before it: a monster that was not on standby also loses its
    // crowd controls here.
    if (!IsBuilding && unitStateCon) unitStateCon->ClearUnitState();
}

void Monster::UpdateTargetList() {
    if (!IsLiving(*this) || !IsBattlePosState()) return;
    auto& units = GetAllUnits();
    for (size_t i = 0; i < units.size(); ++i) {
        const Ref<Unit> unit = units[i];
        if (!unit || unit->ownerFieldType == ownerFieldType || unit->IsBuilding) continue;
        auto& listed = MutableTargets();
        const auto found = std::ranges::find(listed, unit);
        if (unit->IsTargetable()) {
            // With a sight of 10, an enemy is listed from 11 units or nearer. Distance matters
            // only for joining: a listed enemy that walks away stays until it can no longer be
            // targeted.
            if (found == listed.end() && Distance(unit->Position(), Position()) <= sightRange + 1.0f) {
                listed.push_back(unit);
            }
        } else if (found != listed.end()) {
            listed.erase(found);
        }
    }
}

void Monster::Move() {
    if (!IsReadyForBattleStep()) return;
    if (IsTargetValid()) {
        // Aims at where the target stands now, so repeated calls follow a moving target.
        WalkTo(Target()->Position());
    } else {
        movement->StopMove(true);
    }
}

void Monster::OnDie(bool isCompleteDie, bool showFx) {
    // A second death in one life changes nothing: no second death effect, no second return to the pool.
    if (isDie) return;
    Unit::OnDie(isCompleteDie, showFx);
    Refresh(isCompleteDie, showFx ? DeathType::Monster : DeathType::None, EPositionState::Stop);
    // Last, because the steps before it still work on this monster and this one gives it back to
    // the pool.
    DestroySelf();
}

void Monster::BattlePhaseEndProcess() {
    Unit::BattlePhaseEndProcess();
    // Checked after the base class has run, so a monster that died there is not killed again. The
    // monster phase's end below keeps the same order.
    if (IsLiving(*this)) OnDie(true, true);
}

void Monster::MonsterBattlePhaseEndProcess() {
    Unit::MonsterBattlePhaseEndProcess();
    if (IsLiving(*this)) OnDie(true, true);
}

bool Monster::IsExistPositionState(EPositionState state) {
    for (const Ref<Monster>& monster : GetAllMonsters()) {
        if (monster && IsLiving(*monster) && monster->positionState == state) return true;
    }
    return false;
}

void Monster::ClearAllMonsters() {
    auto& monsters = GetAllMonsters();
    // `OnDie` may change this list, so the size is read again at each step and the entry is held
    // by its own reference instead of an iterator.
    for (size_t i = 0; i < monsters.size(); ++i) {
        const Ref<Monster> monster = monsters[i];
        if (monster && IsLiving(*monster)) monster->OnDie(true, true);
    }
}

// Clients

void Monster::OnClientActiveUnit(int lv) {
    Unit::OnClientActiveUnit(lv);
    SetActive(true);
    // Looks up the row by key and level on the client itself. `SetData` then fills the health to
    // that level's maximum.
    SetData(StorageMaster::Instance().monsterStorage.GetData(unitKey, lv));
    if (unitStateCon) unitStateCon->OffAllStateFx();
}

void Monster::ChangePositionStateToClient() {
    // Outside battle the health bar gets no update from a change of state.
    if (IsBattlePosState() && hpBarUpdate) hpBarUpdate.Raise();
}

}  // namespace duelgate
