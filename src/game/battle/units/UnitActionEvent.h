#pragma once

#include "game/battle/units/AttackInfo.h"
#include "game/battle/units/DamageType.h"
#include "platform/object/Ref.h"
#include "platform/routine/Event.h"

namespace duelgate {

class Unit;

/// The six things a unit does or suffers that skills, status effects and the unit itself listen to.
///
/// `Unit::Refresh` empties all six at each death, and then renews the handlers that belong to the unit itself and to
/// its skills (`Unit::RenewActionEvents`), once each. Whatever else listens, such as a status effect, is gone after a
/// refresh and must subscribe again if it is applied again.
class UnitActionEvent {
public:
    using OnEventRvPv = Event<void()>;
    using OnEventRvPDmgType = Event<void(const AttackInfo& info)>;
    using OnDieEvent = Event<void(Ref<Unit> unit, bool isCompleteDie)>;
    using OnEventRvPUnit = Event<void(Ref<Unit> unit)>;
    using OnGiveAttackDmgEvent = Event<void(int dmg, DamageType dmgType)>;

    /// Empties all six.
    void Initialize();

    OnEventRvPv OnAttack;                     ///< A normal attack begins.
    OnEventRvPDmgType OnAttacked;             ///< First thing in `Unit::Attacked`, with a copy of the hit.
    OnEventRvPv OnUseSkill;                   ///< A skill of the unit is used.
    OnDieEvent OnUnitDie;                     ///< In `Unit::OnDie`.
    OnEventRvPUnit OnAttackNexus;             ///< In `Unit::AttackNexus`.
    OnGiveAttackDmgEvent OnGiveAttackDamage;  ///< A hit of this unit met its target, before the target's shields.
};

}  // namespace duelgate
