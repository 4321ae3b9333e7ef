/*
 * Runs four unit skills that share one course: DataSetting reads the row's texts, UseSkill checks
 * the situation and starts ActiveSkill, and that routine casts, waits, acts, waits again and
 * finishes. The flag isUseSkill is raised before the routine starts, so a second call cannot start
 * another beside it. The charm and the shields take effect later, when their effect reaches its
 * target and calls ApplyEffect, while the strip strike deals its damage at once and the zone is
 * left to work by itself. Client calls only show effects.
 */
#include "game/battle/skills/catalogue/AttackCountUnitSkills.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/skills/SkillHelper.h"
#include "game/battle/skills/StraightRangeAttackData.h"
#include "game/battle/skills/UnitSearches.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/DamageZone.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/battle/units/UnitStateController.h"
#include "game/fx/FxBase.h"
#include "game/fx/Fx_FlamePath.h"
#include "game/fx/Fx_Target.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/log/Log.h"
#include "platform/math/Scalar.h"

namespace duelgate {
namespace {

// Drops the height, so that a difference in elevation between two units does not count towards the
// angle.
Vec3 Flat(Vec3 v) {
    return {v.x, 0, v.z};
}

/// The angle between the unit's facing and the way to `position`, on the ground, in degrees.
float AngleTo(const Unit& unit, Vec3 position) {
    return AngleBetween(Flat(unit.GetObject()->Forward()), Flat(position - unit.Position()));
}

bool IsGone(const Ref<Unit>& unit) {
    // The null check has to come first, because the other two read through the reference.
    return !unit || !unit->isActive || unit->isDie;
}

/// A one-time effect of the key, or the log line of a missing one.
void PlayOnce(const Tracked& caller, const char* operation, const std::string& key, Vec3 position, Quat rotation) {
    const Ref<Fx_OneTime> fx = SpawnMaster::SpawnEffect<Fx_OneTime>(key, position, rotation);
    if (!fx) return Log::Error("{0} : {1}, Fx({2}) not found.", caller.ClassName(), operation, key);
    fx->On({});
}

}  // namespace

REGISTER_COMPONENT(Skill_ST_0009);
REGISTER_COMPONENT(Skill_ST_0010);
REGISTER_COMPONENT(Skill_ST_0011);
REGISTER_COMPONENT(Skill_ST_0012);

// The charm

void Skill_ST_0009::DataSetting(const DataTexts& data) {
    // The order of the texts is each skill's own, so an index here says nothing about the same
    // index in another skill.
    needAttackCount = SkillHelper::StringParseToInt(*this, data[0], 1);
    range = SkillHelper::StringParseToRange(*this, data[1], 1);
    targetCount = SkillHelper::StringParseToInt(*this, data[2], 1);
    effectDuration = SkillHelper::StringParseToFloat(*this, data[3], 1);
}

bool Skill_ST_0009::CheckUseableSkill() {
    // The base check comes first, so the search for a character in range is skipped while that
    // check fails.
    return AttackCountSkill::CheckUseableSkill() &&
           Unit::IsExistTargetAtRangeFromUnit<Character>(*refUnit, range, kVisibleEnemyFighters);
}

void Skill_ST_0009::UseSkill() {
    if (isUseSkill) return;
    isUseSkill = true;
    StartRoutine(ActiveSkill({}));
}

Routine Skill_ST_0009::ActiveSkill(std::string /*targetName*/) {
    // The condition is handed to both waits, and here the caster's death ends it.
    const auto going = [this] { return !refUnit->isDie && IsLive(); };
    const auto passed = std::make_shared<bool>(false);
    CastStart();
    co_await CastWait(SkillMotionBeforeDelay, going, passed);
    // The wait reports through the shared flag whether the cast went through. If it did not,
    // nothing below runs, Finish included.
    if (!*passed) co_return;

    // Monsters and summoned units may be among the farthest, once the skill has started.
    std::vector<Ref<Unit>> found;
    if (!Unit::TryFindSortedUnitAtRangeFromUnit(*refUnit, range, targetCount, found, kVisibleEnemyFighters,
                                                EUnitSortOrderType::DistanceDescending)) {
        // With nobody to charm, the skill ends through RetryEnd in place of the closing wait and
        // Finish.
        co_return co_await RetryEnd();
    }
    for (const Ref<Unit>& enemy : found) {
        // Nothing is applied to the enemy here; the effect is given ApplyEffect to call on
        // arrival.
        NetworkSpawner::SyncTargetSkillFx(skillFx, refUnit, enemy, WhileAlive(this, &Skill_ST_0009::ApplyEffect));
    }

    // The flag is not looked at again after this wait, so Finish follows whatever it says.
    co_await Countdown(SkillMotionAfterDelay, going, passed);
    Finish();
}

void Skill_ST_0009::ApplyEffect(Ref<Unit> target) {
    // Time has passed since the charm was sent, so the turn, the target and the caster are all
    // checked anew.
    if (!GameTurnBase::IsBattleTurn() || IsGone(target) || IsGone(refUnit)) return;
    NetworkSpawner::SyncFxToClient(hitFx, target->Position());
    // A target without a state controller shows the hit but is not charmed.
    if (target->unitStateCon) {
        target->unitStateCon->ApplyCrowdControl(EUnitState::Fascinated, effectDuration,
                                                std::to_string(refUnit->NetId()));
    }
}

void Skill_ST_0009::ClientCastingSkill() {
    AttackCountSkill::ClientCastingSkill();
    if (refUnit) PlayOnce(*this, "ClientCastingSkill", castingFx, refUnit->Position(), refUnit->Rotation());
}

// The mirror shields

void Skill_ST_0010::DataSetting(const DataTexts& data) {
    needAttackCount = SkillHelper::StringParseToInt(*this, data[0], 1);
    range = SkillHelper::StringParseToRange(*this, data[1], 1);
    skillApplyCount = SkillHelper::StringParseToInt(*this, data[2], 1);
    shieldDuration = SkillHelper::StringParseToFloat(*this, data[3], 1);
    shieldAmount = SkillHelper::StringParseToInt(*this, data[4], 1);
    reflectDamagePercent = SkillHelper::StringParseToPercent(*this, data[5], 1);
    maxReflectDmg = SkillHelper::StringParseToInt(*this, data[7], 1);
}

bool Skill_ST_0010::CheckUseableSkill() {
    // Here the search comes before the base check, so without an ally in range the base is not
    // asked at all.
    if (!Unit::IsExistTargetAtRangeFromUnit(*refUnit, range, kAllies)) return false;
    return AttackCountSkill::CheckUseableSkill();
}

void Skill_ST_0010::UseSkill() {
    if (isUseSkill || !Unit::IsExistTargetAtRangeFromUnit(*refUnit, range, kVisibleAllies)) return;
    isUseSkill = true;
    StartRoutine(ActiveSkill({}));
}

Routine Skill_ST_0010::ActiveSkill(std::string /*targetName*/) {
    const auto going = [this] { return IsLive(); };
    const auto passed = std::make_shared<bool>(false);
    CastStart();
    co_await CastWait(SkillMotionBeforeDelay, going, passed);
    if (!*passed) co_return;

    std::vector<Ref<Unit>> allies;
    // The wider search runs only if the melee one fails, so a successful melee search is not
    // topped up with other allies. Both put the lowest share of hit points first.
    if (!Unit::TryFindSortedUnitAtRangeFromUnit(*refUnit, range, skillApplyCount, allies, kVisibleMeleeAllies,
                                                EUnitSortOrderType::HpRateAscending) &&
        !Unit::TryFindSortedUnitAtRangeFromUnit(*refUnit, range, skillApplyCount, allies, kVisibleAllies,
                                                EUnitSortOrderType::HpRateAscending)) {
        co_return co_await RetryEnd();
    }
    for (const Ref<Unit>& ally : allies) {
        if (!ally) continue;
        // Sent before the local effect is spawned, so clients are told of the shield even if that
        // spawn fails.
        CallRpcSyncMirrorShieldFxToClient(ally->NetId());
        const Ref<Fx_MirrorShield_Cast> fx =
            SpawnMaster::SpawnEffect<Fx_MirrorShield_Cast>(castingFx, refUnit->SkillProjSpawnPos());
        if (!fx) continue;
        // This effect carries the callback that grants the shield; the one that clients spawn has
        // none.
        fx->SetFx(ally, WhileAlive(this, &Skill_ST_0010::ApplyEffect));
        fx->On({});
    }

    co_await Countdown(SkillMotionAfterDelay, going, passed);
    Finish();
}

void Skill_ST_0010::ApplyEffect(Ref<Unit> target) {
    // Only the target is checked: the shield is built from its hit points and this skill's
    // numbers, without reading the caster.
    if (!GameTurnBase::IsBattleTurn() || IsGone(target) || !target->unitStateCon) return;
    // The larger of the two counts: with maxReflectDmg at 100, a share of 80 gives 100 and a share
    // of 250 stays 250.
    const int reflected = std::max(ShareTruncated(target->GetMaxHp(), reflectDamagePercent), maxReflectDmg);
    target->unitStateCon->AddShield(EShieldType::Mirror, shieldAmount, shieldDuration, EApplyRange::NonBuildingUnit,
                                    static_cast<float>(reflected));
}

void Skill_ST_0010::RpcSyncMirrorShieldFxToClient(uint32_t netId) {
    const Ref<Unit> ally = NetworkSpawner::GetNetworkObjectToNetId<Unit>(netId);
    // The id may name a unit that this client no longer has or that has died, and then no effect
    // is shown.
    if (IsGone(ally) || !refUnit) return;
    const Ref<Fx_MirrorShield_Cast> fx =
        SpawnMaster::SpawnEffect<Fx_MirrorShield_Cast>(castingFx, refUnit->SkillProjSpawnPos());
    if (!fx) return;
    // The empty callback keeps this copy purely visual, so the shield is not granted a second
    // time.
    fx->SetFx(ally, {});
    fx->On({});
}

// The strip strike

void Skill_ST_0011::DataSetting(const DataTexts& data) {
    needAttackCount = SkillHelper::StringParseToInt(*this, data[0], 1);
    range = SkillHelper::StringParseToRange(*this, data[1], 1);
    width = SkillHelper::StringParseToRange(*this, data[2], 1);
    damageCoef = SkillHelper::StringParseToPercent(*this, data[3], 1);
}

void Skill_ST_0011::UseSkill() {
    // Each early return leaves isUseSkill unset, so the skill can be tried again on a later call.
    if (isUseSkill || !refUnit->IsAttackableRange()) return;
    const Ref<Unit> target = refUnit->Target();
    // The comparison shuts out the limit itself: with kFacingAngle at 5, an angle of 4.9 passes
    // and 5 does not.
    if (!target || AngleTo(*refUnit, target->Position()) >= kFacingAngle) return;
    isUseSkill = true;
    StartRoutine(ActiveSkill({}));
}

Routine Skill_ST_0011::ActiveSkill(std::string /*targetName*/) {
    const auto going = [this] { return IsLive(); };
    const auto passed = std::make_shared<bool>(false);
    CastStart();
    co_await CastWait(SkillMotionBeforeDelay, going, passed);
    if (!*passed) co_return;

    // Sent ahead of the search, so the strike is shown even when it hits nobody.
    CallRpcSkillShot(ToEuler(refUnit->Rotation()).y);
    std::vector<Ref<Unit>> found;
    if (!Unit::TryFindUnitAtStraightRangeFromUnit(*refUnit, width, range, found, kEveryEnemy)) {
        co_return co_await RetryEnd();
    }
    // The damage is read after the cast, so a change to the unit's damage during the cast counts.
    const int dmg = ShareTruncated(refUnit->GetDamage(), damageCoef);
    // One record serves all the enemies found: each takes the full amount, not a part of it.
    const AttackInfo info(refUnit->ownerFieldType, refUnit->unitKey, dmg, DamageType::Skill, hitFx, false, {});
    for (const Ref<Unit>& enemy : found) {
        if (enemy) enemy->Attacked(info);
    }

    co_await Countdown(SkillMotionAfterDelay, going, passed);
    Finish();
}

void Skill_ST_0011::RpcSkillShot(float rotY) {
    // The turn comes from the call, whereas the position is that of the client's own copy of the
    // unit.
    if (refUnit) PlayOnce(*this, "RpcSkillShot", castingFx, refUnit->Position(), FromEuler(Vec3{0, rotY, 0}));
}

// The damage zone

void Skill_ST_0012::DataSetting(const DataTexts& data) {
    needAttackCount = SkillHelper::StringParseToInt(*this, data[0], 1);
    // Width comes before range here, the reverse of the strip strike's texts.
    width = SkillHelper::StringParseToRange(*this, data[1], 1);
    range = SkillHelper::StringParseToRange(*this, data[2], 1);
    damageCycle = SkillHelper::StringParseToFloat(*this, data[3], 1);
    damage = SkillHelper::StringParseToInt(*this, data[4], 1);
    duration = SkillHelper::StringParseToFloat(*this, data[5], 1);
}

void Skill_ST_0012::UseSkill() {
    // The valid target is required because the routine reads its position without a check of its
    // own.
    if (isUseSkill || !refUnit->IsTargetValid() || !refUnit->IsAttackableRange()) return;
    isUseSkill = true;
    StartRoutine(ActiveSkill({}));
}

Routine Skill_ST_0012::ActiveSkill(std::string /*targetName*/) {
    // Taken before the first wait, so the zone stays aimed at this spot even if the target moves
    // or is gone when the cast ends.
    const Vec3 targetPos = refUnit->Target()->Position();
    const auto going = [this] { return refUnit->isActive && !refUnit->isDie && IsLive(); };
    const auto passed = std::make_shared<bool>(false);
    CastStart();
    co_await CastWait(SkillMotionBeforeDelay, going, passed);
    if (!*passed) co_return;

    // The facing is read after the cast, unlike the target's position, and serves the zone's place
    // as well as the flames' direction.
    const Vec3 facing = Normalized(refUnit->GetObject()->Forward());
    // Steps back from the target against the facing: with a tile of 2, a facing of (0, 0, 1) and a
    // target at z 10, the zone is placed at z 8.
    const Vec3 zonePos = targetPos - facing * FieldArea::tileSizeAvg;
    if (const Ref<DamageZone> zone = SpawnMaster::SpawnEtcObject<DamageZone>(zoneKey, zonePos)) {
        zone->Set(refUnit, zoneFx, damage, width, range, duration, damageCycle);
    }
    // Packs the zone's own numbers, so the flames that clients draw match its size and duration.
    StraightRangeAttackData attack;
    attack.width = width;
    attack.range = range;
    attack.duration = duration;
    attack.damageCycle = damageCycle;
    attack.damage = damage;
    attack.dir = facing;
    CallRpcFlamePath(zonePos, ToEuler(LookRotation(facing)).y, attack.CombineAllDataToString());

    co_await Countdown(SkillMotionAfterDelay, going, passed);
    Finish();
}

void Skill_ST_0012::ClientCastingSkill() {
    AttackCountSkill::ClientCastingSkill();
    // Spawned without rotation, so this effect does not turn with the unit as the charm's does.
    if (refUnit) PlayOnce(*this, "ClientCastingSkill", castingFx, refUnit->Position(), kNoRotation);
}

void Skill_ST_0012::RpcFlamePath(Vec3 position, float rotY, const std::string& attack) {
    StraightRangeAttackData data;
    // A failed read leaves the default values in data, so returning here keeps a strip of those
    // sizes from being drawn.
    if (!data.SetAllDataFromString(attack)) {
        return Log::Error("{0} : {1}, the attack ({2}) does not read.", ClassName(), "RpcFlamePath", attack);
    }
    const Ref<Fx_FlamePath> fx =
        SpawnMaster::SpawnEffect<Fx_FlamePath>(flamePathFx, position, FromEuler(Vec3{0, rotY, 0}));
    if (!fx) return Log::Error("{0} : {1}, Fx({2}) not found.", ClassName(), "RpcFlamePath", flamePathFx);
    // The settings go in before the effect is switched on.
    fx->SetFx(data);
    fx->On({});
}

}  // namespace duelgate
