/*
 * Implements four skills that hang on different moments of a unit's life: the end of its
 * placement, a count of normal attacks, or its death. RegistEvent ties handlers to the unit's
 * skillEvents, and for the ambush the path is longer: placement leaves a record with the
 * PlayerField, the record's callback uses the skill in the battle phase, and two flags carry its
 * state on to the first hit. The warp is a single routine that picks allies, winds up, picks an
 * enemy, and then moves the allies in two steps.
 */
#include "game/battle/skills/catalogue/UnitSkills_0022_0026.h"

#include <limits>

#include "game/battle/skills/SkillHelper.h"
#include "game/battle/skills/UnitSearches.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Movement.h"
#include "game/battle/units/PlayerField.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitStateController.h"
#include "game/fx/FxBase.h"
#include "game/match/AllocateHelper.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "platform/math/Scalar.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

bool AlwaysUseable() {
    return true;
}

bool IsAlive(const Unit* unit) {
    return unit && unit->isActive && !unit->isDie;
}

}  // namespace

REGISTER_COMPONENT(Skill_ST_0022);
REGISTER_COMPONENT(Skill_ST_0023);
REGISTER_COMPONENT(Skill_ST_0025);
REGISTER_COMPONENT(Skill_ST_0026);

// The ambush

void Skill_ST_0022::RegistEvent() {
    if (!BeginRegistEvent()) return;
    SkillEvents& events = refUnit->skillEvents;
    events.OnAddedDamage.Add(this, &Skill_ST_0022::AddDamage);
    // Initialize serves as the reset between phases. Without this hook isAlreadyUsed would stay
    // set and UseSkill would return at once in the next phase.
    events.OnSkillUpdateFromBattelPhaseEnd.Add(this, &Skill_ST_0022::Initialize);
    // A unit without a movement component only misses the heavy walk; the rest of the ambush still
    // works.
    if (const Ref<Movement> movement = refUnit->movement)
        movement->OnStartMove.Add(this, &Skill_ST_0022::SetMoveWeight);
    events.OnCheckUseableSkillAtAllocateEnd.Add(this, &AlwaysUseable);
    events.OnUseSkillAtAllocateEnd.Add(this, &Skill_ST_0022::RegistAllocatedCharacter);
    RegistActionEvent();
    events.OnBreakChanneling.Add(this, &Skill_ST_0022::BreakSkill);
}

void Skill_ST_0022::RegistActionEvent() {
    if (!refUnit) return;  // Not set up yet: its set-up subscribes.
    AddOnce(refUnit->unitActionEvents.OnUnitDie, this, &Skill_ST_0022::RemoveAllocatedCharacter);
}

void Skill_ST_0022::Initialize() {
    // The cast needs refUnit, which may not be set at the first call, so it is tried again at each
    // reset until it yields a character.
    if (!refCharacter && refUnit) refCharacter = refUnit.As<Character>();
    ClearSkill();
    isAlreadyUsed = false;
    isAlreadyAttack = false;
}

void Skill_ST_0022::DataSetting(const DataTexts& data) {
    dmgCoef = SkillHelper::StringParseToPercent(*this, data[2], 1);
}

void Skill_ST_0022::RegistAllocatedCharacter() {
    const Ref<PlayerField> field = IngameMapGroup::FieldOfMatchRoot(refUnit->ownerFieldType);
    if (!field) return;
    // The skill is not used now but by the record's callback; WhileAlive ties that callback to the
    // life of this component.
    field->AddAllocatedCharacter({refCharacter, WhileAlive(this, [this] { UseSkill(); }), kBattlePhaseDelaySeconds});
}

void Skill_ST_0022::RemoveAllocatedCharacter(Ref<Unit> /*unit*/, bool /*isCompleteDie*/) {
    // A character that can be placed again keeps its record when it dies, so only the others are
    // taken out of the field's list.
    if (!refCharacter || refCharacter->IsCanReallcate()) return;
    if (const Ref<PlayerField> field = IngameMapGroup::FieldOfMatchRoot(refUnit->ownerFieldType))
        field->RemoveAllocatedCharacter(*refCharacter);
}

void Skill_ST_0022::UseSkill() {
    // Without a state controller the call returns before the flag is set, so it does not use up
    // the ambush of this phase.
    if (isAlreadyUsed || !refUnit->unitStateCon) return;
    isAlreadyUsed = true;
    refUnit->unitStateCon->ApplyStatusEffect(skillKey, EUnitStatusEffectState::Invisible,
                                             EUnitStatusEffectApplyType::None, std::numeric_limits<float>::infinity(),
                                             0, false, "", "");
    StartRoutine(ActiveSkill({}));
}

Routine Skill_ST_0022::ActiveSkill(std::string /*targetName*/) {
    co_await NextFrame();
    while (true) {
        // Tested first, so that no target is chosen once the match is over.
        if (GameTurnBase::EqualsTurnState(EStateType::EndGame)) co_return;
        const Ref<GameManagerBase> manager = GameManagerBase::Instance();
        const bool locked = manager && manager->IsLockedUnitBattleAI;
        // The routine waits only while the unit stands in battle position with its AI locked ahead
        // of the battle turn. A missing manager counts as unlocked, so it cannot keep the routine
        // waiting.
        if (GameTurnBase::IsBattleTurn() || !refUnit->IsBattlePosState() || !locked) {
            refUnit->SetFirstPriorityTarget(Unit::ETargetChangeOrder::MaxHpLess);
            co_return;
        }
        co_await NextFrame();
    }
}

void Skill_ST_0022::SetMoveWeight(Ref<Movement> movement) {
    // Runs at each start of a walk, so the heavy type is set again until the first hit has been
    // made.
    if (!isAlreadyAttack && movement) movement->movementType = EMovementType::Heavy;
}

int Skill_ST_0022::AddDamage(int damage, DamageType /*dmgType*/) {
    // The returned value replaces the damage of the hit. With a dmgCoef of 1.5 a first hit of 100
    // becomes 150, and the next 100 passes unchanged until Initialize clears the flag.
    if (isAlreadyAttack) return damage;
    isAlreadyAttack = true;
    refUnit->SetFirstPriorityTarget(Unit::ETargetChangeOrder::Nearest);
    return ShareTruncated(damage, dmgCoef);
}

// The placement hook without an effect

void Skill_ST_0023::RegistEvent() {
    if (!BeginRegistEvent()) return;
    refUnit->skillEvents.OnCheckUseableSkillAtAllocateEnd.Add(this, &Skill_ST_0023::CheckUseableSkill);
    refUnit->skillEvents.OnUseSkillAtAllocateEnd.Add(this, &Skill_ST_0023::UseSkill);
    RegistActionEvent();
}

void Skill_ST_0023::UseSkill() {
    StartRoutine(ActiveSkill({}));
}

Routine Skill_ST_0023::ActiveSkill(std::string /*targetName*/) {
    co_await Seconds(0.5f);
}

void Skill_ST_0023::RpcOpenOffenceButton() {
    const Ref<GameManagerBase> manager = GameManagerBase::Instance();
    // Without refUnit the character is looked up on the component's own object, so the call does
    // not depend on the set-up having run.
    const Ref<Character> character = refUnit ? refUnit.As<Character>() : GetObject()->FindComponent<Character>();
    if (manager && manager->allcateHelper && character) manager->allcateHelper->AddOffenceUI(character, true);
}

// The flanking warp

void Skill_ST_0025::DataSetting(const DataTexts& data) {
    // A count that is not a whole number is logged, and one attack charges it.
    needAttackCount = SkillHelper::StringParseToInt(*this, data[0], 1);
    // The range is widened by half, so a parsed 4 becomes 6. The widened value bounds both the
    // search for allies and the choice of the enemy.
    mineCharFindRange = SkillHelper::StringParseToRange(*this, data[1], 1) * 1.5f;
    unitCount = SkillHelper::StringParseToInt(*this, data[2], 1);
}

bool Skill_ST_0025::CheckUseableSkill() {
    if (!AttackCountSkill::CheckUseableSkill()) return false;
    if (!Unit::IsExistTargetAtRangeFromUnit<Character>(*refUnit, mineCharFindRange, kMeleeAllies)) return false;
    if (!refUnit->IsBattlePosState()) return false;
    // Any enemy in battle position is enough here, whatever its distance. FarthestEnemy applies
    // the range later and may find none, which the routine handles after its lead-in.
    const std::vector<Ref<Unit>>& units = Unit::GetAllUnits();
    for (size_t i = 0; i < units.size(); ++i) {
        const Ref<Unit> unit = units[i];
        if (unit && unit->ownerFieldType != refUnit->ownerFieldType && unit->IsBattlePosState()) return true;
    }
    return false;
}

void Skill_ST_0025::UseSkill() {
    if (isUseSkill) return;
    isUseSkill = true;
    StartRoutine(ActiveSkill({}));
}

Ref<Unit> Skill_ST_0025::FarthestEnemy() const {
    Ref<Unit> farthest;
    // Starts below zero so that an enemy at distance 0 can still be chosen.
    float farthestDistance = -1;
    const std::vector<Ref<Unit>>& units = Unit::GetAllUnits();
    for (size_t i = 0; i < units.size(); ++i) {
        const Ref<Unit> unit = units[i];
        if (!unit || !unit->IsTargetable() || unit->ownerFieldType == refUnit->ownerFieldType) continue;
        const float distance = Distance(refUnit->Position(), unit->Position());
        if (distance > mineCharFindRange || distance <= farthestDistance) continue;
        farthest = unit;
        farthestDistance = distance;
    }
    return farthest;
}

Routine Skill_ST_0025::ActiveSkill(std::string /*targetName*/) {
    std::vector<Ref<Character>> picked;
    // The allies are drawn before the lead-in and kept; one that dies while it runs is skipped
    // later and not replaced.
    if (!Unit::TryFindSortedAllUnitsAtRangeFromUnit<Character>(*refUnit, mineCharFindRange, unitCount, picked,
                                                               kMeleeAllies, EUnitSortOrderType::Random)) {
        CancelChanneling();
        co_return;
    }

    bool cancelled = false;
    co_await ChannelLeadIn(&cancelled);
    if (cancelled) co_return;

    // Chosen only now, so it is the farthest enemy after the lead-in, not the one at the time the
    // skill was used.
    const Ref<Unit> enemy = FarthestEnemy();
    if (!IsAlive(enemy.Get())) {
        // The count stays full.
        CallRpcCancelSkill();
        isUseSkill = false;
        co_await Seconds(NotUseSkillDelay);
        refUnit->SetChannelingSkill(false);
        co_return;
    }

    // The spot is kept from this moment, while the facing is read again after the wait. An enemy
    // that walks on is therefore missed by the distance it covered, but its latest direction
    // counts.
    const Vec3 spot = enemy->Position();
    Vec3 facing = enemy->GetObject()->Forward();
    for (const Ref<Character>& character : picked) {
        // First half of the warp: the allies leave the field here and stay away for kWarpSeconds.
        if (IsAlive(character.Get())) character->WarpToOffenceStayPosWithFx(skillFxKey, character->Position());
    }
    co_await Seconds(kWarpSeconds);
    // The enemy may be gone after the wait; the facing read before it then still serves.
    if (enemy) facing = enemy->GetObject()->Forward();
    for (const Ref<Character>& character : picked) {
        // An enemy at z 10 facing along +z gives z 8. All allies are sent to this same point, and
        // each is tested again because it may have died during the wait.
        if (IsAlive(character.Get())) character->WarpWithFx(skillFxKey, spot - kBehindDistance * facing);
    }

    for (float left = SkillMotionAfterDelay;;) {
        // The warp is done by now, so a break only ends the recovery early and the charge is still
        // spent.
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

void Skill_ST_0025::ClientCastingSkill() {
    AttackCountSkill::ClientCastingSkill();
    if (const Ref<Fx_OneTime> fx = SpawnMaster::SpawnEffect<Fx_OneTime>(castingFxKey, Position(), kNoRotation)) {
        fx->On({});
    }
}

// The building that only dies

void Skill_ST_0026::RegistEvent() {
    if (!BeginRegistEvent()) return;
    refUnit->skillEvents.OnUseSkillAtStandbyStart.Add(this, &Skill_ST_0026::CheckHatch);
    refUnit->skillEvents.OnUseSkillAtDie.Add(this, &Skill_ST_0026::DieUnit);
    RegistActionEvent();
}

void Skill_ST_0026::Initialize() {
    ClearSkill();
    nowTurn = 0;
}

void Skill_ST_0026::DataSetting(const DataTexts& data) {
    needTurn = SkillHelper::StringParseToInt(*this, data[0], 1);
    // This text may be absent; the key is then left empty instead of the read failing.
    spawnUnitKey = data[7].value_or("");
}

Routine Skill_ST_0026::ActiveSkill(std::string /*targetName*/) {
    co_return;
}

void Skill_ST_0026::DieUnit() {
    refUnit->OnDie(true, true);
}

}  // namespace duelgate
