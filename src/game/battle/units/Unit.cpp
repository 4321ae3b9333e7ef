/*
 * Carries the behaviour that battle units share. Enabled units enter run-wide lists, and the
 * static phase methods walk those lists and call each unit's virtual hooks. On the server,
 * OnFixedStep drives status effects, targets, AI and skills, and warps and battle starts are
 * passed on through CallRpc methods; the Rpc methods here apply the client side. Stats are worked
 * out on demand from the attached row and the status effects. Components such as movement or
 * unAnimator may be absent, and the steps that need them are then skipped.
 */
#include "game/battle/units/Unit.h"

#include <algorithm>
#include <cmath>

#include "game/battle/skills/SkillComponent.h"
#include "game/battle/skills/SpellStone.h"
#include "game/battle/units/AttackComponent.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/GameHelper.h"
#include "game/battle/units/Monster.h"
#include "game/battle/units/Movement.h"
#include "game/battle/units/Nexus.h"
#include "game/battle/units/Projectile.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/battle/units/SubCharacter.h"
#include "game/battle/units/UnitNetworkAnimator.h"
#include "game/battle/units/UnitStateController.h"
#include "game/fx/FxBase.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/PlayerInfo.h"
#include "game/match/net/NetworkSpawner.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/animation/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/loop/PerRun.h"
#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace duelgate {
namespace {

struct UnitLists {
    std::vector<Ref<Unit>> units;
    std::vector<Ref<Character>> characters;
    std::vector<Ref<SubCharacter>> subCharacters;
    std::vector<Ref<Monster>> monsters;
};

// The one store behind the static list methods and the phase loops. A unit may stand in two lists,
// that of all units and that of its kind.
PerRun<UnitLists> lists;

// Copies the matching references into a new vector. Null entries are dropped before the predicate
// runs, so it may take its argument by reference.
template <class T, class Predicate>
std::vector<Ref<T>> Filtered(const std::vector<Ref<T>>& list, const Predicate& predicate) {
    std::vector<Ref<T>> found;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] && predicate(*list[i])) found.push_back(list[i]);
    }
    return found;
}

/// Every active, living unit, by index: a call may spawn and so append.
template <class Step>
void ForEachActiveLiving(const Step& step) {
    auto& units = lists->units;
    for (size_t i = 0; i < units.size(); ++i) {
        // A reference of its own, not one into the vector: an append during the step may move the
        // vector's storage.
        const Ref<Unit> unit = units[i];
        if (unit && unit->isActive && !unit->isDie) step(*unit);
    }
}

}  // namespace

Unit::Unit() {
    // Both speeds are in world units, derived from the tile size: half a tile and three tiles.
    // GetMoveSpeed uses the first in place of the row's speed while the unit is in fear.
    MoveSpeed_Fear = FieldArea::tileSizeAvg * 0.5f;
    MoveSpeed_NoEnemyHaste = FieldArea::tileSizeAvg * 3.0f;
}

// The fields are optional. For a missing audioPlayer, projSpawnTf or skillProjSpawnTf, OnEnable
// looks for a fallback.
void Unit::Describe(Fields& fields) {
    fields.Optional("unitStateCon", unitStateCon);
    fields.Optional("IsForcedNotFingTarget", IsForcedNotFingTarget);
    fields.Optional("IsExcludeForcedTargets", IsExcludeForcedTargets);
    fields.Optional("unitKey", unitKey);
    fields.Optional("unitSizeType", unitSizeType);
    fields.Optional("unitHeight", unitHeight);
    fields.Optional("aiType", aiType);
    fields.Optional("movement", movement);
    fields.Optional("attackComponent", attackComponent);
    fields.Optional("skillComponents", skillComponents);
    fields.Optional("projSpawnTf", projSpawnTf);
    fields.Optional("skillProjSpawnTf", skillProjSpawnTf);
    fields.Optional("audioPlayer", audioPlayer);
    fields.Optional("animator", animator);
    fields.Optional("unAnimator", unAnimator);
}

// Lists

std::vector<Ref<Unit>>& Unit::GetAllUnits() {
    // This is the live list, so a caller that spawns or clears while walking it must not hold
    // iterators. The overloads with a predicate return a snapshot instead.
    return lists->units;
}

std::vector<Ref<Character>>& Unit::GetAllCharacters() {
    return lists->characters;
}

std::vector<Ref<SubCharacter>>& Unit::GetAllSubCharacters() {
    return lists->subCharacters;
}

std::vector<Ref<Monster>>& Unit::GetAllMonsters() {
    return lists->monsters;
}

// Dead and inactive units are offered to the predicate too; it must reject them itself if they are
// unwanted.
std::vector<Ref<Unit>> Unit::GetAllUnits(const std::function<bool(const Unit&)>& predicate) {
    return Filtered(lists->units, predicate);
}

std::vector<Ref<Character>> Unit::GetAllCharacters(const std::function<bool(const Character&)>& predicate) {
    return Filtered(lists->characters, predicate);
}

std::vector<Ref<SubCharacter>> Unit::GetAllSubCharacters(const std::function<bool(const SubCharacter&)>& predicate) {
    return Filtered(lists->subCharacters, predicate);
}

std::vector<Ref<Monster>> Unit::GetAllMonsters(const std::function<bool(const Monster&)>& predicate) {
    return Filtered(lists->monsters, predicate);
}

// Empties the lists without calling anything on the units in them.
void Unit::Release() {
    lists->units.clear();
    lists->characters.clear();
    lists->subCharacters.clear();
    lists->monsters.clear();
}

// Spell stones don't count, whatever the flags say. Buildings count only with includeBuilding, and
// units owned by no side only with includeMonster.
bool Unit::IsExistPositionStateUnit(EPositionState posState, bool includeBuilding, bool includeMonster) {
    const auto& units = lists->units;
    for (size_t i = 0; i < units.size(); ++i) {
        const Ref<Unit> unit = units[i];
        if (!unit || !unit->isActive || unit->isDie || unit->positionState.Get() != posState) continue;
        if (unit->IsSpellStone || (unit->IsBuilding && !includeBuilding)) continue;
        if (!includeMonster && unit->ownerFieldType == FieldType::NONE) continue;
        return true;
    }
    return false;
}

// Needs at least 1 hp besides the active and living flags. Buildings count here, but spell stones
// don't.
bool Unit::IsExistFieldUnit(FieldType fieldType) {
    const auto& units = lists->units;
    for (size_t i = 0; i < units.size(); ++i) {
        const Ref<Unit> unit = units[i];
        if (unit && unit->ownerFieldType == fieldType && unit->isActive && !unit->isDie && unit->nowHp >= 1 &&
            !unit->IsSpellStone) {
            return true;
        }
    }
    return false;
}

// Phase entry points

void Unit::AllUnitStandbyStart() {
    ForEachActiveLiving([](Unit& unit) { unit.BattleReady(false); });
}

void Unit::AllUnitBattleStart() {
    ForEachActiveLiving([](Unit& unit) { unit.BattleReady(true); });
}

// Tests only the position state, so a dead or inactive unit still in a battle state is moved on to
// BattleEnd too.
void Unit::AllUnitBattleEnd() {
    auto& units = lists->units;
    for (size_t i = 0; i < units.size(); ++i) {
        const Ref<Unit> unit = units[i];
        if (unit && unit->IsBattlePosState()) unit->ChangePositionState(EPositionState::BattleEnd);
    }
}

void Unit::ServerAllUnitsBattlePhaseEndProcess() {
    auto& units = lists->units;
    for (size_t i = 0; i < units.size(); ++i) {
        const Ref<Unit> unit = units[i];
        // Units marked dead but still active are called as well, so an override that kills must
        // check isDie first, as SubCharacter does.
        if (unit && unit->isActive) unit->BattlePhaseEndProcess();
    }
}

void Unit::ServerAllUnitsMonsterBattlePhaseEndProcess() {
    auto& units = lists->units;
    for (size_t i = 0; i < units.size(); ++i) {
        const Ref<Unit> unit = units[i];
        if (unit && unit->isActive) unit->MonsterBattlePhaseEndProcess();
    }
}

void Unit::StopAllUnit() {
    ForEachActiveLiving([](Unit& unit) { unit.ChangePositionState(EPositionState::Stop); });
}

// Kills the units on the losing side of a line across the field at z = progress. With progress 5,
// a NORTH win kills a unit at z 4 and spares one at 6, and a SOUTH win does the reverse. With no
// winner the distance from the middle counts, so units at -6 and 6 die and one at 3 stays.
void Unit::EndGameAfterUnitClear(FieldType winField, float progress) {
    ForEachActiveLiving([&](Unit& unit) {
        const float z = unit.Position().z;
        const bool beyond = (winField == FieldType::NORTH && z <= progress) ||
                            (winField == FieldType::SOUTH && z >= progress) ||
                            (winField == FieldType::NONE && std::abs(z) >= progress);
        if (beyond) unit.OnDie(true, true);
    });
}

// Registration and activation

void Unit::Regist() {
    // The server registers the unit in its own table and then has clients do the same in
    // RpcRegist. RpcAttack depends on this, since it finds its victim by net id.
    NetworkSpawner::RegistNetworkObj(NetId(), GetObject());
    CallRpcRegist();
}

void Unit::RpcRegist() {
    NetworkSpawner::RegistNetworkObj(NetId(), GetObject());
}

void Unit::SetNetworkActive(bool active) {
    SetUnitActive(active);
}

void Unit::SetUnitActive(bool active) {
    isActive = active;
}

void Unit::OnClientActiveUnit(int /*lv*/) {
    if (IsActiveInHierarchy()) StartRoutine(InvisibleColor(false));
}

// Differs from the standby version in the animator call; movement gets the same ClientReady in
// both.
void Unit::OnClientBattleReady() {
    if (unAnimator) unAnimator->ClientBattleReady();
    if (movement) movement->ClientReady();
}

void Unit::OnClientStandbyReady() {
    if (unAnimator) unAnimator->Refresh();
    if (movement) movement->ClientReady();
}

// The row may be null, which detaches the current one; the stats then fall back to fixed values.
// The animator gets the row's plain attack speed, without status effects.
void Unit::SetData(std::shared_ptr<const UnitData> row) {
    data = std::move(row);
    if (attackComponent && unAnimator && data) unAnimator->SetAttackSpeed(data->attackSpeed);
}

void Unit::Initialize() {
    AddCost = 0;
    if (unAnimator) unAnimator->Initialize();
    // The recorder doubles as a marker that this setup has run. A unit initialised again returns
    // here, so the turn handler below isn't added twice.
    if (!IsServer() || battleDataRecorder) return;
    battleDataRecorder.emplace();
    if (unitType() != EUnitType::Character) return;
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) {
        root->onChangedGameTurn.Add(this, [this](const TurnData& turn) {
            // Only the beginning of a battleable turn starts a new record, and only for a
            // character in standby or battle; the record is told which of the two it was.
            if (turn.transitionType != EStateTransitionType::Begin || turn.turnState != EStateType::Battleable) return;
            const EPositionState state = positionState;
            if (state != EPositionState::Standby && state != EPositionState::Battle) return;
            battleDataRecorder->Initialize(state == EPositionState::Standby, GameTurnBase::NowTurn());
        });
    }
}

void Unit::MonsterBattlePhaseEndProcess() {
    if (skillEvents.OnSkillUpdateFromBattelPhaseEnd) skillEvents.OnSkillUpdateFromBattelPhaseEnd.Raise();
}

// Raises the same skill event as the monster phase. Overrides that kill the unit call this first,
// so its skills still react to the phase end.
void Unit::BattlePhaseEndProcess() {
    if (skillEvents.OnSkillUpdateFromBattelPhaseEnd) skillEvents.OnSkillUpdateFromBattelPhaseEnd.Raise();
}

void Unit::OnEnable() {
    Replicated::OnEnable();
    // Collected once: later enables find the list filled and keep it.
    if (renderers.empty() && unitStateCon) renderers = unitStateCon->GetOriginModelRenderers();
    if (!audioPlayer) audioPlayer = FindComponent<SoundSource>();
    // Without a spawn point of their own, projectiles start from the unit's object.
    if (!projSpawnTf) projSpawnTf = GetObject();
    if (!skillProjSpawnTf) skillProjSpawnTf = GetObject();
    // Sizes derived from the height. A height of 2 gives a half height of 1, an effect height of
    // 3.2, a UI height of 1.5 and a scale of 2; a height of 0.8 gives a scale of 1, the lower
    // bound.
    UnitHalfHeight = unitHeight * 0.5f;
    unitFxHeight = unitHeight + 1.2f;
    unitUIHeight = unitHeight - 0.5f;
    unitScale = std::max(1.0f, unitHeight);
    auto& units = lists->units;
    // An object can be enabled many times, so it is listed, and its damage handler added, only
    // when it isn't in the list yet.
    if (std::ranges::find(units, Ref<Unit>(this)) == units.end()) {
        units.push_back(Ref<Unit>(this));
        unitActionEvents.OnGiveAttackDamage.Add(this, &Unit::OnGiveAttackDamage);
    }
    for (const Ref<Renderer>& renderer : renderers) {
        // Clears a hit flash that may be left from before the unit was disabled.
        if (renderer) renderer->OwnMaterial().flash = 0;
    }
}

void Unit::RenewActionEvents() {
    // The check keeps a repeated call from adding the handler twice, which would make one hit
    // count double.
    if (!unitActionEvents.OnGiveAttackDamage.Has(this, &Unit::OnGiveAttackDamage)) {
        unitActionEvents.OnGiveAttackDamage.Add(this, &Unit::OnGiveAttackDamage);
    }
    for (size_t i = 0; i < skillComponents.size(); ++i) {
        if (const Ref<SkillComponent> skill = skillComponents[i]) skill->RegistActionEvent();
    }
}

// Synchronised hooks

void Unit::ChangeHookPosState(EPositionState state) {
    positionState = state;
    // The new state is stored first, since this call takes no argument to learn it from.
    ChangePositionStateToClient();
}

void Unit::ChangeLevel(int32_t newLevel) {
    level = newLevel;
    // Only marks the level as changed; whatever shows it is updated elsewhere.
    SetClientDirtyFlag(EClientDirtyFlag::Level);
}

void Unit::ChangeHookIsDie(bool dead) {
    isDie = dead;
    // Raised for a death and not when the flag is cleared.
    if (dead && hpBarUpdate) hpBarUpdate.Raise();
}

// State shortcuts

EUnitState Unit::UnitState() const {
    // A unit without a state controller counts as Normal.
    return unitStateCon ? unitStateCon->UnitState() : EUnitState::Normal;
}

bool Unit::IsUnmoveable() const {
    return HasAny(UnitState(), EUnitState::Unmoveable);
}

bool Unit::IsUnattackable() const {
    return HasAny(UnitState(), EUnitState::Unattackable);
}

bool Unit::IsInvisible() const {
    return unitStateCon && unitStateCon->IncludedUnitStatusEffectState(EUnitStatusEffectState::Invisible);
}

bool Unit::IsSilenced() const {
    return unitStateCon && unitStateCon->IncludedUnitStatusEffectState(EUnitStatusEffectState::Silence);
}

// The full test for being picked as a target. A unit parked below the field fails on its height
// even if its flags still say that it is active and in battle.
bool Unit::IsTargetable() const {
    return !IsExcludeForcedTargets && isActive && !isDie && nowHp >= 1 && !IsInvisible() && IsBattlePosState() &&
           !IsSpellStone && Position().y > kParkedBelowHeight;
}

// Geometry

Vec3 Unit::UnitHitPos() const {
    // The middle of the body. UnitHalfHeight is set in OnEnable, so the answer is right only after
    // that has run.
    return Position() + Vec3(0, UnitHalfHeight, 0);
}

Vec3 Unit::ProjSpawnPos() const {
    return projSpawnTf ? projSpawnTf->Position() : Position();
}

Vec3 Unit::SkillProjSpawnPos() const {
    return skillProjSpawnTf ? skillProjSpawnTf->Position() : Position();
}

// Without a main camera the world position comes back unconverted.
Vec3 Unit::UnitPosToScreenPos() const {
    const Ref<Camera> camera = Camera::Main();
    return camera ? camera->WorldToScreen(Position()) : Position();
}

bool Unit::ClientIsMyUnit() const {
    return ownerFieldType == PlayerInfo::GetMyFieldType();
}

// Also the scale of the shadow that ShowTeamCircle spawns.
float Unit::unitSize() const {
    switch (unitSizeType) {
        case EUnitSize::SuperSmall: return 1.5f;
        case EUnitSize::Small: return 2.0f;
        case EUnitSize::Medium: return 2.5f;
        case EUnitSize::Large: return 3.0f;
        case EUnitSize::SuperLarge: return 4.0f;
    }
    // Reached only for a value outside the cases above; it then counts as Small.
    return 2.0f;
}

float Unit::unitDeathFxSize() const {
    switch (unitSizeType) {
        case EUnitSize::SuperSmall: return 1.3f;
        case EUnitSize::Small: return 1.4f;
        case EUnitSize::Medium: return 1.5f;
        case EUnitSize::Large: return 1.6f;
        case EUnitSize::SuperLarge: return 1.7f;
    }
    return 1.4f;
}

bool Unit::IsNexusAttackable() const {
    // The limit itself is still in range, and a unit without a target nexus can't attack one.
    return targetNexus && Distance(targetNexus->Position(), Position()) <= kNexusAttackDistance;
}

// Stats

int Unit::GetDamage() const {
    if (!data) return 1;
    const float fixed = unitStateCon ? unitStateCon->GetStatusEffectValue(EUnitStatusEffectApplyPartType::AttackDamage,
                                                                          EUnitStatusEffectApplyType::Fixed)
                                     : 0.0f;
    // Starts at 1, so that without percent effects the whole damage is kept; each percent effect
    // adds its share to that.
    FractionSum factor(1.0f);
    if (unitStateCon) {
        factor.Add(unitStateCon->GetStatusEffectFraction(EUnitStatusEffectApplyPartType::AttackDamage,
                                                         EUnitStatusEffectApplyType::Percent));
    }
    // Every fixed value is a whole number, so their sum with the row is the whole that the percents take a share of.
    return ShareTruncated(Truncate(static_cast<float>(data->Damage) + fixed), factor);
}

float Unit::GetAttackSpeed() const {
    if (!data) return 1.0f;
    const float fixed = unitStateCon ? unitStateCon->GetStatusEffectValue(EUnitStatusEffectApplyPartType::Speed,
                                                                          EUnitStatusEffectApplyType::Fixed)
                                     : 0.0f;
    const float percent = unitStateCon ? unitStateCon->GetStatusEffectValue(EUnitStatusEffectApplyPartType::Speed,
                                                                            EUnitStatusEffectApplyType::Percent)
                                       : 0.0f;
    // Bonuses lower this value, the opposite of GetMoveSpeed. A row value of 1.5 with 0.1 fixed
    // and 0.25 percent gives 1.4 * 0.75 = 1.05. The result stays between 0.5 and 2, however strong
    // the effects are.
    return std::clamp((data->attackSpeed - fixed) * (1.0f - percent), 0.5f, 2.0f);
}

float Unit::GetMoveSpeed() const {
    // Fear comes before everything else: row, skill bonuses and status effects don't matter while
    // it lasts.
    if (HasAll(UnitState(), EUnitState::Fear)) return MoveSpeed_Fear;
    if (!data) return 0.0f;
    float speed = data->moveSpeed;
    // Skills change the row's speed before status effects do, so the percentage below also applies
    // to what they added.
    if (skillEvents.OnAddedMoveSpeed) speed = skillEvents.OnAddedMoveSpeed.Raise(speed);
    const float fixed = unitStateCon ? unitStateCon->GetStatusEffectValue(EUnitStatusEffectApplyPartType::Speed,
                                                                          EUnitStatusEffectApplyType::Fixed)
                                     : 0.0f;
    const float percent = unitStateCon ? unitStateCon->GetStatusEffectValue(EUnitStatusEffectApplyPartType::Speed,
                                                                            EUnitStatusEffectApplyType::Percent)
                                       : 0.0f;
    // The row counts in tiles, and the tile size turns that into world units. A speed of 2 with
    // 0.5 fixed and 0.2 percent gives 2.5 * 1.2 = 3 tiles.
    return (speed + fixed) * ((1.0f + percent) * FieldArea::tileSizeAvg);
}

float Unit::GetAttackRange() const {
    if (!data) return 1.0f;
    return data->attackRange * FieldArea::tileSizeAvg;
}

int Unit::GetMaxHp() const {
    if (!data) return 1;
    // The bonus from status effects comes on top of the row's hp; without a row the maximum is 1.
    return data->hp + (unitStateCon ? unitStateCon->IncreaseHp() : 0);
}

// Warps

void Unit::Warp(Vec3 position) {
    Warp(position, Rotation());
}

// Moves the unit here in full precision, then has the server tell clients. They get the position
// in tenths and only the yaw, so x and z must stay below 100 in size, and pitch and roll don't
// travel.
void Unit::Warp(Vec3 position, Quat rotation) {
    if (!movement) return;
    movement->ServerWarp(position, rotation);
    if (IsServer()) movement->CallRpcWarp(SyncPosInt(position, false), ToEuler(rotation).y);
}

void Unit::WarpWithFx(const std::string& fxKey, Vec3 position) {
    if (!movement) return;
    movement->ServerWarp(position, kNoRotation);
    // This variant resets the rotation, so its call to clients carries none.
    if (IsServer()) movement->CallRpcPWarpWithFx(fxKey, SyncPosInt(position, false));
}

void Unit::WarpWithFx(const std::string& fxKey, Vec3 position, Quat rotation) {
    if (!movement) return;
    movement->ServerWarp(position, rotation);
    if (IsServer()) movement->CallRpcPRWarpWithFx(fxKey, SyncPosInt(position, false), ToEuler(rotation).y);
}

void Unit::WarpWithFxType(EWarpFxType fxType, Vec3 position, Quat rotation) {
    if (!movement) return;
    movement->ServerWarp(position, rotation);
    if (IsServer()) {
        // The yaw goes out as whole degrees here: 89.7 reaches clients as 89, while the server
        // keeps the full rotation.
        movement->CallRpcWarpToPosWithFxType(fxType, SyncPosInt(position, false),
                                             static_cast<int32_t>(ToEuler(rotation).y));
    }
}

void Unit::WarpToOffenceStayPos() {
    if (!movement) return;
    movement->ServerWarp(GameHelper::OffenceStayPos, kNoRotation);
    // The destination is a constant that both sides know, so it isn't sent.
    if (IsServer()) movement->CallRpcWarpToOffenceStayPos();
}

// fxPosition is where the effect belongs, not where the unit goes; the unit goes to the stay
// position.
void Unit::WarpToOffenceStayPosWithFx(const std::string& fxKey, Vec3 fxPosition) {
    if (!movement) return;
    movement->ServerWarp(GameHelper::OffenceStayPos, kNoRotation);
    if (IsServer()) movement->CallRpcWarpToOffenceStayPosWithFx(fxKey, SyncPosInt(fxPosition, false));
}

void Unit::WarpToOffenceStayPosWithDeathFx(FieldType ownerField, DeathType deathType, Vec3 fxPosition) {
    if (!movement) return;
    movement->ServerWarp(GameHelper::OffenceStayPos, kNoRotation);
    if (IsServer())
        movement->CallRpcWarpToOffenceStayPosWithDeathFx(ownerField, deathType, SyncPosInt(fxPosition, false));
}

// Battle start, tick and movement

void Unit::BattleReady(bool isBattlePhase) {
    if (unAnimator && unAnimator->IsMove()) unAnimator->SetIsMove(false);
    if (attackComponent) attackComponent->InitAttackComponent();
    // Drops targets left from the phase before, so that the unit chooses anew.
    ClearTargets();
    if (isBattlePhase) {
        // Compared first, so that an unchanged speed isn't set again. Move does the same.
        if (unAnimator && unAnimator->MoveSpeed() != GetMoveSpeed()) unAnimator->SetMoveSpeed(GetMoveSpeed());
        CallRpcBattleReady();
        OnServerBattleReady();
    } else {
        CallRpcStandbyReady();
        OnServerStandbyReady();
    }
}

// One server step. Its order matters: status effects are updated first, so the AI and the skills
// act on the current ones.
void Unit::OnFixedStep() {
    if (!IsServer()) return;
    if (unitStateCon) unitStateCon->UpdateState();
    // Status effects above run in any turn and for dead units too; from here on, only living units
    // in a battle turn go on.
    if (isDie || !GameTurnBase::IsBattleTurn()) return;
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance(); root && root->IsLockedUnitBattleAI) return;
    // A copy that keeps the AI alive through its own FrameMove, during which currentAI may be
    // replaced or reset, as SetSubCharacterState does.
    if (const std::shared_ptr<AiBase> ai = currentAI) {
        // Targets are brought up to date before the AI decides on them.
        UpdateTargetList();
        ai->FrameMove();
    }
    // The check event decides whether the use event is raised at all; a unit without skills or
    // without handlers skips both.
    if (!skillComponents.empty() && skillEvents.OnCheckUseableSkillAtUpdate &&
        skillEvents.OnCheckUseableSkillAtUpdate.Raise() && skillEvents.OnUseSkillAtUpdate) {
        skillEvents.OnUseSkillAtUpdate.Raise();
    }
}

void Unit::Move() {
    if (!GameTurnBase::IsBattleTurn()) return;
    if (unAnimator && unAnimator->MoveSpeed() != GetMoveSpeed()) unAnimator->SetMoveSpeed(GetMoveSpeed());
    if (!movement) return;
    if (!IsTargetValid()) {
        // Without a valid target the unit halts. Walking on to the nexus is the job of
        // MoveTowardTargetOrNexus.
        movement->StopMove(true);
        return;
    }
    movement->StartMove();
    if (target) movement->Move(target->Position(), 0);
}

bool Unit::IsReadyForBattleStep() {
    if (!movement) return false;
    // The animator's speed is refreshed even when the answer turns out to be false.
    if (unAnimator) unAnimator->SetMoveSpeed(GetMoveSpeed());
    return IsBattlePosState();
}

// Uses movement without a test, so call it only after IsReadyForBattleStep has answered true.
void Unit::WalkTo(Vec3 position) {
    movement->StartMove();
    if (unAnimator) unAnimator->SetIsMove(true);
    movement->Move(position, 0);
}

void Unit::MoveTowardTargetOrNexus() {
    if (!IsReadyForBattleStep()) return;
    // A valid target goes before the nexus. Only the walk to the nexus turns the unit explicitly
    // first.
    if (IsTargetValid()) return WalkTo(Target()->Position());
    const Ref<Nexus> nexus = TargetNexus();
    if (!nexus) return;
    LookAtTarget(nexus->Position());
    WalkTo(nexus->Position());
}

// Client calls

void Unit::RpcSetProjSpawnTf(ESpellStonePosition spellStonePos) {
    // Applies to spell stones alone: their projectiles start at the stone in the given position.
    // If no such stone is found, the old spawn point stays.
    if (!IsSpellStone) return;
    if (const Ref<SpellStone> stone = SpellStone::GetSpellStone(ownerFieldType, spellStonePos)) {
        projSpawnTf = stone->ProjectileSpawnTf();
    }
}

void Unit::RpcActiveUnit(FieldType ownerField, int32_t lv) {
    // Owner and level are stored before the hook, because overrides read them; SubCharacter picks
    // its circle's material by owner.
    ownerFieldType = ownerField;
    level = lv;
    OnClientActiveUnit(lv);
    if (ClientIsMyUnit() && unitType() == EUnitType::Character) {
        if (const auto ui = UIManagerBase::GetManager<UIManager_InGame>()) {
            // Shows the price as a loss, ten for each point of cost: a cost of 3 appears as -30.
            // Only the owner of a character sees it.
            ui->ShowTakeCostUI(-(GetCost() * 10), Position() + Vec3(-1, 0, 0));
        }
    }
}

void Unit::RpcDeactiveUnit() {
    // The hp bar is told before the hook, which may take the unit apart.
    if (hpBarDestory) hpBarDestory.Raise();
    OnClientDeactiveUnit();
}

void Unit::RpcBattleReady() {
    OnClientBattleReady();
}

void Unit::RpcStandbyReady() {
    OnClientStandbyReady();
}

void Unit::RpcReadyAttack(const SyncPosInt& targetPos) {
    if (IsDedicatedServer()) return;
    // The packed target has height 0, or -1000 if it was hidden, so TurnToward may refuse the turn
    // because of the slope.
    TurnToward(targetPos.ToVector());
}

void Unit::TurnToward(Vec3 position) {
    const Vec3 direction = position - Position();
    // A target on the very same spot gives no direction, and a zero vector can't be normalised.
    if (Length(direction) <= 0) return;
    const Vec3 euler = ToEuler(LookRotation(Normalized(direction), Vec3(0, 1, 0)));
    // Only near-level turns are taken. A rotation with a pitch or roll of 1 or more is ignored,
    // and of the others just the yaw is used, cut to a whole number.
    if (euler.x >= 1 || euler.z >= 1) return;
    if (movement) movement->ClientChangeRotation(static_cast<int>(euler.y));
}

void Unit::RpcStartAttack(float atkSpd) {
    if (attackComponent) attackComponent->ClientStartAttack(atkSpd);
}

void Unit::RpcAttack(uint32_t combinedAttackerAndTargetId) {
    // The victim is resolved by net id on this client; ClientAttack gets whatever the lookup
    // returns.
    const Ref<Unit> victim = NetworkSpawner::GetNetworkObjectToNetId<Unit>(GetTargetId(combinedAttackerAndTargetId));
    if (attackComponent) attackComponent->ClientAttack(victim);
}

void Unit::RpcCancelAttack() {
    if (attackComponent) attackComponent->ClientCancelAttack();
}

void Unit::RpcCastingSkill() {
    if (animator) animator->Trigger("Skill");
}

void Unit::RpcCastingSkillWithFx(const std::string& fxKey) {
    if (animator) animator->Trigger("Skill");
    // The animation plays in any case; the effect is switched on only if the spawned object has an
    // Fx_OneTime.
    if (const Ref<Fx_OneTime> fx = SpawnMaster::SpawnEffect<Fx_OneTime>(fxKey, Position())) fx->On({});
}

void Unit::ClientCreateProjectile(Ref<Unit> victim) {
    // A host, which is server and client at once, is not a pure client and creates nothing here.
    if (!victim || !IsPureClient() || !attackComponent) return;
    Projectile::ClientCreateProjectile(Ref<Unit>(this), victim, attackComponent->ProjectileName(), false);
}

void Unit::ClientCreateReverseProjectile(Ref<Unit> victim) {
    ClientCreateProjectile(victim);
}

// `circle` is the caller's own field, passed by reference: the first successful call fills it, and
// later calls reuse it and change only the material.
void Unit::ShowTeamCircle(Ref<Renderer>& circle, const Ref<Material>& mine, const Ref<Material>& enemy) {
    if (!circle) {
        const Ref<Object> shadow = SpawnMaster::SpawnEtcObject("TeamShadow", Position());
        // A failed spawn leaves `circle` null, so the next call tries again.
        if (!shadow) return;
        shadow->SetParent(GetObject());
        shadow->SetLocalPosition(Vec3{0});
        // Tips the shadow by 90 degrees so that it lies flat on the ground. Position, rotation and
        // scale are local, so they are set after the parent.
        shadow->SetLocalRotation(FromEuler(Vec3{90, 0, 0}));
        shadow->SetLocalScale(Vec3{unitSize(), unitSize(), 1});
        circle = shadow->FindComponent<Renderer>();
    }
    // Chosen anew in each call, since the owner can change between two lives of the same object.
    if (circle) circle->SetMaterial(ownerFieldType == PlayerInfo::GetMyFieldType() ? mine : enemy);
}

}  // namespace duelgate
