/*
 * Implements a stunning strike, a weakening of random enemies, a damaging charge and a damage
 * aura. UseSkill tests the conditions and starts ActiveSkill, which waits out the motion, acts,
 * waits again and ends in Finish; the strike and the charge extend Finish to clear what their cast
 * left behind. The charge and the aura act frame by frame and recheck their conditions on each
 * pass. Client methods only spawn or remove effects. The aura also depends on a count taken at
 * battle start, which selects its strength.
 */
#include "game/battle/skills/catalogue/UnitSkills0005.h"

#include <memory>

#include "game/battle/skills/SkillHelper.h"
#include "game/battle/skills/UnitSearches.h"
#include "game/battle/units/AttackInfo.h"
#include "game/battle/units/Movement.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitStateController.h"
#include "game/fx/FxBase.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/log/Log.h"
#include "platform/math/Scalar.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

// Rejects an empty reference first, then units that are switched off or dead.
bool IsThere(const Ref<Unit>& unit) {
    return unit && unit->isActive && !unit->isDie;
}

/// A skill hit of `coef` of the unit's damage.
AttackInfo SkillHit(Unit& unit, float coef) {
    // The damage is read when the hit is built, not when the cast begins, so a change during the
    // motion or between two hits of a charge counts.
    return AttackInfo(unit.ownerFieldType, unit.unitKey, ShareTruncated(unit.GetDamage(), coef), DamageType::Skill,
                      false, unit.GiveAttackDamageCallback());
}

}  // namespace

REGISTER_COMPONENT(Skill_ST_0005);
REGISTER_COMPONENT(Skill_ST_0006);
REGISTER_COMPONENT(Skill_ST_0007);
REGISTER_COMPONENT(Skill_ST_0008);

// The strike

void Skill_ST_0005::DataSetting(const DataTexts& data) {
    needAttackCount = SkillHelper::StringParseToInt(*this, data[0], 1);
    damageCoef = SkillHelper::StringParseToPercent(*this, data[1], 1);
    stunTime = SkillHelper::StringParseToFloat(*this, data[2], 1);
}

void Skill_ST_0005::UseSkill() {
    // A target that is missing, dead or out of reach starts nothing and leaves isUseSkill unset.
    if (isUseSkill || !IsThere(refUnit->Target()) || !refUnit->IsAttackableRange()) return;
    isUseSkill = true;
    StartRoutine(ActiveSkill({}));
}

Routine Skill_ST_0005::ActiveSkill(std::string /*targetName*/) {
    // Remembered for the whole cast, so the blow lands on this unit even if the attacker's target
    // changes during the motion.
    struck = refUnit->Target();
    CastStart();
    const auto live = [this] { return IsLive(); };
    const auto passed = std::make_shared<bool>(false);
    co_await CastWait(SkillMotionBeforeDelay, live, passed);
    if (!*passed) co_return;
    // The target travels as its network id, with 0 when there is none.
    CallRpcSkillShot(struck ? struck->NetId() : 0);
    // The target was lost during the motion: the clients are told to cancel, and the cast ends
    // without the closing motion.
    if (!struck || struck->isDie) {
        CallRpcCancelSkill();
        co_return Finish();
    }
    // A true answer is treated as a kill, so the attacker resets its target. Otherwise the
    // survivor is stunned, except for buildings and units without a state controller.
    if (struck->Attacked(SkillHit(*refUnit, damageCoef))) {
        refUnit->TargetInitialize();
    } else if (!struck->IsBuilding && struck->unitStateCon) {
        struck->unitStateCon->ApplyCrowdControl(EUnitState::Stun, stunTime, "");
    }
    co_await CastWait(SkillMotionAfterDelay, live, passed);
    if (*passed) Finish();
}

// Also reached from the cancelled cast, so the reference to the struck unit is released on both
// ways out.
void Skill_ST_0005::Finish() {
    struck = nullptr;
    CastingSteps::Finish();
}

// Attacker and target are both checked again here, since either may be gone on the client when the
// call arrives.
void Skill_ST_0005::RpcSkillShot(uint32_t targetNetId) {
    if (!IsThere(refUnit)) return;
    const Ref<Unit> target = NetworkSpawner::GetNetworkObjectToNetId<Unit>(targetNetId);
    if (!IsThere(target)) return;
    if (const Ref<Fx_OneTime> fx = SpawnMaster::SpawnEffect<Fx_OneTime>(shotFxKey, target->Position())) fx->On({});
}

// The weakness

void Skill_ST_0006::DataSetting(const DataTexts& data) {
    needAttackCount = SkillHelper::StringParseToInt(*this, data[0], 1);
    range = SkillHelper::StringParseToRange(*this, data[1], 1);
    count = SkillHelper::StringParseToInt(*this, data[2], 1);
    time = SkillHelper::StringParseToFloat(*this, data[3], 1);
    percent = SkillHelper::StringParseToPercent(*this, data[4], 1);
}

void Skill_ST_0006::UseSkill() {
    // Only asks whether anyone is in range; who is hit is drawn after the motion.
    if (isUseSkill || !Unit::IsExistTargetAtRangeFromUnit(*refUnit, range, kVisibleEnemyFighters)) return;
    isUseSkill = true;
    StartRoutine(ActiveSkill({}));
}

Routine Skill_ST_0006::ActiveSkill(std::string /*targetName*/) {
    CastStart();
    const auto live = [this] { return IsLive(); };
    const auto passed = std::make_shared<bool>(false);
    co_await CastWait(SkillMotionBeforeDelay, live, passed);
    if (!*passed) co_return;
    std::vector<Ref<Unit>> found;
    // The draw reflects who is in range and visible now, not at the start of the cast. It picks at
    // most `count` of them at random.
    if (!Unit::TryFindSortedUnitAtRangeFromUnit(*refUnit, range, count, found, kVisibleEnemyFighters,
                                                EUnitSortOrderType::Random)) {
        // Nobody left to weaken: the charge stays for the next attack.
        co_return co_await RetryEnd();
    }
    for (const Ref<Unit>& enemy : found) {
        if (!IsThere(enemy) || !enemy->unitStateCon) continue;
        // percent comes from the percent parser and is passed on unscaled.
        enemy->unitStateCon->ApplyStatusEffect(skillKey, EUnitStatusEffectState::Weakness,
                                               EUnitStatusEffectApplyType::Percent, time, percent, false, "", fxKey);
    }
    co_await CastWait(SkillMotionAfterDelay, live, passed);
    if (*passed) Finish();
}

// The caster shows the same effect key that its victims receive with the status effect.
void Skill_ST_0006::ClientCastingSkill() {
    AttackCountSkill::ClientCastingSkill();
    if (!refUnit) return;
    if (const Ref<Fx_OneTime> fx = SpawnMaster::SpawnEffect<Fx_OneTime>(fxKey, refUnit->Position())) fx->On({});
}

// The charge

void Skill_ST_0007::DataSetting(const DataTexts& data) {
    // Read as a whole number and then widened, so this column carries no fractions of a second;
    // the same goes for attackCount below. attackCount and dmgCycle are synced because
    // ClientFxLooping reads them on the clients.
    coolTime = static_cast<float>(SkillHelper::StringParseToInt(*this, data[0], 1));
    range = SkillHelper::StringParseToRange(*this, data[1], 1);
    dmgCoef = SkillHelper::StringParseToPercent(*this, data[2], 1);
    moveRange = SkillHelper::StringParseToRange(*this, data[3], 1);
    dmgCycle = SkillHelper::StringParseToFloat(*this, data[4], 1);
    skillTime = SkillHelper::StringParseToFloat(*this, data[5], 1);
    attackCount = static_cast<float>(SkillHelper::StringParseToInt(*this, data[6], 1));
}

void Skill_ST_0007::UseSkill() {
    if (isUseSkill || !refUnit->Target() || !refUnit->IsAttackableRange()) return;
    isUseSkill = true;
    StartRoutine(ActiveSkill({}));
}

// Leaving the heavy type sets None; no earlier type is remembered. A unit without a Movement is
// left as it is.
void Skill_ST_0007::SetMovementType(bool isHeavy) {
    if (const Ref<Movement> movement = refUnit->movement) {
        movement->movementType = isHeavy ? EMovementType::Heavy : EMovementType::None;
    }
}

Routine Skill_ST_0007::ActiveSkill(std::string /*targetName*/) {
    CastStart();
    // Adds the unit's death to the usual test, so both motion waits stop for a dead unit.
    const auto live = [this] { return !refUnit->isDie && IsLive(); };
    const auto passed = std::make_shared<bool>(false);
    co_await CastWait(SkillMotionBeforeDelay, live, passed);
    if (!*passed) co_return;

    const Ref<Movement> movement = refUnit->movement;
    // Starting at a full cycle makes the first pass hit at once instead of after dmgCycle seconds.
    float hitTimer = dmgCycle;
    float chargeTime = 0;
    // A break of the skill or the end of the battle turn stops the charge early; the movement
    // clean-up below the loop still runs.
    while (!isBreakSkill && GameTurnBase::IsBattleTurn() && chargeTime < skillTime) {
        // Set again on each frame, so a change made elsewhere during the charge does not last.
        SetMovementType(true);
        if (movement) {
            movement->StartMove();
            // The aim point is taken anew from the current position and facing, so it moves ahead
            // with the unit and follows its turns; moveRange sets how far ahead it lies.
            movement->Move(refUnit->Position() + refUnit->GetObject()->Forward() * moveRange, kChargeSpeed);
        }
        hitTimer += Clock::Delta();
        chargeTime += Clock::Delta();
        if (hitTimer >= dmgCycle) {
            // The overshoot is dropped, not carried over: with a cycle of 0.5 and frames of 0.2
            // seconds, the next hit comes after 0.6.
            hitTimer = 0;
            std::vector<Ref<Unit>> found;
            Unit::TryFindUnitAtRangeFromUnit(*refUnit, range, found, kEveryEnemy);
            for (const Ref<Unit>& enemy : found) {
                // The unit itself may die between two hits of one sweep; the remaining enemies are
                // then spared.
                if (!enemy || refUnit->isDie) continue;
                NetworkSpawner::SyncFxToClient(hitFxKey, enemy->UnitHitPos());
                enemy->Attacked(SkillHit(*refUnit, dmgCoef));
            }
        }
        co_await NextFrame();
    }
    SetMovementType(false);
    if (movement) {
        movement->StartMove();
        movement->StopMove(true);
    }

    co_await CastWait(SkillMotionAfterDelay, live, passed);
    if (*passed) Finish();
}

// Resets the movement type again, for a cast that finishes without passing the end of the charge
// loop. Setting None twice does no harm.
void Skill_ST_0007::Finish() {
    SetMovementType(false);
    CastingSteps::Finish();
}

void Skill_ST_0007::ClientCastingSkill() {
    CoolTimeSkill::ClientCastingSkill();
    // The client times its effects by itself, so no call per effect is needed.
    StartRoutine(ClientFxLooping());
}

// The wait stands before every effect but the first: attackCount 3 and dmgCycle 0.5 give effects
// at about 0, 0.5 and 1 second. The unit is tested after the wait because it may have vanished
// meanwhile.
Routine Skill_ST_0007::ClientFxLooping() {
    for (int started = 0; started < static_cast<int>(attackCount.Get()); ++started) {
        if (started > 0) co_await Seconds(dmgCycle);
        if (!refUnit) co_return;
        const Ref<Fx_OneTime> fx = SpawnMaster::SpawnEffect<Fx_OneTime>(castFxKey, refUnit->Position());
        if (!fx) {
            // If even the first effect cannot be spawned the loop gives up; a later failure skips
            // only that one.
            if (started == 0) co_return;
            continue;
        }
        fx->SetFollowTarget(refUnit->GetObject());
        fx->On({});
    }
}

// The aura

void Skill_ST_0008::RegistEvent() {
    // Tested before the extra subscription, so a repeated call does not make CountAllocatedUnits
    // run twice per battle start.
    if (isRegistedEvent) return;
    refUnit->skillEvents.OnUseSkillAtBattleStart.Add(this, &Skill_ST_0008::CountAllocatedUnits);
    CoolTimeSkill::RegistEvent();
}

void Skill_ST_0008::Initialize() {
    CoolTimeSkill::Initialize();
    curAllocatedUnitCount = 0;
    // Only the server sends this. On a client without a running effect the call does nothing.
    if (IsServer()) CallRpcSkillShot(false);
}

// A disabled unit goes through the same reset, which also takes the aura effect off the clients.
void Skill_ST_0008::OnDisable() {
    Initialize();
}

void Skill_ST_0008::DataSetting(const DataTexts& data) {
    coolTime = SkillHelper::StringParseToFloat(*this, data[0], 1);
    skillTime = SkillHelper::StringParseToFloat(*this, data[1], 1);
    range = SkillHelper::StringParseToRange(*this, data[2], 1);
    // Both damage values are flat amounts, not percentages; they are applied with the Fixed type.
    increaseDmg = SkillHelper::StringParseToInt(*this, data[3], 1);
    needAllocateUnitCount = SkillHelper::StringParseToInt(*this, data[4], 1);
    maxIncreaseDmg = SkillHelper::StringParseToInt(*this, data[5], 1);
}

void Skill_ST_0008::CountAllocatedUnits() {
    // Cleared first, so a missing manager or an empty lookup leaves 0 instead of the last battle's
    // count.
    curAllocatedUnitCount = 0;
    const Ref<GameManagerBase> manager = GameManagerBase::Instance();
    std::vector<Ref<SkillComponent>> carriers;
    if (!manager || !manager->unitSkillManager.TryGetSkillComponents(skillKey, carriers)) return;
    for (const Ref<SkillComponent>& carrier : carriers) {
        const Ref<Unit> unit = carrier ? carrier->RefUnit() : nullptr;
        // Dead, inactive, benched and opposing carriers do not count. With three carriers on the
        // side and one of them dead the result is 2, which misses a needAllocateUnitCount of 3.
        // The number is not adjusted when carriers fall later in the battle.
        if (IsThere(unit) && unit->IsBattlePosState() && unit->ownerFieldType == refUnit->ownerFieldType) {
            ++curAllocatedUnitCount;
        }
    }
}

void Skill_ST_0008::UseSkill() {
    // Needs both an ally within the aura's range and an enemy within the wider MaxRange.
    if (isUseSkill || refUnit->isDie || !Unit::IsExistTargetAtRangeFromUnit(*refUnit, range, kAllies) ||
        !Unit::IsExistTargetAtRangeFromUnit(*refUnit, MaxRange, kEnemyFighters)) {
        return;
    }
    isUseSkill = true;
    StartRoutine(ActiveSkill({}));
}

Routine Skill_ST_0008::ActiveSkill(std::string /*targetName*/) {
    CastStart();
    const auto live = [this] { return !refUnit->isDie && IsLive(); };
    const auto passed = std::make_shared<bool>(false);
    co_await CastWait(SkillMotionBeforeDelay, live, passed);
    if (!*passed) co_return;
    CallRpcSkillShot(true);

    // Built once, before the loop, as the same id and range go with every application.
    const std::string args = Format("{0}|{1}", refUnit->NetId(), range);
    // The time left is reduced at the end of each pass, because it also serves as the duration of
    // the effect.
    for (float left = skillTime; left > 0;) {
        // A dead, interrupted or withdrawn unit ends the aura at once: the clients get the cancel
        // call and the closing motion is skipped.
        if (refUnit->isDie || isBreakSkill || !refUnit->IsBattlePosState()) {
            CallRpcCancelSkill();
            co_return Finish();
        }
        std::vector<Ref<Unit>> allies;
        // The search runs every frame, so allies who walk in are picked up and those who leave are
        // no longer refreshed. While no enemy is near nothing is applied, but the time keeps
        // running.
        if (Unit::TryFindUnitAtRangeFromUnit(*refUnit, range, allies, kAllies) &&
            Unit::IsExistTargetAtRangeFromUnit(*refUnit, MaxRange, kEnemyFighters)) {
            const int power = IsReinForceSkill() ? maxIncreaseDmg : increaseDmg;
            for (const Ref<Unit>& ally : allies) {
                if (!ally || !ally->unitStateCon) continue;
                // The duration is the rest of the aura, not its full length: with a skillTime of
                // 5, an ally who joins after 3 seconds gets 2.
                ally->unitStateCon->ApplyStatusEffect(
                    skillKey, EUnitStatusEffectState::Strengthen | EUnitStatusEffectState::Aura,
                    EUnitStatusEffectApplyType::Fixed, left, static_cast<float>(power), false, args, "");
            }
        }
        left -= Clock::Delta();
        co_await NextFrame();
    }

    // The added test stands in front because live reads refUnit without a null check.
    co_await CastWait(SkillMotionAfterDelay, [this, live] { return IsThere(refUnit) && live(); }, passed);
    if (*passed) Finish();
}

void Skill_ST_0008::RpcSkillShot(bool isActive) {
    if (isActive) {
        // One effect is kept at a time, so a repeated start leaves the running one alone.
        if (fx || !refUnit) return;
        fx = SpawnMaster::SpawnEffect<Fx_Switch>(fxKey, refUnit->Position(), refUnit->Rotation());
        if (!fx) return Log::Error("{0} : {1}, Fx({2}) not found.", ClassName(), "RpcSkillShot", fxKey);
        fx->GetObject()->SetParent(refUnit->GetObject(), KeepPose::World);
        fx->On({});
        return;
    }
    if (!fx) return;
    fx->Off();
    // Detached from the unit before it is destroyed; clearing the reference afterwards lets the
    // next start spawn a new one.
    fx->GetObject()->SetParent(nullptr, KeepPose::World);
    fx->Destroy();
    fx = nullptr;
}

}  // namespace duelgate
