/*
 * Runs a summoned unit from activation to death on top of Unit. SetData fills hp and sight from
 * the attached row, SetSubCharacterState puts the unit into battle with a nexus to walk to and an
 * AI, and Move then heads for a target or that nexus. The phase-end hooks and
 * ClearAllSubCharacters all finish a life through OnDie, which ends by giving the object up. Those
 * callers check that the unit is active and not yet dead.
 */
#include "game/battle/units/SubCharacter.h"

#include <algorithm>

#include "game/battle/units/AttackComponent.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Movement.h"
#include "game/battle/units/Nexus.h"
#include "game/battle/units/PlayerField.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/battle/units/UnitNetworkAnimator.h"
#include "game/battle/units/UnitStateController.h"
#include "game/core/StorageMaster.h"
#include "game/match/GameManagerBase.h"
#include "game/match/PlayerInfo.h"
#include "platform/object/Fields.h"
#include "platform/render/Renderer.h"

namespace duelgate {

REGISTER_COMPONENT(SubCharacter);

namespace {

// The opposing field is found as the bitwise complement of the side's value, so this relies on the
// two sides being complements, as 0 and -1 are. Answers null when the game manager, its map group
// or the field is absent.
Ref<Nexus> OpponentNexus(FieldType side) {
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    const Ref<PlayerField> field = root && root->ingameMapGroup
                                       ? root->ingameMapGroup->GetField(static_cast<FieldType>(~static_cast<int>(side)))
                                       : nullptr;
    return field ? field->Portal() : nullptr;
}

}  // namespace

void SubCharacter::Describe(Fields& fields) {
    Unit::Describe(fields);
    fields.Optional("fieldCircle", fieldCircle);
    fields.Optional("mineCircle", mineCircle);
    fields.Optional("enemyCircle", enemyCircle);
}

// The cast is unchecked: the attached row must really be a CharacterData. The rows looked up in
// this class come from TryGetCharacterData.
std::shared_ptr<const CharacterData> SubCharacter::SubCharData() const {
    return std::static_pointer_cast<const CharacterData>(data);
}

void SubCharacter::OnEnable() {
    AttachMissingRow(StorageMaster::TryGetCharacterData);
    Unit::OnEnable();
    // Adds the unit to the sub-character list that ClearAllSubCharacters walks, besides the list
    // of all units that Unit::OnEnable fills.
    ListOnce(GetAllSubCharacters(), this);
}

void SubCharacter::OnClientSpawn() {
    Unit::OnClientSpawn();
    AttachMissingRow(StorageMaster::TryGetCharacterData);
}

void SubCharacter::SetData(std::shared_ptr<const UnitData> row) {
    Unit::SetData(std::move(row));
    // A null row leaves hp and sight as they were. An attached row sets nowHp back to the row's
    // full value, whatever damage had been taken.
    if (!data) return;
    nowHp = data->hp;
    // SightArea counts tiles: a value of 3 gives a range of three average tile sizes.
    sightRange = static_cast<float>(data->SightArea) * FieldArea::tileSizeAvg;
}

// Acts on Stop and Battle and ignores other states. BattleEnd, which Unit::AllUnitBattleEnd hands
// to units in battle, changes nothing here; it arrives through SetSubCharacterState.
void SubCharacter::ChangePositionState(EPositionState state) {
    switch (state) {
        case EPositionState::Stop:
            positionState = state;
            if (unitStateCon) unitStateCon->ClearUnitState();
            if (movement) movement->StopMove(true);
            break;
        case EPositionState::Battle:
            SetTargetNexus(OpponentNexus(ownerFieldType));
            positionState = state;
            break;
        default: break;
    }
}

void SubCharacter::SetSubCharacterState(EPositionState parentState) {
    if (parentState == EPositionState::BattleEnd) {
        positionState = EPositionState::BattleEnd;
        // Without an AI, Unit::OnFixedStep neither updates targets nor moves the unit.
        currentAI.reset();
    } else if (parentState == EPositionState::Battle) {
        positionState = EPositionState::Battle;
        SetTargetNexus(OpponentNexus(ownerFieldType));
        // An AI type other than these two keeps whatever AI is already set.
        if (aiType == EAiType::SubCharacter_Normal) {
            currentAI = std::make_shared<SubCharacterNormalAi>(this);
        } else if (aiType == EAiType::Blank) {
            currentAI = std::make_shared<BlankAi>();
        }
    }
}

// Stands still during the attack delay. Unlike Unit::Move, which stops without a valid target, it
// then walks on to the nexus.
void SubCharacter::Move() {
    if (attackComponent && attackComponent->IsAttackDelay()) return;
    MoveTowardTargetOrNexus();
}

void SubCharacter::OnDie(bool /*isCompleteDie*/, bool showFx) {
    // A second death in one life changes nothing: no second death effect, no second return to the pool.
    if (isDie) return;
    // The death is treated as complete whatever the caller passed. DestroySelf comes last, because
    // the two steps before it still work on this unit.
    Unit::OnDie(true, showFx);
    Refresh(true, showFx ? DeathType::Normal : DeathType::None, EPositionState::Stop);
    DestroySelf();
}

void SubCharacter::BattlePhaseEndProcess() {
    Unit::BattlePhaseEndProcess();
    // The flags are read after the base call, whose skill event may already have changed them.
    if (isActive.Get() && !isDie.Get()) OnDie(true, true);
}

void SubCharacter::MonsterBattlePhaseEndProcess() {
    Unit::MonsterBattlePhaseEndProcess();
    if (isActive.Get() && !isDie.Get()) OnDie(true, true);
}

void SubCharacter::ClearAllSubCharacters() {
    auto& subs = GetAllSubCharacters();
    for (size_t i = 0; i < subs.size(); ++i) {
        // Walks by index with its own reference, so the loop holds up if a death changes the list.
        const Ref<SubCharacter> sub = subs[i];
        if (sub && sub->isActive.Get() && !sub->isDie.Get()) sub->OnDie(true, true);
    }
}

void SubCharacter::OnClientActiveUnit(int lv) {
    Unit::OnClientActiveUnit(lv);
    SetActive(true);
    // A pooled sub-character comes back at another level: a pure client takes the row of this one, every time.
    if (IsPureClient() || !data) {
        // When no row exists for this key and level, the row attached earlier stays.
        if (auto row = StorageMaster::TryGetCharacterData(unitKey, lv)) SetData(std::move(row));
    }
    // Repeated at each activation, so that the circle's material follows the current owner.
    ShowTeamCircle(fieldCircle, mineCircle, enemyCircle);
}

}  // namespace duelgate
