#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "game/battle/skills/SkillData.h"
#include "platform/replication/Replicated.h"
#include "platform/routine/Event.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

class Unit;

/// How a skill is charged and shown; only skills of `Cooltime` and `AttactCount` get a gauge.
NAMED_ENUM(ESkillActiveType, Passive, Cooltime, AttactCount, RangedAutoActive, NonUiCoolTime, NonOffenceable);

/// A unit with a skill of this kind is a building.
class BuildingSkill {
public:
    virtual ~BuildingSkill() = default;
};

/// A unit with a skill of this kind is a spell stone's tower.
class SpellStoneSkill {
public:
    virtual ~SpellStoneSkill() = default;
};

/// The base of every unit skill: a networked component on the unit's template, beside its `Unit`. The server sets it
/// up at each spawn (`SetSkillData`, `SetReferenceUnit`) and runs its uses; clients get the level, the charge and the
/// calls for animations and effects.
///
/// Subscriptions: `RegistEvent` subscribes the skill's handlers to the unit's `SkillEvents` once per component, since
/// that table is never emptied. Handlers on the unit's `UnitActionEvent`, which `Unit::Refresh` empties at each death,
/// belong in `RegistActionEvent`: `RegistEvent` runs it the first time, and the unit runs it again after every refresh,
/// so that each such handler is subscribed once at any time. Subscribe with the component as the owner.
class SkillComponent : public Replicated {
public:
    using OnUpdateSkillCoolUi = Event<void()>;
    using OnSkillArrived = std::function<void(Ref<Unit> target)>;
    using OnSkillArrivedPos = std::function<void(Vec3 targetPos)>;
    using DataTexts = std::array<SkillData::Datum, SkillData::kDataCount>;

    /// The pause after a use that found nothing to act on.
    static constexpr float NotUseSkillDelay = 0.4f;

    void Describe(Fields& fields) override;

    /// Takes the row's key (a row without one keeps the template's), the unit level, and hands the eight texts to
    /// `DataSetting`.
    void SetSkillData(const SkillData& row, int level);

    // The virtual operations, in order.

    /// Binds the unit, subscribes when a unit is given, then `Initialize` in any case.
    virtual void SetReferenceUnit(Ref<Unit> unit);
    virtual void RegistEvent() = 0;

    /// Resets the skill after a use: the charge is emptied.
    virtual void Initialize() = 0;
    virtual void DataSetting(const DataTexts& data) = 0;
    virtual void RecoverySkillGauge(float /*percent*/, float /*fixed*/) {}

    /// True unless the unit is silenced.
    virtual bool CheckUseableSkill();
    virtual void UseSkill() {}

    /// The use, as a timed sequence; callers pass no target name.
    virtual Routine ActiveSkill(std::string targetName) = 0;
    virtual float GetSkillActiveCoolRate() const { return 0; }
    virtual void SetZeroActiveCoolRate() {}
    virtual void BreakSkill() { isBreakSkill = true; }
    virtual void ClientCastingSkill();
    virtual void ClientCancelSkill();

    /// Subscribes the skill's handlers on the unit's action events; see the class comment.
    virtual void RegistActionEvent() {}

    void ClearSkill() { isUseSkill = isBreakSkill = false; }

    /// Clears the unit's skill hooks of every skill. Nothing in a match calls it.
    void UnregistEvent();

    Ref<Unit> RefUnit() const { return refUnit; }
    const std::string& SkillKey() const { return skillKey; }
    ESkillActiveType SkillActiveType() const { return skillActiveType; }
    bool IsUseSkill() const { return isUseSkill; }

    /// Counts the casting time down while no break is asked for; `breakCheck` runs each frame.
    static Wait WaitForSkillCasting(float castingSeconds, std::function<void()> breakCheck = {});

    Synced<int32_t> skillLevel{this, &SkillComponent::SetClientDataSetting};

    CLIENT_CALL(RpcCastingSkill);
    CLIENT_CALL(RpcCancelSkill);

    OnUpdateSkillCoolUi onUpdateSkillActiveRateUi;

protected:
    /// The hook of `skillLevel`: takes the row of the new level.
    void SetClientDataSetting(int32_t level);

    /// For `RegistEvent`: true the first time, which marks the skill as subscribed.
    bool BeginRegistEvent();

    /// Server: gives up a channelled skill; the clients stop its cast, and the skill and its unit are free again.
    void CancelChanneling();

    /// Server: the unit stops and channels, the clients show the cast, and the motion's lead-in runs frame by frame.
    /// A broken skill or the battle's end gives the cast up (`CancelChanneling`); `*cancelled` tells whether it did.
    Routine ChannelLeadIn(bool* cancelled);

    /// For `RegistActionEvent`: subscribes a method of this skill unless it is subscribed already.
    template <class Hook, class Owner, class Method>
    static void AddOnce(Hook& hook, Owner* owner, Method method) {
        if (!hook.Has(owner, method)) hook.Add(owner, method);
    }

    std::string skillKey;
    Ref<Unit> refUnit;
    ESkillActiveType skillActiveType = ESkillActiveType::Passive;
    bool isUseSkill = false;
    bool isBreakSkill = false;
    float SkillMotionBeforeDelay = 0;
    float SkillMotionAfterDelay = 0;
    bool isRegistedEvent = false;
};

}  // namespace duelgate
