/*
 * Runs two monster skills: an aura that weakens nearby enemies while the monster lives, and a
 * cool-time strike that damages and stuns around a target. Both subscribe to the unit's events in
 * RegistEvent, take their numbers from the data columns in DataSetting, and do their work in the
 * ActiveSkill coroutine that UseSkill starts. The aura scans once a frame until its unit is gone,
 * dead or inactive; the strike passes through wind-up, hit and recovery, then resets itself. The
 * coroutines decide the gameplay, while the Rpc methods only show or remove effects.
 */
#include "game/battle/skills/catalogue/MonsterSkills.h"

#include "game/battle/skills/SkillHelper.h"
#include "game/battle/skills/UnitSearches.h"
#include "game/battle/units/Movement.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitStateController.h"
#include "game/fx/FxBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

/// Monsters with these skills move as heavy units.
void MoveHeavily(Ref<Movement> movement) {
    if (movement) movement->movementType = EMovementType::Heavy;
}

}  // namespace

REGISTER_COMPONENT(Skill_ST_M001);
REGISTER_COMPONENT(Skill_ST_M002);

// The aura

void Skill_ST_M001::RegistEvent() {
    if (!BeginRegistEvent()) return;
    refUnit->skillEvents.OnUseSkillAtUpdate.Add(this, &Skill_ST_M001::UseSkill);
    refUnit->skillEvents.OnCheckUseableSkillAtUpdate.Add(this, &Skill_ST_M001::CheckUseableSkill);
    if (const Ref<Movement> movement = refUnit->movement) movement->OnStartMove.Add(this, &MoveHeavily);
    RegistActionEvent();
}

// Besides the base state this empties the target map, so a restarted aura applies its effect anew
// to units that are still in range.
void Skill_ST_M001::Initialize() {
    ClearSkill();
    isOnPassive = false;
    effectAppliedTargets.clear();
    removeUnits.clear();
}

void Skill_ST_M001::DataSetting(const DataTexts& data) {
    range = SkillHelper::StringParseToRange(*this, data[1], 1);
    decreaseDmgPercent = SkillHelper::StringParseToPercent(*this, data[2], 1);
}

void Skill_ST_M001::UseSkill() {
    // Repeated calls from the update event start a single loop: isOnPassive stays set, even after
    // the loop has ended, until Initialize clears it.
    if (isUseSkill || isOnPassive || !refUnit->IsBattlePosState()) return;
    isOnPassive = true;
    isUseSkill = true;
    CallRpcSpawnSkillFx();
    StartRoutine(ActiveSkill({}));
}

Routine Skill_ST_M001::ActiveSkill(std::string /*targetName*/) {
    co_await NextFrame();
    const auto findType = kEnemyFighters;
    while (true) {
        if (!refUnit || refUnit->isDie || !refUnit->isActive) {
            CallRpcEndSkillFx();
            co_return;
        }
        // Starts empty on each pass, so a tracked unit that this frame's search does not return
        // counts as having left.
        std::vector<Ref<Unit>> found;
        Unit::TryFindUnitAtRangeFromUnit(*refUnit, range, found, findType);
        // Carries the source and its reach as text: net id 42 with range 2.5 gives "42|2.5".
        const std::string args = Format("{0}|{1}", refUnit->NetId(), range);
        for (const Ref<Unit>& unit : found) {
            // Units already in the map are skipped; without that test the effect would be applied
            // again every frame.
            if (!unit || !unit->unitStateCon || effectAppliedTargets.contains(unit->NetId()) ||
                !unit->IsBattlePosState()) {
                continue;
            }
            // The 0 stands where Skill_ST_0040 passes its cool time as the duration: this effect
            // is given no time of its own.
            unit->unitStateCon->ApplyStatusEffect(
                skillKey, EUnitStatusEffectState::Aura | EUnitStatusEffectState::Weakness,
                EUnitStatusEffectApplyType::Percent, 0, decreaseDmgPercent, false, args, "");
            effectAppliedTargets[unit->NetId()] = unit;
        }
        // Leavers are collected first and erased afterwards, because erasing from the map inside
        // this loop would invalidate its iterator. Once erased, a returning unit passes the test
        // above and is affected again.
        for (const auto& [netId, unit] : effectAppliedTargets) {
            if (std::ranges::find(found, unit) == found.end()) removeUnits.push_back(unit);
        }
        for (const Ref<Unit>& unit : removeUnits) {
            std::erase_if(effectAppliedTargets, [&](const auto& entry) { return entry.second == unit; });
        }
        removeUnits.clear();
        co_await NextFrame();
    }
}

void Skill_ST_M001::RpcSpawnSkillFx() {
    if (skillFx) return;
    skillFx = SpawnMaster::SpawnEffect<Fx_Switch>(SkillFxKey, refUnit ? refUnit->Position() : Position());
    if (!skillFx) return;
    // Keeping the world pose leaves the effect where it was spawned, and as a child it then
    // follows the monster.
    skillFx->GetObject()->SetParent(GetObject(), KeepPose::World);
    if (const Ref<Object> first = skillFx->GetObject()->Child(0)) first->SetLocalScale({10, 10, 1});
    skillFx->On({});
}

void Skill_ST_M001::RpcEndSkillFx() {
    if (!skillFx) return;
    skillFx->Off();
    skillFx->Destroy();
    skillFx = nullptr;
}

// The strike

void Skill_ST_M002::Describe(Fields& fields) {
    CoolTimeSkill::Describe(fields);
    fields.Optional("castingFx", castingFx);
}

void Skill_ST_M002::RegistEvent() {
    // The handler below is added before the base class registers, so this test must come first or
    // a second call would add it twice.
    if (isRegistedEvent) return;
    if (const Ref<Movement> movement = refUnit->movement) movement->OnStartMove.Add(this, &MoveHeavily);
    CoolTimeSkill::RegistEvent();
}

void Skill_ST_M002::DataSetting(const DataTexts& data) {
    coolTime = SkillHelper::StringParseToFloat(*this, data[0], 1);
    range = SkillHelper::StringParseToRange(*this, data[1], 1);
    dmg = SkillHelper::StringParseToInt(*this, data[2], 1);
    stunTime = SkillHelper::StringParseToFloat(*this, data[3], 1);
}

void Skill_ST_M002::UseSkill() {
    if (isUseSkill || !refUnit->Target() || !refUnit->IsAttackableRange()) return;
    isUseSkill = true;
    StartRoutine(ActiveSkill({}));
}

// The target is taken once, so a change of target during the wind-up does not redirect the strike.
// Each exit goes through Finish; one that skipped it would leave the unit channeling.
Routine Skill_ST_M002::ActiveSkill(std::string /*targetName*/) {
    const Ref<Unit> target = refUnit->Target();
    refUnit->SetChannelingSkill(true);
    if (const Ref<Movement> movement = refUnit->movement) movement->StopMove(false);
    CallRpcCastingSkill();

    float timer = SkillMotionBeforeDelay;
    while (true) {
        if (isBreakSkill || !target || (target->isDie && !target->isActive)) {
            CallRpcCancelSkill();
            co_return Finish();
        }
        // The current frame counts at once: a delay of 0.5 s with 0.2 s frames goes 0.3, 0.1, −0.1
        // and ends on the third pass, after two waits.
        timer -= Clock::Delta();
        if (timer <= 0) break;
        co_await NextFrame();
    }

    CallRpcSkillShot(target->NetId());
    const auto findType = EUnitFindType::Enemy | EUnitFindType::WithoutBuildingDistinction |
                          EUnitFindType::IncludeInvisivleUnit | EUnitFindType::WithoutDamagedDestinction;
    std::vector<Ref<Unit>> found;
    // The search is centred on the target, not on the monster, so `range` is the radius of the
    // blast. The monster's own reach was tested in UseSkill.
    if (!Unit::TryFindUnitAtRangeFromPos(*refUnit, target->Position(), range, found, findType)) co_return Finish();
    const AttackInfo info(refUnit->ownerFieldType, refUnit->unitKey, dmg, DamageType::Skill, false,
                          refUnit->GiveAttackDamageCallback());
    for (const Ref<Unit>& unit : found) {
        // A hit can end the monster too, through a mirror shield.
        if (!unit || refUnit->isDie) break;
        // Attacked returns true for a kill, so only survivors are stunned. The reference is tested
        // again because the hit itself may have removed the unit.
        if (!unit->Attacked(info) && unit && unit->unitStateCon) {
            unit->unitStateCon->ApplyCrowdControl(EUnitState::Stun, stunTime, "");
        }
    }

    timer = SkillMotionAfterDelay;
    // A break here only cuts the recovery short; the damage and stuns are already dealt.
    while (!isBreakSkill) {
        timer -= Clock::Delta();
        if (timer <= 0) break;
        co_await NextFrame();
    }
    Finish();
}

void Skill_ST_M002::Finish() {
    Initialize();
    refUnit->SetChannelingSkill(false);
}

void Skill_ST_M002::RpcSkillShot(uint32_t netId) {
    // The target arrives as a net id and is looked up again here; if it no longer resolves, the
    // effect is skipped.
    const Ref<Unit> unit = NetworkSpawner::GetNetworkObjectToNetId<Unit>(netId);
    if (!unit) return;
    const Ref<Fx_OneTime> fx = SpawnMaster::SpawnEffect<Fx_OneTime>(castingFx, unit->Position());
    if (!fx) return Log::Error("{0} : {1}, Fx({2}) not found.", ClassName(), "RpcSkillShot", castingFx);
    fx->On({});
}

}  // namespace duelgate
