#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/skills/ESpellStonePosition.h"
#include "game/battle/skills/SkillEvents.h"
#include "game/battle/units/AiBase.h"
#include "game/battle/units/AttackInfo.h"
#include "game/battle/units/DamageType.h"
#include "game/battle/units/EPositionState.h"
#include "game/battle/units/EUnitFindType.h"
#include "game/battle/units/EUnitState.h"
#include "game/battle/units/EWarpFxType.h"
#include "game/battle/units/FieldType.h"
#include "game/battle/units/SyncPos.h"
#include "game/battle/units/UnitActionEvent.h"
#include "game/battle/units/UnitBattleDataRecorder.h"
#include "game/battle/units/UnitData.h"
#include "game/core/EUnitType.h"
#include "game/match/net/INetworkActiveable.h"
#include "game/match/net/IRegistable.h"
#include "platform/object/Layer.h"
#include "platform/replication/Replicated.h"
#include "platform/routine/Event.h"

namespace duelgate {

class AiBase;
class Animator;
class AttackComponent;
class Character;
class Monster;
class Movement;
class Nexus;
class Material;
class Renderer;
class SkillComponent;
class SoundSource;
class Spell;
class SubCharacter;
class UnitNetworkAnimator;
class UnitStateController;

/// The root of every fighter on the field: `Character`, `SubCharacter` and `Monster`. The server decides everything;
/// clients apply the synchronised variables and client calls, and only present.
///
/// Unit objects are pooled. The static lists keep every unit object of the match until `Release`, so every traversal
/// filters on `isActive`, `isDie`, the hit points or the position state. A spawn from inside a traversal may append a
/// new object to a list: walk the lists by index, never with iterators, and an appended unit is seen in the same pass.
///
/// Hits are re-entrant: a hook or a mirror shield's splash inside `Attacked` can kill this or another unit, and so
/// refresh it, which drops its shields and states while they are being walked.
class Unit : public Replicated, public IRegistable, public INetworkActiveable {
public:
    NAMED_MEMBER_ENUM(ETargetChangeOrder, Furthermost, Nearest, HpLess, MaxHpLess, IsBuilding, Nexus);
    NAMED_MEMBER_ENUM(EClientDirtyFlag, None = 0, UnitData = 1, Level = 2);
    NAMED_MEMBER_ENUM(EUnitSize, SuperSmall, Small, Medium, Large, SuperLarge);

    using OnHpBarUpdate = Event<void()>;

    static constexpr float kSendIntervalSeconds = 0.05f;

    /// The combined attacker and target id, a wire format: attacker × 100000 + target, unsigned 32-bit.
    static constexpr uint32_t kCombinedIdFactor = 100000;

    /// A unit this far below the field is parked.
    static constexpr float kParkedBelowHeight = -1;

    /// From this near a target nexus a unit can attack it.
    static constexpr float kNexusAttackDistance = 3;

    Unit();

    void Describe(Fields& fields) override;

    // Lists, on server and clients. A caller holds a list only within one step.

    static std::vector<Ref<Unit>>& GetAllUnits();
    static std::vector<Ref<Character>>& GetAllCharacters();
    static std::vector<Ref<SubCharacter>>& GetAllSubCharacters();
    static std::vector<Ref<Monster>>& GetAllMonsters();
    static std::vector<Ref<Unit>> GetAllUnits(const std::function<bool(const Unit&)>& predicate);
    static std::vector<Ref<Character>> GetAllCharacters(const std::function<bool(const Character&)>& predicate);
    static std::vector<Ref<SubCharacter>> GetAllSubCharacters(
        const std::function<bool(const SubCharacter&)>& predicate);
    static std::vector<Ref<Monster>> GetAllMonsters(const std::function<bool(const Monster&)>& predicate);

    /// Empties the four lists, with the match root.
    static void Release();

    /// An active, living unit with exactly that state, no spell stone.
    static bool IsExistPositionStateUnit(EPositionState posState, bool includeBuilding, bool includeMonster);
    static bool IsExistFieldUnit(FieldType fieldType);

    // Phase entry points, on the server.

    static void AllUnitStandbyStart();
    static void AllUnitBattleStart();
    static void AllUnitBattleEnd();
    static void ServerAllUnitsBattlePhaseEndProcess();
    static void ServerAllUnitsMonsterBattlePhaseEndProcess();
    static void StopAllUnit();

    /// Kills the units beyond the sweep line `progress` from the winner's side (NONE: on both sides).
    static void EndGameAfterUnitClear(FieldType winField, float progress);

    // The virtual operations, in the order that the subclasses rely on.

    float SendIntervalSeconds() const override { return kSendIntervalSeconds; }
    void Regist() override;
    CLIENT_CALL(RpcRegist) override;
    void SetNetworkActive(bool active) override;
    bool GetNetworkActive() const override { return isActive; }
    virtual EUnitType unitType() const = 0;
    virtual void ChangePositionStateToClient() {}
    virtual void OnClientActiveUnit(int lv);
    virtual void OnClientDeactiveUnit() {}
    virtual void ClientChangeNowHp(int hp, bool showHealUI);

    /// One movement step toward the target, which the AI's move state runs.
    virtual void Move();

    virtual void OffenceSpawn(Vec3 position, Quat rotation, Ref<Nexus> targetNexus) = 0;

    // Enabling is `OnEnable`, below; each subclass runs this one first.

    virtual void OnServerStandbyReady() {}
    virtual void OnServerBattleReady() {}
    virtual void OnClientBattleReady();
    virtual void OnClientStandbyReady();

    /// Attaches the stat row; rows are shared and never changed.
    virtual void SetData(std::shared_ptr<const UnitData> row);

    /// Marks the unit dead and raises the death events; nothing when it is dead already. The subclasses then decide
    /// the next state, and return at once when the unit was dead already.
    virtual void OnDie(bool isCompleteDie, bool showFx);

    /// Parks a dead unit, clears its states, skills and the other listeners of its action events, renews its own and
    /// its skills' handlers there (`RenewActionEvents`), and moves it to `nextPosState`.
    virtual void Refresh(bool isCompleteDie, DeathType deathType, EPositionState nextPosState);

    /// Back to the spawner's pool.
    virtual void DestroySelf();

    virtual int GetDamage() const;
    virtual float GetAttackSpeed() const;
    virtual float GetMoveSpeed() const;

    /// In world units.
    virtual float GetAttackRange() const;

    virtual int GetMaxHp() const;
    virtual void MonsterBattlePhaseEndProcess();
    virtual void BattlePhaseEndProcess();
    virtual void Initialize();
    virtual void ChangePositionState(EPositionState state) = 0;
    virtual int GetDamageToNexus() const { return 1; }

    /// The card cost plus `AddCost`, in whole points.
    virtual int GetCost() const = 0;

    /// The candidates: enemies in sight, in order of arrival.
    virtual void UpdateTargetList();

    // State shortcuts

    EUnitState UnitState() const;
    bool IsUnmoveable() const;
    bool IsUnattackable() const;
    bool IsInvisible() const;
    bool IsSilenced() const;
    bool IsTargetable() const;

    bool InCludedPosState(EPositionState mask) const { return HasAny(positionState.Get(), mask); }
    bool EqualPosState(EPositionState mask) const { return HasAll(positionState.Get(), mask); }
    bool IsStandbyPosState() const { return InCludedPosState(EPositionState::Standby); }
    bool IsBattlePosState() const { return InCludedPosState(EPositionState::Battle); }

    // Client refresh flags

    void SetClientDirtyFlag(EClientDirtyFlag flag) { syncClientDirtyFlag |= flag; }
    void InitClientDirtyFlag(EClientDirtyFlag flag) { syncClientDirtyFlag &= ~flag; }
    bool IsOnDirtyFlag(EClientDirtyFlag flag) const { return HasAll(syncClientDirtyFlag, flag); }
    EClientDirtyFlag SyncClientDirtyFlag() const { return syncClientDirtyFlag; }

    // Geometry

    Vec3 UnitHitPos() const;
    Vec3 ProjSpawnPos() const;
    Vec3 SkillProjSpawnPos() const;
    Ref<Object> ProjSpawnTf() const { return projSpawnTf; }
    Vec3 UnitPosToScreenPos() const;
    bool ClientIsMyUnit() const;
    float unitSize() const;
    float unitDeathFxSize() const;
    Ref<Nexus> TargetNexus() const { return targetNexus; }
    void SetTargetNexus(Ref<Nexus> nexus) { targetNexus = nexus; }
    bool IsNexusAttackable() const;
    bool IsChannelingSkill() const { return isChannelingSkill; }
    void SetChannelingSkill(bool channeling) { isChannelingSkill = channeling; }

    // Creation and activation, on the server

    void SetUnitActive(bool active);

    // Warps: each moves through the movement component and tells the clients; nothing without one.

    void Warp(Vec3 position);
    void Warp(Vec3 position, Quat rotation);
    void WarpWithFx(const std::string& fxKey, Vec3 position);
    void WarpWithFx(const std::string& fxKey, Vec3 position, Quat rotation);
    void WarpWithFxType(EWarpFxType fxType, Vec3 position, Quat rotation);
    void WarpToOffenceStayPos();
    void WarpToOffenceStayPosWithFx(const std::string& fxKey, Vec3 fxPosition);
    void WarpToOffenceStayPosWithDeathFx(FieldType ownerField, DeathType deathType, Vec3 fxPosition);

    /// At a standby (false) or battle (true) phase's beginning.
    void BattleReady(bool isBattlePhase);

    // Combat, on the server

    /// Applies one hit; true when it ended the unit. Damage below 0 counts as 0. When the unit is dead after its
    /// shields took the hit (a broken mirror shield's splash met an enemy's mirror shield), the hit ends there and
    /// answers true, without a second death.
    bool Attacked(AttackInfo info);

    /// The unit's own handler on its `OnGiveAttackDamage`: life steal.
    void OnGiveAttackDamage(int dmg, DamageType dmgType);

    /// For `AttackInfo::onGiveAttackDamage`: raises this unit's `OnGiveAttackDamage` while the unit exists.
    AttackInfo::GiveAttackDamage GiveAttackDamageCallback();

    void HealHp(int amount, Vec3 fxScale, const std::string& fxKey);
    void RecoveryHp();
    void RecoverySkillGauge(float percAmount, float fixedAmount);

    /// The unit reached the enemy nexus: it hits it and dies.
    void AttackNexus();

    static uint32_t CombineAttackerAndTargetId(const Unit& attacker, const Unit& target);
    static uint32_t GetAttackerId(uint32_t combinedId) { return combinedId / kCombinedIdFactor; }
    static uint32_t GetTargetId(uint32_t combinedId) { return combinedId % kCombinedIdFactor; }
    static void NoEnemyHaste(FieldType /*owner*/) {}

    // Targets, on the server

    ETargetChangeOrder firstPriorityTarget() const { return m_FirstPriorityTarget; }
    void SetFirstPriorityTarget(ETargetChangeOrder order);
    Ref<Unit> Target() const { return target; }
    void SetTargetWithoutCheck(Ref<Unit> unit) { target = unit; }
    int TargetCount() const { return static_cast<int>(Targets.size()); }
    const std::vector<Ref<Unit>>& TargetList() const { return Targets; }
    void ClearTargets();

    /// Nothing when the unit is unknown; none when it is on this unit's side.
    void SetTarget(uint32_t targetId);
    void SetTarget(Ref<Unit> unit);

    /// False also re-chooses the target.
    bool IsTargetValid();
    bool IsAttackableRange();
    /// Under `MaxHpLess` with no eligible candidate a living current target stays.
    void TargetInitialize();
    Ref<Unit> TargetChange(ETargetChangeOrder order);
    void LookAtTarget(Vec3 position);

    // Range queries, on the server. Lists come back new, and empty when nothing matched.

    static bool IsExistTargetAtRangeFromUnit(const Unit& finder, float range, EUnitFindType findType);
    template <class T>
    static bool IsExistTargetAtRangeFromUnit(const Unit& finder, float range, EUnitFindType findType);
    static bool TryFindUnitAtRangeFromUnit(const Unit& finder, float range, std::vector<Ref<Unit>>& targets,
                                           EUnitFindType findType);
    template <class T>
    static bool TryFindAllUnitsAtRangeFromUnit(const Unit& finder, float range, std::vector<Ref<T>>& targets,
                                               EUnitFindType findType);
    static bool TryFindUnitAtRangeFromSpell(const Spell& spell, Vec3 orgPos, float range,
                                            std::vector<Ref<Unit>>& targets, EUnitFindType findType);
    static bool TryFindUnitAtRangeFromPos(const Unit& finder, Vec3 orgPos, float range, std::vector<Ref<Unit>>& targets,
                                          EUnitFindType findType);
    static bool TryFindUnitAtRangeFromPos(FieldType fieldType, Vec3 orgPos, float range,
                                          std::vector<Ref<Unit>>& targets, EUnitFindType findType);
    static bool TryFindSortedUnitAtRangeFromUnit(const Unit& finder, float range, int targetCount,
                                                 std::vector<Ref<Unit>>& targets, EUnitFindType findType,
                                                 EUnitSortOrderType orderType);
    template <class T>
    static bool TryFindSortedAllUnitsAtRangeFromUnit(const Unit& finder, float range, int targetCount,
                                                     std::vector<Ref<T>>& targets, EUnitFindType findType,
                                                     EUnitSortOrderType orderType);
    static bool TryFindUnitAtStraightRangeFromUnit(const Unit& finder, float width, float dist,
                                                   std::vector<Ref<Unit>>& targets, EUnitFindType findType);
    static bool TryFindUnitAtStraightRangeFromPos(const Unit& finder, const Object& orgTransform, float width,
                                                  float dist, std::vector<Ref<Unit>>& targets, EUnitFindType findType);
    static bool TryFindUnitAtMostUnitsNearby(FieldType finderField, float range, EUnitFindType findType,
                                             Ref<Character>& target, int minTargetCount);
    template <class T>
    static bool TryFindMostForwardUnitInUnits(FieldType field, const std::vector<Ref<T>>& comparedUnits, Ref<T>& unit);
    template <class T>
    static bool TryFindMostBackwardUnitInUnits(FieldType field, const std::vector<Ref<T>>& comparedUnits, Ref<T>& unit);

    static bool CompareToUnitFindType(const Unit& finder, const Unit& target, EUnitFindType findType);
    static bool CompareToUnitFindType(const Spell& spell, const Unit& target, EUnitFindType findType);
    static bool CompareToUnitFindType(FieldType fieldType, const Unit& target, EUnitFindType findType);

    /// The layer of the units' colliders, which the area queries and a detour's probes look at.
    static LayerMask UnitLayers();

    // Attack relays; clients show a projectile for a ranged attack.

    void ClientCreateProjectile(Ref<Unit> target);
    void ClientCreateReverseProjectile(Ref<Unit> target);

    // Presentation, on clients

    void UpdateHpUI(bool openWithHpUI);
    Routine AttackedEffectColor();
    Routine AttackedEffectScale();
    Routine InvisibleColor(bool isInvisible);
    Routine FrostbiteColor(bool isActive);

    // Synchronised, in this order on the wire. Each is also set through its hook on a client.

    Synced<bool> isActive{this, &Unit::SetUnitActive};
    Synced<EPositionState> positionState{this, &Unit::ChangeHookPosState};
    Synced<FieldType> ownerFieldType{this, FieldType::NONE};
    Synced<int32_t> level{this, 1, &Unit::ChangeLevel};
    Synced<bool> isDie{this, &Unit::ChangeHookIsDie};
    Synced<int32_t> AddCost{this};

    // Client calls, on channel 0.

    CLIENT_CALL(RpcSetProjSpawnTf, ESpellStonePosition spellStonePos);
    CLIENT_CALL(RpcActiveUnit, FieldType ownerField, int32_t lv);
    CLIENT_CALL(RpcDeactiveUnit);
    CLIENT_CALL(RpcBattleReady);
    CLIENT_CALL(RpcStandbyReady);
    CLIENT_CALL(RpcChangeNowHp, int32_t nowHp, bool showHealUI);
    CLIENT_CALL(RpcAttacked, int32_t nowHp, int32_t dmg, DamageType dmgType, bool isCriticalDmg);
    CLIENT_CALL(RpcAttackedWithFx, int32_t nowHp, int32_t dmg, DamageType dmgType, const std::string& fxKey,
                bool isCriticalDmg);
    CLIENT_CALL(RpcReadyAttack, const SyncPosInt& targetPos);
    CLIENT_CALL(RpcStartAttack, float atkSpd);
    CLIENT_CALL(RpcAttack, uint32_t combinedAttackerAndTargetId);
    CLIENT_CALL(RpcCancelAttack);
    CLIENT_CALL(RpcCastingSkill);
    CLIENT_CALL(RpcCastingSkillWithFx, const std::string& fxKey);

    // Template values and state

    float MoveSpeed_Fear = 0;  ///< Half an average tile, made at construction.
    float MoveSpeed_NoEnemyHaste = 0;
    Ref<UnitStateController> unitStateCon;
    bool IsForcedNotFingTarget = false;
    bool IsExcludeForcedTargets = false;
    std::string unitKey;
    EUnitSize unitSizeType = EUnitSize::Small;
    std::shared_ptr<const UnitData> data;
    std::optional<UnitBattleDataRecorder> battleDataRecorder;  ///< Made on the server by the first `Initialize`.
    SkillEvents skillEvents;
    UnitActionEvent unitActionEvents;
    float unitHeight = 1;
    float unitFxHeight = 0;
    float unitUIHeight = 0;
    float unitScale = 1;
    float UnitHalfHeight = 0;
    EAiType aiType = EAiType::Blank;
    Ref<Movement> movement;
    Ref<AttackComponent> attackComponent;
    std::vector<Ref<SkillComponent>> skillComponents;
    std::shared_ptr<AiBase> currentAI;  ///< None while the unit must not act.
    std::vector<Ref<Renderer>> renderers;
    Ref<Object> projSpawnTf;
    Ref<Object> skillProjSpawnTf;
    Ref<SoundSource> audioPlayer;
    bool IsBuilding = false;
    bool IsSpellStone = false;
    int nowHp = 0;  ///< Not synchronised: clients learn it from the client calls.
    Vec3 offecneSpawnPos{0};
    OnHpBarUpdate hpBarUpdate;
    OnHpBarUpdate hpBarDestory;
    Ref<Animator> animator;
    Ref<UnitNetworkAnimator> unAnimator;
    float sightRange = 0;  ///< World units.
    bool changedFirstPriorityTarget = false;

protected:
    /// Adds the unit to `allUnitList` the first time, with its own give-damage handler.
    void OnEnable() override;

    /// On a client: lays the ring "TeamShadow" under the unit the first time, and gives it the colour of the unit's
    /// side as the local player sees it.
    void ShowTeamCircle(Ref<Renderer>& circle, const Ref<Material>& mine, const Ref<Material>& enemy);

    /// Adds the unit to its kind's list unless it is there.
    template <class T>
    static void ListOnce(std::vector<Ref<T>>& list, T* unit) {
        if (std::ranges::find(list, Ref<T>(unit)) == list.end()) list.push_back(unit);
    }

    /// When the object is enabled or starts on a client without a row: attaches the row of its key at its level, if
    /// `lookUp` (the storage master's look-up for the unit's kind) has one.
    template <class LookUp>
    void AttachMissingRow(LookUp lookUp) {
        if (data) return;
        if (auto row = lookUp(unitKey, level.Get())) Unit::SetData(std::move(row));
    }

    /// After `UnitActionEvent::Initialize`: the unit's own handler and each skill's `RegistActionEvent`, once each.
    void RenewActionEvents();

    /// The target list of a kind that chooses its own candidates (monsters).
    std::vector<Ref<Unit>>& MutableTargets() { return Targets; }

    void ChangeHookPosState(EPositionState state);
    void ChangeLevel(int32_t newLevel);
    void ChangeHookIsDie(bool dead);

    /// Turns the model toward a point when the rotation is level.
    void TurnToward(Vec3 position);

    /// The battle step of a character's kind: toward its target, else toward the nexus that it attacks, facing it.
    void MoveTowardTargetOrNexus();

    /// Before a battle step: the walk keeps up with the move speed; answers whether the unit stands in battle and can
    /// move at all.
    bool IsReadyForBattleStep();
    /// One battle step's walk toward a point.
    void WalkTo(Vec3 position);

    /// The server's per-fixed-step tick.
    void OnFixedStep() override;

    /// Records a death in the match record of a normal match.
    void RecordDeath(EUnitDeathType deathType) const;

private:
    static constexpr const char* kUnitLayerName = "Unit";

    static std::vector<Ref<Unit>> UnitsInSphere(Vec3 centre, float range, LayerMask layers);
    static std::vector<Ref<Unit>> UnitsInBox(const Object& origin, float width, float dist);

    /// Negative puts `a` first. Random orders and random ties draw from the match's generator.
    static int CompareForOrder(EUnitSortOrderType orderType, const Unit& finder, const Unit& a, const Unit& b);

    /// An insertion sort, never the standard one: it ends and stays in bounds whatever the comparer answers.
    template <class T>
    static void SortFound(std::vector<Ref<T>>& units, const Unit& finder, EUnitSortOrderType orderType) {
        for (size_t i = 1; i < units.size(); ++i) {
            for (size_t j = i; j > 0 && CompareForOrder(orderType, finder, *units[j], *units[j - 1]) < 0; --j) {
                std::swap(units[j], units[j - 1]);
            }
        }
    }

    EClientDirtyFlag syncClientDirtyFlag = EClientDirtyFlag::None;
    bool isChannelingSkill = false;
    Ref<Nexus> targetNexus;
    ETargetChangeOrder m_FirstPriorityTarget = ETargetChangeOrder::Nearest;
    Ref<Unit> target;
    std::vector<Ref<Unit>> Targets;
    /// How often this unit stands in the target list that is being updated, valid while `listedPass` is that update's.
    uint32_t listedPass = 0;
    int listedCount = 0;
    bool isAttackableRange = false;
};

template <class T>
bool Unit::IsExistTargetAtRangeFromUnit(const Unit& finder, float range, EUnitFindType findType) {
    for (const Ref<Unit>& unit : UnitsInSphere(finder.Position(), range, LayerMask::All())) {
        if (!unit->GetObject()->template FindComponent<T>()) continue;
        if (CompareToUnitFindType(finder, *unit, findType) && Distance(finder.Position(), unit->Position()) <= range) {
            return true;
        }
    }
    return false;
}

template <class T>
bool Unit::TryFindAllUnitsAtRangeFromUnit(const Unit& finder, float range, std::vector<Ref<T>>& targets,
                                          EUnitFindType findType) {
    targets.clear();
    for (const Ref<Unit>& unit : UnitsInSphere(finder.Position(), range, UnitLayers())) {
        const Ref<T> typed = unit->GetObject()->template FindComponent<T>();
        if (!typed || !CompareToUnitFindType(finder, *unit, findType)) continue;
        if (Distance(finder.Position(), unit->Position()) <= range) targets.push_back(typed);
    }
    return !targets.empty();
}

template <class T>
bool Unit::TryFindSortedAllUnitsAtRangeFromUnit(const Unit& finder, float range, int targetCount,
                                                std::vector<Ref<T>>& targets, EUnitFindType findType,
                                                EUnitSortOrderType orderType) {
    if (!TryFindAllUnitsAtRangeFromUnit<T>(finder, range, targets, findType)) return false;
    if (targetCount >= static_cast<int>(targets.size())) return true;
    SortFound(targets, finder, orderType);
    targets.resize(static_cast<size_t>(std::max(targetCount, 0)));
    return true;
}

template <class T>
bool Unit::TryFindMostForwardUnitInUnits(FieldType field, const std::vector<Ref<T>>& comparedUnits, Ref<T>& unit) {
    unit = nullptr;
    if (field != FieldType::NORTH && field != FieldType::SOUTH) return false;
    float best = field == FieldType::NORTH ? -1000000.0f : 1000000.0f;
    for (const Ref<T>& each : comparedUnits) {
        if (!each) continue;
        const float z = each->Position().z;
        if (field == FieldType::NORTH ? z > best : z < best) {
            best = z;
            unit = each;
        }
    }
    return static_cast<bool>(unit);
}

template <class T>
bool Unit::TryFindMostBackwardUnitInUnits(FieldType field, const std::vector<Ref<T>>& comparedUnits, Ref<T>& unit) {
    unit = nullptr;
    if (field != FieldType::NORTH && field != FieldType::SOUTH) return false;
    float best = field == FieldType::NORTH ? 1000000.0f : -1000000.0f;
    for (const Ref<T>& each : comparedUnits) {
        if (!each) continue;
        const float z = each->Position().z;
        if (field == FieldType::NORTH ? z < best : z > best) {
            best = z;
            unit = each;
        }
    }
    return static_cast<bool>(unit);
}

}  // namespace duelgate
