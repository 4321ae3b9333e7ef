/*
 * Implements five unit skills: summons at death, a stunning shot, frostbite on hit, a spell card
 * handed out at placement, and fear when hit points run low. Conditions, damage and status effects
 * are handled in the skill routines, while the Rpc methods and ClientCastingSkill only show
 * effects and animations. The shot and the fear skill go through the shared cast steps, which set
 * and clear the unit's channelling around the wait. Routines check their units again after
 * waiting, since a unit may die or change in between.
 */
#include "game/battle/skills/catalogue/EventUnitSkills.h"

#include <memory>
#include <string>
#include <vector>

#include "game/battle/skills/SkillEvents.h"
#include "game/battle/skills/SkillHelper.h"
#include "game/battle/skills/UnitSearches.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/battle/units/SubCharacter.h"
#include "game/battle/units/UnitNetworkAnimator.h"
#include "game/battle/units/UnitStateController.h"
#include "game/fx/FxBase.h"
#include "game/fx/Fx_Target.h"
#include "game/match/GameManagerBase.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/log/Log.h"
#include "platform/math/Scalar.h"

namespace duelgate {
namespace {

// Removes the height, so that the facing test of the stun shot compares directions on the ground
// and a target higher or lower does not count as off to the side.
Vec3 Flat(Vec3 v) {
    return {v.x, 0, v.z};
}

// An inactive unit counts as gone even though its reference is still set.
bool IsGone(const Ref<Unit>& unit) {
    return !unit || !unit->isActive || unit->isDie;
}

// Spawns a one-shot effect and starts it. A missing effect is not fatal: nothing is shown, and it
// is logged only where the caller asks for that.
void PlayOnce(const Tracked& caller, const char* operation, const std::string& key, Vec3 position, Quat rotation,
              bool logMissing) {
    const Ref<Fx_OneTime> fx = SpawnMaster::SpawnEffect<Fx_OneTime>(key, position, rotation);
    if (fx) return fx->On({});
    if (logMissing) Log::Error("{0} : {1}, Fx({2}) not found.", caller.ClassName(), operation, key);
}

}  // namespace

REGISTER_COMPONENT(Skill_ST_0013);
REGISTER_COMPONENT(Skill_ST_0014);
REGISTER_COMPONENT(Skill_ST_0015);
REGISTER_COMPONENT(Skill_ST_0016);
REGISTER_COMPONENT(Skill_ST_0017);

// Summons at death

void Skill_ST_0013::DataSetting(const DataTexts& data) {
    summonCount = SkillHelper::StringParseToInt(*this, data[1], 1);
    summonUnitKey = data[7].value_or("");
}

void Skill_ST_0013::RegistEvent() {
    if (!BeginRegistEvent()) return;
    refUnit->skillEvents.OnUseSkillAtDie.Add(this, &Skill_ST_0013::UseSkill);
    RegistActionEvent();
}

// The flag is set before the routine starts, so a second death event during the summoning adds no
// further units.
void Skill_ST_0013::UseSkill() {
    if (isUseSkill) return;
    isUseSkill = true;
    StartRoutine(ActiveSkill({}));
}

Routine Skill_ST_0013::ActiveSkill(std::string /*targetName*/) {
    CallRpcActiveSkill();
    // Read now: the death that follows parks the unit.
    const Vec3 position = refUnit->Position();
    const Quat rotation = refUnit->Rotation();
    const Vec3 right = refUnit->GetObject()->Right();
    const FieldType side = refUnit->ownerFieldType;
    const EPositionState state = refUnit->positionState;
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    // The offset moves in steps of 2 along the unit's right axis: a summonCount of 2 gives -1 and
    // 1, one unit on either side of the place of death.
    for (int offset = -1; offset < summonCount; offset += 2) {
        // Set ahead of each spawn, so the manager knows of the coming unit before it is requested.
        if (root) root->SetServerSpawnWaitSubCharTime(kSpawnWaitSeconds);
        NetworkSpawner::SpawnSubCharacter(summonUnitKey, skillLevel, position + right * static_cast<float>(offset),
                                          rotation, side, state);
    }
    co_await NextFrame();
    Initialize();
}

void Skill_ST_0013::RpcActiveSkill() {
    if (refUnit) PlayOnce(*this, "RpcActiveSkill", summonFx, refUnit->Position(), kNoRotation, false);
}

// The stun shot

void Skill_ST_0014::DataSetting(const DataTexts& data) {
    needAttackCount = SkillHelper::StringParseToInt(*this, data[0], 1);
    delayTime = SkillHelper::StringParseToFloat(*this, data[1], 1);
    damageCoef = SkillHelper::StringParseToPercent(*this, data[2], 1);
    stunTime = SkillHelper::StringParseToFloat(*this, data[3], 1);
}

void Skill_ST_0014::UseSkill() {
    // Needs a target within attack range at the start; the routine itself does not test the range
    // again.
    if (isUseSkill || !refUnit->IsAttackableRange()) return;
    isUseSkill = true;
    StartRoutine(ActiveSkill({}));
}

Routine Skill_ST_0014::ActiveSkill(std::string /*targetName*/) {
    // The target is fixed before the first wait, and all later steps refer to this one, even if
    // the unit turns to another.
    const Ref<Unit> chosen = refUnit->Target();
    co_await NextFrame();

    // Waits until the unit faces the chosen target.
    while (true) {
        // This wait has no time limit: it ends when the unit faces the target, or here once the
        // target is dead. The cast has not started yet, and the charge is kept.
        if (!chosen || chosen->isDie) co_return co_await RetryEnd();
        const Vec3 facing = Flat(refUnit->GetObject()->Forward());
        if (AngleBetween(facing, Flat(chosen->Position() - refUnit->Position())) < kFacingAngle) break;
        co_await NextFrame();
    }

    // The aim.
    CastStart();
    float timer = delayTime;
    while (true) {
        co_await NextFrame();
        // A broken skill or the end of the battle turn cancels the cast and resets it. Losing or
        // switching the target, tested next, goes to RetryEnd instead, which leaves the charge for
        // another try.
        if (!IsLive()) {
            CallRpcCancelSkill();
            co_return Finish();
        }
        if (IsGone(chosen) || refUnit->Target() != chosen) co_return co_await RetryEnd();
        // The first subtraction comes a frame after the cast start, so even a delayTime of 0 aims
        // for one frame.
        timer -= Clock::Delta();
        if (timer <= 0) break;
    }
    CallRpcSkillShot(chosen->NetId());
    // The hit runs as its own routine, so it lands after the flight time whatever the after-motion
    // below is doing.
    StartRoutine(ApplyEffect(chosen));

    timer = SkillMotionAfterDelay;
    // No break test here: once the shot is out, the after-motion plays to its end before the unit
    // stops channelling.
    while (true) {
        co_await NextFrame();
        timer -= Clock::Delta();
        if (timer <= 0) break;
    }
    Finish();
}

Routine Skill_ST_0014::ApplyEffect(Ref<Unit> target) {
    co_await Seconds(kShotSeconds);
    // Both units are tested again, as either may have gone while the shot was in flight. The
    // damage is read after that too, so it follows the unit's strength at impact.
    if (!target || target->isDie || !refUnit) co_return;
    // Truncated: a damage of 75 with a coefficient of 0.5 gives 37.
    const int dmg = ShareTruncated(refUnit->GetDamage(), damageCoef);
    const AttackInfo info(refUnit->ownerFieldType, refUnit->unitKey, dmg, DamageType::Skill, hitFxKey, false, {});
    // The stun follows only when Attacked returns false, and the reference is tested once more
    // because the hit itself may have ended the target.
    if (!target->Attacked(info) && target && target->unitStateCon) {
        target->unitStateCon->ApplyCrowdControl(EUnitState::Stun, stunTime, "");
    }
}

void Skill_ST_0014::ClientCastingSkill() {
    if (!refUnit) return;
    if (refUnit->unAnimator) refUnit->unAnimator->ClientSetTrigger("SkillReady");
    PlayOnce(*this, "ClientCastingSkill", readyFxKey, refUnit->SkillProjSpawnPos(), refUnit->Rotation(), false);
}

void Skill_ST_0014::RpcSkillShot(uint32_t targetNetId) {
    if (!refUnit) return;
    // The shooter's animation comes before the target lookup, so it plays even when this client
    // cannot find the target or already sees it as gone; then only the beam is left out.
    if (!IsGone(refUnit) && refUnit->unAnimator) refUnit->unAnimator->ClientSetTrigger("SkillShot");
    Ref<Unit> target;
    if (!NetworkSpawner::TryGetNetworkObject(targetNetId, target) || IsGone(target)) return;
    const Ref<Fx_StunGun> fx = SpawnMaster::SpawnEffect<Fx_StunGun>(shotFxKey, refUnit->SkillProjSpawnPos());
    if (!fx) return;
    // The target has to be set before the effect is switched on.
    fx->SetFx(target);
    fx->On({});
}

// Frostbite on hit

void Skill_ST_0015::DataSetting(const DataTexts& data) {
    slowRate = SkillHelper::StringParseToPercent(*this, data[0], 1);
    slowTime = SkillHelper::StringParseToFloat(*this, data[1], 1);
}

void Skill_ST_0015::RegistEvent() {
    if (!BeginRegistEvent()) return;
    refUnit->skillEvents.OnUseSkillAtGiveDamage.Add(this, &Skill_ST_0015::UseSkill);
    RegistActionEvent();
}

// Unguarded on purpose of repetition: hits close together each start a routine and apply the
// effect again.
void Skill_ST_0015::UseSkill() {
    StartRoutine(ActiveSkill({}));
}

Routine Skill_ST_0015::ActiveSkill(std::string /*targetName*/) {
    co_await NextFrame();
    // The target of this moment, which need not be the unit that the hit reached.
    const Ref<Unit> target = refUnit ? refUnit->Target() : nullptr;
    if (!target || !target->unitStateCon) co_return;
    target->unitStateCon->ApplyStatusEffect(skillKey, EUnitStatusEffectState::Frostbite,
                                            EUnitStatusEffectApplyType::Percent, slowTime, slowRate, false, "", "");
}

// A spell card at placement

void Skill_ST_0016::DataSetting(const DataTexts& data) {
    spellCardKey = data[7].value_or("");
}

void Skill_ST_0016::RegistEvent() {
    if (!BeginRegistEvent()) return;
    refUnit->skillEvents.OnUseSkillAtThrowCard.Add(this, &Skill_ST_0016::SetNextCard);
    RegistActionEvent();
    // Shown once the hooks are in place, as the sign on the unit that a card is ready.
    CallRpcCreateFx();
}

// Not a pure query: the first call claims the skill and gives true, and further calls give false
// until the flag is cleared. An extra call just to look would use the skill up.
bool Skill_ST_0016::CheckUseableSkill() {
    if (isUseSkill) return false;
    isUseSkill = true;
    return true;
}

Routine Skill_ST_0016::ActiveSkill(std::string /*targetName*/) {
    co_await NextFrame();
}

DeckInCardData Skill_ST_0016::SetNextCard() {
    // The card is built before Initialize resets the skill, and it carries the level of this
    // skill.
    DeckInCardData card(spellCardKey, skillLevel);
    Initialize();
    return card;
}

void Skill_ST_0016::RpcCreateFx() {
    // One effect per component: a repeated call while the effect exists does nothing.
    if (clientFx || !refUnit) return;
    clientFx = SpawnMaster::SpawnEffect<Fx_Switch>(fxKey, refUnit->Position());
    if (!clientFx) return;
    clientFx->GetObject()->SetParent(refUnit->GetObject(), KeepPose::World);
    // Parenting keeps the world pose, so the local position is zeroed afterwards to put the effect
    // exactly on the unit's origin.
    clientFx->GetObject()->SetLocalPosition(Vec3{0});
    clientFx->On({});
}

// Fear when hurt

void Skill_ST_0017::DataSetting(const DataTexts& data) {
    skillActiveHpRate = SkillHelper::StringParseToPercent(*this, data[0], 1);
    range = SkillHelper::StringParseToRange(*this, data[1], 1);
    fearTime = SkillHelper::StringParseToFloat(*this, data[2], 1);
}

void Skill_ST_0017::RegistEvent() {
    if (!BeginRegistEvent()) return;
    SkillEvents& events = refUnit->skillEvents;
    // The check and the use are hooked as a pair: UseSkill does not look at the hit points itself
    // and relies on this check coming first.
    events.OnCheckUseableSkillAtAttacked.Add(this, &Skill_ST_0017::CheckUseableSkill);
    events.OnUseSkillAtAttacked.Add(this, &Skill_ST_0017::UseSkill);
    events.OnSkillUpdateFromBattelPhaseEnd.Add(this, &Skill_ST_0017::BattlePhaseEnd);
    RegistActionEvent();
}

int Skill_ST_0017::SkillActiveHp() const {
    // The limit is truncated and itself counts as hurt enough: 850 at 0.25 gives 212, so 212 hit
    // points trigger the skill and 213 do not.
    return ShareTruncated(refUnit->GetMaxHp(), skillActiveHpRate);
}

bool Skill_ST_0017::CheckUseableSkill() {
    return refUnit->nowHp <= SkillActiveHp();
}

void Skill_ST_0017::UseSkill() {
    // Further hits below the limit would otherwise each start a cast. BattlePhaseEnd clears this
    // flag, which makes the skill ready for the next phase.
    if (isActived) return;
    isActived = true;
    StartRoutine(ActiveSkill({}));
}

Routine Skill_ST_0017::ActiveSkill(std::string /*targetName*/) {
    CastStart();
    // A routine hands back no value, so the outcome of the wait comes through this shared flag.
    const auto passed = std::make_shared<bool>(false);
    co_await CastWait(SkillMotionBeforeDelay, [this] { return IsLive(); }, passed);
    // CastWait has already cancelled and finished a stopped cast, so there is nothing left to
    // clean up.
    if (!*passed) co_return;
    std::vector<Ref<Unit>> found;
    // With no visible enemy in range the cast simply finishes; isActived is not cleared here, so
    // this counts as the use.
    if (!Unit::TryFindUnitAtRangeFromUnit(*refUnit, range, found, kVisibleEnemyFighters)) co_return Finish();
    const std::string source = std::to_string(refUnit->NetId());
    for (const Ref<Unit>& enemy : found) {
        if (enemy && enemy->unitStateCon) enemy->unitStateCon->ApplyCrowdControl(EUnitState::Fear, fearTime, source);
    }
    // The outcome is not looked at: the fear is already applied, and a break only shortens the
    // after-motion. Finish must follow either way to end the channelling.
    co_await Countdown(SkillMotionAfterDelay, [this] { return IsLive(); }, passed);
    Finish();
}

void Skill_ST_0017::BattlePhaseEnd() {
    Initialize();
    isActived = false;
}

void Skill_ST_0017::ClientCastingSkill() {
    SkillComponent::ClientCastingSkill();
    // The one effect in these skills whose absence is logged.
    if (refUnit) PlayOnce(*this, "ClientCastingSkill", castingFx, refUnit->Position(), kNoRotation, true);
}

}  // namespace duelgate
