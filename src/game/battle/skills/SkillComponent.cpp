/*
 * Holds what unit skills share: taking a data row, binding to a unit and running a channelled
 * cast. SetReferenceUnit subscribes the skill's events and then resets it. ChannelLeadIn stops the
 * unit, shows the cast on the clients and waits out the lead-in, or hands over to CancelChanneling
 * when the cast is broken.
 */
#include "game/battle/skills/SkillComponent.h"

#include <memory>

#include "game/battle/skills/SkillEvents.h"
#include "game/battle/units/Movement.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitNetworkAnimator.h"
#include "game/core/StorageMaster.h"
#include "game/match/GameTurnBase.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/time/Clock.h"

namespace duelgate {

void SkillComponent::Describe(Fields& fields) {
    fields.Optional("skillKey", skillKey);
    fields.Optional("skillActiveType", skillActiveType);
    fields.Optional("SkillMotionBeforeDelay", SkillMotionBeforeDelay);
    fields.Optional("SkillMotionAfterDelay", SkillMotionAfterDelay);
}

void SkillComponent::SetSkillData(const SkillData& row, int level) {
    if (!row.skillKey.empty()) skillKey = row.skillKey;
    skillLevel = level;
    DataSetting({row.data1, row.data2, row.data3, row.data4, row.data5, row.data6, row.data7, row.data8});
}

void SkillComponent::SetClientDataSetting(int32_t level) {
    if (const auto row = StorageMaster::TryGetSkillData(skillKey, level)) {
        SetSkillData(*row, level);
    } else {
        Log::Info("{0} : {1}, SkillData(Key : {2}, Lv : {3}) is not found.", ClassName(), "SetClientDataSetting",
                  skillKey, level);
    }
    skillLevel = level;
}

void SkillComponent::SetReferenceUnit(Ref<Unit> unit) {
    refUnit = unit;
    if (unit) RegistEvent();
    Initialize();
}

// Binding again, as at each spawn, gets false here, so handlers are not added twice.
bool SkillComponent::BeginRegistEvent() {
    if (isRegistedEvent) return false;
    isRegistedEvent = true;
    return true;
}

bool SkillComponent::CheckUseableSkill() {
    return !refUnit->IsSilenced();
}

void SkillComponent::ClientCastingSkill() {
    if (refUnit && refUnit->unAnimator) refUnit->unAnimator->ClientSetTrigger("Skill");
}

void SkillComponent::CancelChanneling() {
    CallRpcCancelSkill();
    // In count and cooldown skills Initialize empties the charge and clears isBreakSkill, so a
    // cast given up costs the charge and the next one does not start broken.
    Initialize();
    refUnit->SetChannelingSkill(false);
}

Routine SkillComponent::ChannelLeadIn(bool* cancelled) {
    *cancelled = false;
    if (refUnit->movement) refUnit->movement->StopMove(false);
    refUnit->SetChannelingSkill(true);
    CallRpcCastingSkill();
    for (float left = SkillMotionBeforeDelay;;) {
        // A break is looked for before time is taken off, so even a lead-in of 0 can be cancelled;
        // unbroken, it finishes with no frame waited. A lead-in of 0.05 with frames of 0.02 ends
        // at the third check, after two waits.
        if (isBreakSkill || !GameTurnBase::IsBattleTurn()) {
            CancelChanneling();
            *cancelled = true;
            co_return;
        }
        left -= Clock::Delta();
        if (left <= 0) co_return;
        co_await NextFrame();
    }
}

void SkillComponent::ClientCancelSkill() {
    if (refUnit && refUnit->unAnimator) refUnit->unAnimator->ClientRefresh();
}

void SkillComponent::RpcCastingSkill() {
    ClientCastingSkill();
}

void SkillComponent::RpcCancelSkill() {
    ClientCancelSkill();
}

void SkillComponent::UnregistEvent() {
    refUnit->skillEvents.Initialize();
}

Wait SkillComponent::WaitForSkillCasting(float castingSeconds, std::function<void()> breakCheck) {
    // Each await needs its own value: the time left lives in the condition.
    auto left = std::make_shared<float>(castingSeconds);
    return Until([left, breakCheck = std::move(breakCheck)] {
        // breakCheck returns nothing, so its result cannot end the wait; it also runs on the frame
        // that ends it.
        if (breakCheck) breakCheck();
        *left -= Clock::Delta();
        return *left <= 0;
    });
}

}  // namespace duelgate
