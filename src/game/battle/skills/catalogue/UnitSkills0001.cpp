/*
 * Implements three cast skills and one placement skill. In the cast skills, DataSetting reads the
 * balance values by column, UseSkill decides whether to begin and sets isUseSkill, and ActiveSkill
 * waits out the motion, acts, waits again and calls Finish. The haste and the flask do not act in
 * the routine itself: they send an effect whose arrival calls back into the skill. The stack skill
 * has no cast; it hooks placement and death events and derives its stack from a fresh count of the
 * carriers on its side.
 */
#include "game/battle/skills/catalogue/UnitSkills0001.h"

#include <algorithm>
#include <memory>

#include "game/battle/skills/SkillHelper.h"
#include "game/battle/skills/UnitSearches.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/PlayerField.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitStateController.h"
#include "game/fx/FxBase.h"
#include "game/fx/Fx_Orb.h"
#include "game/match/GameManagerBase.h"
#include "game/match/PlayerInfo.h"
#include "game/match/net/NetworkSpawner.h"

namespace duelgate {
namespace {

// The null test comes first, so an empty reference answers false instead of being read.
bool IsThere(const Ref<Unit>& unit) {
    return unit && unit->isActive && !unit->isDie;
}

// Lets the placement check of the stack skill pass without a condition; which kinds of unit get a
// record is decided later, in RegistAllocatedCharacter.
bool AlwaysUseable() {
    return true;
}

}  // namespace

REGISTER_COMPONENT(Skill_ST_0001);
REGISTER_COMPONENT(Skill_ST_0002);
REGISTER_COMPONENT(Skill_ST_0003);
REGISTER_COMPONENT(Skill_ST_0004);

// The haste

void Skill_ST_0001::DataSetting(const DataTexts& data) {
    // Columns are read by position, so a change to their order in the data must be made here too.
    // The percentage stays a whole number until ApplyEffect scales it.
    coolTime = SkillHelper::StringParseToFloat(*this, data[0], 1);
    range = SkillHelper::StringParseToRange(*this, data[1], 1);
    targetCount = SkillHelper::StringParseToInt(*this, data[2], 1);
    continuous = SkillHelper::StringParseToFloat(*this, data[3], 1);
    percentage = SkillHelper::StringParseToInt(*this, data[4], 1);
}

void Skill_ST_0001::UseSkill() {
    // A running cast still reads the targets member after its motion; a second search would
    // overwrite that list.
    if (isUseSkill) return;
    // Nobody to serve: the charge stays full, and the next step tries again.
    if (!Unit::TryFindSortedUnitAtRangeFromUnit(*refUnit, range, targetCount, targets, kAllies,
                                                EUnitSortOrderType::DamageDescending)) {
        return;
    }
    isUseSkill = true;
    StartRoutine(ActiveSkill({}));
}

Routine Skill_ST_0001::ActiveSkill(std::string /*targetName*/) {
    CastStart();
    const auto live = [this] { return IsLive(); };
    // Shared ownership lets the wait write its outcome where this routine reads it on resuming.
    const auto passed = std::make_shared<bool>(false);
    co_await CastWait(SkillMotionBeforeDelay, live, passed);
    if (!*passed) co_return;
    for (const Ref<Unit>& ally : targets) {
        // The targets were picked before the motion, so one may have died or been switched off
        // since.
        if (!IsThere(ally)) continue;
        // The blessing may arrive after this routine has ended, so the callback is tied to the
        // life of the skill.
        NetworkSpawner::SyncTargetSkillFx(fxKey, refUnit, ally, WhileAlive(this, &Skill_ST_0001::ApplyEffect));
    }
    // The references are dropped here, so the skill holds no units through the closing motion.
    targets.clear();
    co_await CastWait(SkillMotionAfterDelay, live, passed);
    if (*passed) Finish();
}

void Skill_ST_0001::ApplyEffect(Ref<Unit> target) {
    if (!target || !target->unitStateCon) return;
    // The effect takes a fraction: a percentage of 25 becomes 0.25.
    target->unitStateCon->ApplyStatusEffect(skillKey, EUnitStatusEffectState::Haste,
                                            EUnitStatusEffectApplyType::Percent, continuous,
                                            static_cast<float>(percentage) * 0.01f, false, "", "");
}

// The heal

void Skill_ST_0002::DataSetting(const DataTexts& data) {
    needAttackCount = SkillHelper::StringParseToInt(*this, data[0], 1);
    range = SkillHelper::StringParseToRange(*this, data[1], 1);
    targetCount = SkillHelper::StringParseToInt(*this, data[2], 1);
    power = SkillHelper::StringParseToInt(*this, data[3], 1);
}

// Asks for a damaged ally before it asks the base, so with everyone at full hit points the answer
// is no, whatever the attack count.
bool Skill_ST_0002::CheckUseableSkill() {
    if (!Unit::IsExistTargetAtRangeFromUnit(*refUnit, range, kDamagedAllies)) return false;
    return AttackCountSkill::CheckUseableSkill();
}

void Skill_ST_0002::UseSkill() {
    if (isUseSkill || !Unit::IsExistTargetAtRangeFromUnit(*refUnit, range, kDamagedAllies)) return;
    // The share decides, not the amount: a unit at 30 of 100 hit points (0.3) comes before one at
    // 20 of 40 (0.5).
    if (!Unit::TryFindSortedUnitAtRangeFromUnit(*refUnit, range, targetCount, targets, kDamagedAllies,
                                                EUnitSortOrderType::HpRateAscending)) {
        return;
    }
    isUseSkill = true;
    StartRoutine(ActiveSkill({}));
}

Routine Skill_ST_0002::ActiveSkill(std::string /*targetName*/) {
    CastStart();
    const auto live = [this] { return IsLive(); };
    const auto passed = std::make_shared<bool>(false);
    co_await CastWait(SkillMotionBeforeDelay, live, passed);
    if (!*passed) co_return;
    // One shot effect is shown per cast, at the healer, however many allies are healed.
    CallRpcSkillShot();
    for (const Ref<Unit>& ally : targets) {
        if (ally) ally->HealHp(power, Vec3(1), "");
    }
    targets.clear();
    co_await CastWait(SkillMotionAfterDelay, live, passed);
    if (*passed) Finish();
}

// Runs on the client, where the unit may not be set; an effect that cannot be spawned is simply
// left out.
void Skill_ST_0002::RpcSkillShot() {
    if (!refUnit) return;
    if (const Ref<Fx_OneTime> fx = SpawnMaster::SpawnEffect<Fx_OneTime>(shotFxKey, refUnit->Position())) fx->On({});
}

// The flask

void Skill_ST_0003::DataSetting(const DataTexts& data) {
    needAttackCount = SkillHelper::StringParseToInt(*this, data[0], 1);
    range = SkillHelper::StringParseToRange(*this, data[1], 1);
    // Unlike the haste's percentage, pain goes through the percent parser and is handed to the
    // status effect without further scaling.
    pain = SkillHelper::StringParseToPercent(*this, data[2], 1);
    time = SkillHelper::StringParseToFloat(*this, data[3], 1);
}

void Skill_ST_0003::SetReferenceUnit(Ref<Unit> unit) {
    AttackCountSkill::SetReferenceUnit(std::move(unit));
}

void Skill_ST_0003::UseSkill() {
    if (!refUnit->IsBattlePosState()) return;
    if (!isUseSkill && refUnit->IsTargetValid() && refUnit->Target() && refUnit->IsAttackableRange()) {
        isUseSkill = true;
        // The spot is fixed before the motion. A target that walks on is not followed, and the
        // throw needs no living target any more.
        landingPos = refUnit->Target()->Position();
        StartRoutine(ActiveSkill({}));
        return;
    }
    // Reached in battle position when no cast can begin, for instance because the target is
    // missing or out of reach.
    refUnit->TargetInitialize();
}

Routine Skill_ST_0003::ActiveSkill(std::string /*targetName*/) {
    CastStart();
    const auto live = [this] { return IsLive(); };
    const auto passed = std::make_shared<bool>(false);
    co_await CastWait(SkillMotionBeforeDelay, live, passed);
    if (!*passed) co_return;
    NetworkSpawner::SyncNonTargetSkillFx(projectileFxKey, refUnit, landingPos,
                                         WhileAlive(this, &Skill_ST_0003::ArrivedSkillProjectil));
    co_await CastWait(SkillMotionAfterDelay, live, passed);
    if (*passed) Finish();
}

void Skill_ST_0003::ArrivedSkillProjectil(Vec3 targetPos) {
    // The flask lands later than the throw, so the thrower has to be checked again.
    if (!refUnit) return;
    // Shown before the search, so the blast appears even when it catches nobody.
    NetworkSpawner::SyncFxToClient(blastFxKey, targetPos);
    std::vector<Ref<Unit>> found;
    // The range is measured from the landing point, not from the thrower. The result is not tested
    // because an empty list just skips the loop.
    Unit::TryFindUnitAtRangeFromPos(*refUnit, targetPos, range, found, kEnemyFighters);
    for (const Ref<Unit>& enemy : found) {
        if (!enemy || !enemy->unitStateCon) continue;
        enemy->unitStateCon->ApplyStatusEffect(skillKey, EUnitStatusEffectState::Painful,
                                               EUnitStatusEffectApplyType::Percent, time, pain, false, "", "");
    }
}

// The stack

void Skill_ST_0004::RegistEvent() {
    if (!BeginRegistEvent()) return;
    refUnit->skillEvents.OnCheckUseableSkillAtAllocateEnd.Add(this, &AlwaysUseable);
    refUnit->skillEvents.OnUseSkillAtAllocateEnd.Add(this, &Skill_ST_0004::RegistAllocatedCharacter);
    // Kept in its own method so that the death subscription can also be made alone; AddOnce there
    // allows for the repeated call.
    RegistActionEvent();
}

void Skill_ST_0004::RegistActionEvent() {
    if (!refUnit) return;  // Not set up yet: its set-up subscribes.
    AddOnce(refUnit->unitActionEvents.OnUnitDie, this, &Skill_ST_0004::RemoveAllocatedCharacter);
}

void Skill_ST_0004::Initialize() {
    nowStack = 0;
    if (refUnit) {
        // The extra hit points must go first, since GetMaxHp includes them. With a base of 100 and
        // 30 extra, this order resets the unit to 100; the reverse would leave it at 130.
        if (refUnit->unitStateCon) refUnit->unitStateCon->SetIncreaseHp(0);
        refUnit->nowHp = refUnit->GetMaxHp();
        // Stays null for a unit that is no Character; placing and removal then do nothing.
        if (!refCharacter) refCharacter = refUnit.As<Character>();
    }
    isBreakSkill = false;
}

void Skill_ST_0004::DataSetting(const DataTexts& data) {
    increaseHP = SkillHelper::StringParseToInt(*this, data[0], 1);
    maxStack = SkillHelper::StringParseToInt(*this, data[1], 1);
}

// There is nothing to cast: the work is done by the callback that runs at battle start.
Routine Skill_ST_0004::ActiveSkill(std::string /*targetName*/) {
    co_await NextFrame();
}

void Skill_ST_0004::RegistAllocatedCharacter() {
    const Ref<PlayerField> field = IngameMapGroup::FieldOfMatchRoot(refUnit->ownerFieldType);
    const EUnitType kind = refUnit->unitType();
    if (!field || !refCharacter || (kind != EUnitType::Character && kind != EUnitType::Building)) return;
    // The record holds a callback rather than a stack, because the carriers are counted only when
    // the battle phase starts.
    field->AddAllocatedCharacter(
        {refCharacter, WhileAlive(this, &Skill_ST_0004::UseSkillAtBattlePhaseStart), kBattleStartDelaySeconds});
}

void Skill_ST_0004::RemoveAllocatedCharacter(Ref<Unit> /*unit*/, bool /*isCompleteDie*/) {
    // A character that may still be placed again keeps its record after its death.
    if (!refCharacter || refCharacter->IsCanReallcate()) return;
    const EUnitType kind = refUnit->unitType();
    if (kind != EUnitType::Character && kind != EUnitType::Building) return;
    if (const Ref<PlayerField> field = IngameMapGroup::FieldOfMatchRoot(refUnit->ownerFieldType))
        field->RemoveAllocatedCharacter(*refCharacter);
}

// Walks all characters on each call instead of keeping a tally, so deaths and new placements need
// no bookkeeping. It collects skills, not units: a character holding the skill twice adds two.
std::vector<Ref<Skill_ST_0004>> Skill_ST_0004::CountedSkills() const {
    std::vector<Ref<Skill_ST_0004>> counted;
    for (const Ref<Character>& character : Unit::GetAllCharacters()) {
        if (!IsThere(character) || character->ownerFieldType != refUnit->ownerFieldType) continue;
        for (const Ref<SkillComponent>& skill : character->skillComponents) {
            if (const Ref<Skill_ST_0004> carrier = skill.As<Skill_ST_0004>()) counted.push_back(carrier);
        }
    }
    return counted;
}

void Skill_ST_0004::UseSkillAtBattlePhaseStart() {
    NetworkSpawner::SyncFxToClient(countFxKey, refUnit->Position());
    const auto count = static_cast<int32_t>(CountedSkills().size());
    // With maxStack 3 and 4 carriers the stack is 3. Only this unit is changed, as the other
    // carriers have records of their own. Get() unwraps the synced value, since std::min needs two
    // arguments of one type.
    ApplyStack(std::min(maxStack.Get(), count));
    NetworkSpawner::SyncFxToClient(stackFxKey, refUnit->Position());
}

// Unlike the battle-start path, one call updates every counted carrier of the side, so a newcomer
// also raises the stack of those already placed.
void Skill_ST_0004::UseSkillAtAllocate() {
    NetworkSpawner::SyncFxToClient(countFxKey, refUnit->Position());
    const std::vector<Ref<Skill_ST_0004>> counted = CountedSkills();
    const int32_t stack = std::min(maxStack.Get(), static_cast<int32_t>(counted.size()));
    for (const Ref<Skill_ST_0004>& carrier : counted) {
        carrier->ApplyStack(stack);
        NetworkSpawner::SyncFxToClient(stackFxKey, carrier->refUnit->Position());
    }
}

void Skill_ST_0004::ApplyStack(int32_t stack) {
    nowStack = stack;
    if (!refUnit->unitStateCon) return;
    // Has to be read before SetIncreaseHp, which changes what GetMaxHp returns.
    const int before = refUnit->GetMaxHp();
    // Passes the total for the stack, not the difference from the last one, so repeated calls do
    // not add up.
    refUnit->unitStateCon->SetIncreaseHp(increaseHP * stack);
    const int after = refUnit->GetMaxHp();
    // An unchanged maximum leaves the hit points alone, so a repeated equal stack does not heal a
    // wounded unit. With a base of 100 and increaseHP 20, going from stack 2 to 3 lifts the
    // maximum from 140 to 160 and fills the unit to 160; going from 3 to 1 lowers it to 120, where
    // 150 hit points become 120 and 90 stay 90.
    if (after == before) return;
    // A larger stack fills the unit up to its new maximum; a smaller one only takes off the hit points above it.
    refUnit->nowHp = after > before ? after : std::min(refUnit->nowHp, after);
    refUnit->CallRpcChangeNowHp(refUnit->nowHp, after > before);
}

void Skill_ST_0004::HookNowStack(int32_t stack) {
    nowStack = stack;
    // The orbs are spawned once and reused. If the unit or the effect is missing, the next change
    // of the stack tries again.
    if (!orbFx && refUnit) {
        orbFx = SpawnMaster::SpawnEffect<Fx_Orb>(orbFxKey, refUnit->Position());
        if (orbFx) {
            // Takes the field type of the local player, not that of the unit's owner.
            orbFx->SetFx(PlayerInfo::GetMyFieldType());
            orbFx->GetObject()->SetParent(refUnit->GetObject(), KeepPose::World);
            orbFx->On({});
        }
    }
    if (orbFx) orbFx->NumberOfOrbs(nowStack);
}

}  // namespace duelgate
