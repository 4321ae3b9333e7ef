/*
 * Small skills that share one pattern: where a skill reacts to the match, RegistEvent adds its
 * method to a hook list on the unit, and the hook later changes a value or starts a coroutine.
 * BeginRegistEvent gates that step, so a refused registration adds no hook. A flag raised before
 * any work, isUseSkill or appliedSkill, keeps repeated hook calls from acting twice.
 */
#include "game/battle/skills/catalogue/SmallSkills.h"

#include "game/battle/skills/SkillEvents.h"
#include "game/battle/skills/SkillHelper.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/Movement.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitNetworkAnimator.h"
#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"

namespace duelgate {

REGISTER_COMPONENT(Skill_ST_0062);
REGISTER_COMPONENT(Skill_ST_0065);
REGISTER_COMPONENT(Skill_ST_1001);
REGISTER_COMPONENT(Skill_ST_ASLT);
REGISTER_COMPONENT(Skill_ST_B001);
REGISTER_COMPONENT(Skill_ST_COAT);

// The staged cast

void Skill_ST_0062::Describe(Fields& fields) {
    SkillComponent::Describe(fields);
    fields.Optional("parts2", parts2);
    fields.Optional("parts3", parts3);
}

void Skill_ST_0062::UseSkill() {
    if (isUseSkill) return;
    isUseSkill = true;
    StartRoutine(ActiveSkill({}));
}

Routine Skill_ST_0062::ActiveSkill(std::string /*targetName*/) {
    // Raised here as well as in UseSkill, so that a cast started directly through this routine
    // also blocks UseSkill.
    isUseSkill = true;
    refUnit->SetChannelingSkill(true);
    if (const Ref<Movement> movement = refUnit->movement) movement->StopMove(false);
    CallRpcCastingSkill();
    // The parts change at 1 s, the end trigger goes out at 1.5 s and channeling is released at 2
    // s.
    co_await Seconds(kCastSeconds);
    StepParts();
    co_await Seconds(kStepSeconds);
    CallRpcEndSkill();
    co_await Seconds(kEndSeconds);
    Initialize();
    refUnit->SetChannelingSkill(false);
}

// Makes one step per cast and keeps no counter: the active flags of the parts are the state. From
// both hidden, three casts give parts2, then both, then neither. With either part unset nothing
// changes.
void Skill_ST_0062::StepParts() {
    if (!parts2 || !parts3) return;
    if (!parts2->IsActive()) {
        parts2->SetActive(true);
    } else if (!parts3->IsActive()) {
        parts3->SetActive(true);
    } else {
        parts2->SetActive(false);
        parts3->SetActive(false);
    }
}

void Skill_ST_0062::RpcEndSkill() {
    if (refUnit && refUnit->unAnimator) refUnit->unAnimator->ClientSetTrigger("SkillEnd");
}

// The mark at death

void Skill_ST_0065::RegistEvent() {
    if (!BeginRegistEvent()) return;
    refUnit->skillEvents.OnUseSkillAtDie.Add(this, &Skill_ST_0065::UseSkill);
    RegistActionEvent();
}

void Skill_ST_0065::DataSetting(const DataTexts& data) {
    addCost = SkillHelper::StringParseToInt(*this, data[0], 1);
}

void Skill_ST_0065::UseSkill() {
    if (isUseSkill) return;
    // Unlike in the staged cast, the routine started here does not call Initialize, so the flag
    // outlives it.
    isUseSkill = true;
    StartRoutine(ActiveSkill({}));
}

Routine Skill_ST_0065::ActiveSkill(std::string /*targetName*/) {
    co_await NextFrame();
}

// Nothing

Routine Skill_ST_1001::ActiveSkill(std::string /*targetName*/) {
    co_await NextFrame();
}

Routine Skill_ST_ASLT::ActiveSkill(std::string /*targetName*/) {
    co_await Seconds(kActiveSeconds);
}

void Skill_ST_ASLT::RpcOpenOffenceButton() {}

// The building

void Skill_ST_B001::RegistEvent() {
    if (!BeginRegistEvent()) return;
    refUnit->skillEvents.OnSkillUpdateFromAttackedDamageBefore.Add(this, &Skill_ST_B001::DamageCutoff);
    RegistActionEvent();
}

void Skill_ST_B001::DataSetting(const DataTexts& data) {
    defensivePercent = SkillHelper::StringParseToPercent(*this, data[0], 1);
}

Routine Skill_ST_B001::ActiveSkill(std::string /*targetName*/) {
    co_await NextFrame();
}

int Skill_ST_B001::DamageCutoff(int damage, DamageType /*dmgType*/) const {
    // At 0.01 a hit of 250 loses 2 and deals 248, while a hit of 50 has a cut of 0.5, truncated to
    // 0, and deals its full 50.
    return damage - ShareTruncated(damage, defensivePercent);
}

// The extra free lock

void Skill_ST_COAT::RegistEvent() {
    if (!BeginRegistEvent()) return;
    SkillEvents& events = refUnit->skillEvents;
    events.OnCheckUseableSkillAtAllocateEnd.Add(this, &Skill_ST_COAT::IsNotApplied);
    events.OnUseSkillAtAllocateEnd.Add(this, &Skill_ST_COAT::UseSkill);
    RegistActionEvent();
}

void Skill_ST_COAT::UseSkill() {
    if (appliedSkill) return;
    // Raised before the type check, so a unit that is not a character also counts as applied and
    // IsNotApplied turns false for it.
    appliedSkill = true;
    if (refUnit->unitType() != EUnitType::Character) return;
    // Adds to the current count, so 2 becomes 3 and locks from elsewhere are kept. Without the
    // flag above, a second placement would add another.
    if (const auto character = dynamic_cast<Character*>(refUnit.Get()))
        character->SyncSetFreeLockCount(character->FreeLockCount() + 1, false);
}

Routine Skill_ST_COAT::ActiveSkill(std::string /*targetName*/) {
    co_await NextFrame();
}

}  // namespace duelgate
