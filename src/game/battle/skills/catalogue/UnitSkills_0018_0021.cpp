/*
 * Implements four unit skills that follow one life cycle: DataSetting reads the tuning texts,
 * UseSkill marks the skill as in use and starts ActiveSkill as a routine, and Initialize makes it
 * ready again. Two are charged by normal attacks and wind up before they act, one arms itself and
 * is then watched from the fixed step, and the last works straight from a landing event without a
 * routine. Since the routines span many frames, they test targets, breaks and the battle turn
 * again after waiting. Damage goes through Unit::Attacked.
 */
#include "game/battle/skills/catalogue/UnitSkills_0018_0021.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "game/battle/skills/SkillHelper.h"
#include "game/battle/skills/UnitSearches.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/Movement.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitStateController.h"
#include "game/fx/FxBase.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/log/Log.h"
#include "platform/math/Scalar.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

// An empty reference counts as not alive, so callers can pass a target that may have gone while a
// routine waited.
bool IsAlive(const Ref<Unit>& unit) {
    return unit && unit->isActive && !unit->isDie;
}

}  // namespace

REGISTER_COMPONENT(Skill_ST_0018);
REGISTER_COMPONENT(Skill_ST_0019);
REGISTER_COMPONENT(Skill_ST_0020);
REGISTER_COMPONENT(Skill_ST_0021);

// The strike

void Skill_ST_0018::DataSetting(const DataTexts& data) {
    needAttackCount = SkillHelper::StringParseToInt(*this, data[0], 1);
    damage = SkillHelper::StringParseToInt(*this, data[1], 1);
}

void Skill_ST_0018::UseSkill() {
    // Reach is tested only here. After the wind-up the routine asks just whether the target is
    // alive, so one that has stepped out of reach meanwhile is still struck.
    if (isUseSkill || !refUnit->IsAttackableRange()) return;
    isUseSkill = true;
    StartRoutine(ActiveSkill({}));
}

Routine Skill_ST_0018::ActiveSkill(std::string /*targetName*/) {
    // The target is fixed before the wind-up; if the unit turns to another one meanwhile, the
    // strike still goes to this one.
    const Ref<Unit> target = refUnit->Target();
    if (refUnit->movement) refUnit->movement->StopMove(true);
    refUnit->SetChannelingSkill(true);

    // Time is taken off before the test: a delay of 0.5 with frames of 0.2 leaves 0.3, 0.1 and
    // -0.1, so the loop ends in its third pass after two waits.
    for (float left = SkillMotionBeforeDelay; !isBreakSkill && GameTurnBase::IsBattleTurn();) {
        left -= Clock::Delta();
        if (left <= 0) break;
        co_await NextFrame();
    }
    // The loop above ends both when the time is up and when it is interrupted, so the cause has to
    // be asked again here.
    if (isBreakSkill || !GameTurnBase::IsBattleTurn()) {
        CancelChanneling();
        co_return;
    }
    if (!IsAlive(target)) {
        // The count stays full: the next normal attack tries again.
        CallRpcCancelSkill();
        // Initialize is not called on this way out, which is what keeps the charge. The flag must
        // still be cleared, or UseSkill would return at its first test from now on.
        isUseSkill = false;
        refUnit->SetChannelingSkill(false);
        co_return;
    }

    NetworkSpawner::SyncFxToClient(SkillFxKey, refUnit->Position(), refUnit->Rotation());
    target->Attacked(AttackInfo(refUnit->ownerFieldType, refUnit->unitKey, damage, DamageType::Skill, false,
                                refUnit->GiveAttackDamageCallback()));

    for (float left = SkillMotionAfterDelay; !isBreakSkill && GameTurnBase::IsBattleTurn();) {
        left -= Clock::Delta();
        if (left <= 0) break;
        co_await NextFrame();
    }
    // Reached after an interrupted recovery too: the strike has already landed, so the charge is
    // spent either way.
    Initialize();
    refUnit->SetChannelingSkill(false);
}

// The transforming bolts

void Skill_ST_0019::DataSetting(const DataTexts& data) {
    needAttackCount = SkillHelper::StringParseToInt(*this, data[0], 1);
    range = SkillHelper::StringParseToRange(*this, data[1], 1);
    targetCount = SkillHelper::StringParseToInt(*this, data[2], 1);
    transformTime = SkillHelper::StringParseToFloat(*this, data[3], 1);
}

bool Skill_ST_0019::CheckUseableSkill() {
    return AttackCountSkill::CheckUseableSkill() &&
           Unit::IsExistTargetAtRangeFromUnit(*refUnit, range, kVisibleEnemyFighters);
}

void Skill_ST_0019::UseSkill() {
    // The range is searched again, so a call that did not ask CheckUseableSkill first cannot start
    // the routine with nobody in range.
    if (isUseSkill || !Unit::IsExistTargetAtRangeFromUnit(*refUnit, range, kVisibleEnemyFighters)) return;
    isUseSkill = true;
    StartRoutine(ActiveSkill({}));
}

Routine Skill_ST_0019::ActiveSkill(std::string /*targetName*/) {
    bool cancelled = false;
    co_await ChannelLeadIn(&cancelled);
    if (cancelled) co_return;

    std::vector<Ref<Unit>> targets;
    // The search comes after the lead-in, so it sees the enemies as they stand now. With a
    // targetCount of 2 and enemies at distances 3, 5 and 8, those at 8 and 5 are taken.
    if (!Unit::TryFindSortedUnitAtRangeFromUnit(*refUnit, range, targetCount, targets, kVisibleEnemyFighters,
                                                EUnitSortOrderType::DistanceDescending)) {
        // The count stays full.
        CallRpcCancelSkill();
        isUseSkill = false;
        // Channelling lasts through this wait, and the common fighting AI neither moves nor
        // attacks meanwhile, so the unit pauses before it goes on.
        co_await Seconds(NotUseSkillDelay);
        refUnit->SetChannelingSkill(false);
        co_return;
    }
    for (const Ref<Unit>& target : targets) {
        if (!IsAlive(target)) continue;
        // The transformation is left to the callback, because a bolt can arrive after this routine
        // has moved on; WhileAlive ties that callback to the life of this component.
        NetworkSpawner::SyncTargetSkillFx(hitFxKey, refUnit, target, WhileAlive(this, &Skill_ST_0019::ApplyEffect));
    }

    for (float left = SkillMotionAfterDelay;;) {
        // A break only cuts the recovery short. The bolts are already sent, so the code falls
        // through to Initialize and the charge is spent.
        if (isBreakSkill || !GameTurnBase::IsBattleTurn()) {
            CallRpcCancelSkill();
            break;
        }
        left -= Clock::Delta();
        if (left <= 0) break;
        co_await NextFrame();
    }
    Initialize();
    refUnit->SetChannelingSkill(false);
}

void Skill_ST_0019::ApplyEffect(Ref<Unit> target) {
    // Asked again on arrival, since the target may have died while the bolt was under way.
    if (!IsAlive(target) || !target->unitStateCon) return;
    target->unitStateCon->ApplyCrowdControl(EUnitState::Transformation, transformTime, "");
}

// The mine

void Skill_ST_0020::RegistActionEvent() {
    if (!refUnit) return;  // Not set up yet: its set-up subscribes.
    AddOnce(refUnit->unitActionEvents.OnAttacked, this, &Skill_ST_0020::OnAttecked);
}

void Skill_ST_0020::Initialize() {
    CoolTimeSkill::Initialize();
    // Clearing the spell mark here lets a mine that a spell kept from arming arm again after its
    // next set-up.
    isBreakInvisible = false;
    isBomb = false;
}

void Skill_ST_0020::DataSetting(const DataTexts& data) {
    // The cool time is fixed and not read from the data, whose first text is already the fuse
    // time.
    coolTime = 1;
    activeTime = SkillHelper::StringParseToFloat(*this, data[0], 1);
    activeRange = SkillHelper::StringParseToRange(*this, data[1], 1);
    minDamage = SkillHelper::StringParseToInt(*this, data[2], 1);
    maxDamage = SkillHelper::StringParseToInt(*this, data[3], 1);
    damageRange = SkillHelper::StringParseToRange(*this, data[4], 1);
}

void Skill_ST_0020::OnAttecked(const AttackInfo& info) {
    // UseSkill tests this mark only before it arms the mine, so a spell that hits later does not
    // disarm it.
    if (info.dmgType == DamageType::Spell) isBreakInvisible = true;
}

void Skill_ST_0020::UseSkill() {
    if (isBreakInvisible || isUseSkill) return;
    // These tests come before isUseSkill is set, so a unit that is not yet in battle position can
    // still arm at a later call.
    if (!refUnit->isActive || refUnit->isDie || !refUnit->IsBattlePosState() || !refUnit->unitStateCon) return;
    isUseSkill = true;
    // The effect has no end in time; it lasts until ActiveSkill raises OnUseSkill.
    refUnit->unitStateCon->ApplyStatusEffect(skillKey, EUnitStatusEffectState::Invisible,
                                             EUnitStatusEffectApplyType::None, std::numeric_limits<float>::infinity(),
                                             0, true, "", "");
}

void Skill_ST_0020::OnFixedStep() {
    CoolTimeSkill::OnFixedStep();
    if (!IsServer() || !GameNetworkManagerBase::Instance() || !refUnit || !refUnit->isActive || refUnit->isDie) return;
    // isUseSkill means armed and isBomb means the fuse is lit. Without the second flag, each step
    // with an enemy in range would start another routine.
    if (!isUseSkill || isBomb) return;
    if (!Unit::IsExistTargetAtRangeFromUnit(*refUnit, activeRange, kEnemyFighters)) return;
    isBomb = true;
    StartRoutine(ActiveSkill({}));
}

Routine Skill_ST_0020::ActiveSkill(std::string /*targetName*/) {
    // Using a skill ends the unit's invisibility.
    if (refUnit->unitActionEvents.OnUseSkill) refUnit->unitActionEvents.OnUseSkill.Raise();
    co_await Seconds(0.1f);
    CallRpcCastingSkill();
    co_await Seconds(activeTime);

    // Once lit, the fuse runs to its end even if the enemies walk away. Only the unit's own death
    // by this moment holds back the blast, and the victims are those in range now.
    if (!refUnit->isDie) {
        CallRpcSkillShot();
        std::vector<Ref<Unit>> found;
        Unit::TryFindUnitAtRangeFromUnit(*refUnit, damageRange, found, kEnemyFighters);
        // Ordering the bounds lets the data give them either way round: 50 and 30 become low 30
        // and high 50, and the draw below is Int(30, 51).
        const auto [low, high] = std::minmax(minDamage, maxDamage);
        // Drawn once ahead of the loop, so all victims take the same amount and the match's random
        // sequence advances equally whether many are hit or none.
        const int drawn = GameManagerBase::MatchRandom().Int(low, high + 1);
        for (const Ref<Unit>& unit : found) {
            if (!unit) continue;
            unit->Attacked(AttackInfo(refUnit->ownerFieldType, refUnit->unitKey, drawn, DamageType::Skill_Building,
                                      false, refUnit->GiveAttackDamageCallback()));
        }
        // The unit dies through ordinary damage far above its full hit points: with a maximum of
        // 200 it takes 2000.
        refUnit->Attacked(AttackInfo(refUnit->ownerFieldType, refUnit->unitKey, 10 * refUnit->GetMaxHp(),
                                     DamageType::Skill_Building, false, refUnit->GiveAttackDamageCallback()));
    }
    Initialize();
}

void Skill_ST_0020::RpcSkillShot() {
    const Ref<Fx_OneTime> fx =
        SpawnMaster::SpawnEffect<Fx_OneTime>(shotFx, refUnit ? refUnit->Position() : Position(), kNoRotation);
    if (!fx) return Log::Error("{0} : {1}, Fx({2}) not found.", ClassName(), "RpcSkillShot", shotFx);
    fx->On({});
}

// The landing splash

void Skill_ST_0021::RegistEvent() {
    if (!BeginRegistEvent()) return;
    refUnit->skillEvents.OnUseSkillAtPosition.Add(this, &Skill_ST_0021::UseSkillAtPosition);
    RegistActionEvent();
}

void Skill_ST_0021::DataSetting(const DataTexts& data) {
    // Reading starts at the second text; the first is not used by this skill.
    splashArea = SkillHelper::StringParseToRange(*this, data[1], 1);
    distSplRate = SkillHelper::StringParseToPercent(*this, data[2], 1);
}

Routine Skill_ST_0021::ActiveSkill(std::string /*targetName*/) {
    co_return;
}

void Skill_ST_0021::UseSkillAtPosition(Vec3 point) {
    NetworkSpawner::SyncFxToClient(shotFx, point);
    const int full = refUnit->GetDamage();
    // The share is cut to a whole number: 75 at a rate of 0.5 gives 37.
    const int reduced = ShareTruncated(full, distSplRate);
    // The height is dropped so that a shot ending above the ground does not add its height to the
    // distances measured from this point.
    const Vec3 ground{point.x, 0, point.z};
    std::vector<Ref<Unit>> found;
    Unit::TryFindUnitAtRangeFromPos(*refUnit, ground, splashArea, found, kEveryEnemy);
    const DamageType type = refUnit->IsBuilding ? DamageType::Skill_Building : DamageType::Skill;
    // Read before the loop, so all hits of one splash carry the same side and key, whatever an
    // earlier hit sets off.
    const FieldType side = refUnit->ownerFieldType;
    const std::string key = refUnit->unitKey;
    for (const Ref<Unit>& unit : found) {
        if (!unit) continue;
        // The border belongs to the inner zone: a unit exactly one tile away takes the full
        // damage.
        const int dealt = Distance(ground, unit->Position()) <= FieldArea::tileSizeAvg ? full : reduced;
        unit->Attacked(AttackInfo(side, key, dealt, type, hitFx, false, {}));
    }
}

}  // namespace duelgate
