#pragma once

#include <memory>

#include "game/battle/skills/EShieldType.h"
#include "platform/object/Ref.h"

namespace duelgate {

class Unit;

/// Absorbs damage before a unit's hit points. Normal shields stack; a unit has at most one mirror shield.
// PENDING: bodies
class Shield : public Tracked {
public:
    /// Normal or Mirror (with `power` truncated as its reflected damage); none for any other type.
    static std::shared_ptr<Shield> CreateShield(EShieldType type, int amount, float duration, float power);

    Shield(EShieldType shieldType, int shieldAmount, float shieldTime)
        : shieldType(shieldType), shieldAmount(shieldAmount), shieldTime(shieldTime) {}

    /// True when it has ended: after its lifetime, with `EndProcess(false)`.
    virtual bool Tick();

    /// `isBreak` when a hit broke it. Nothing for a normal shield.
    virtual void EndProcess(bool isBreak);

    /// Takes what it can of `dmg`; true when the whole hit was absorbed, false when the shield broke.
    virtual bool DamegeToShield(int& dmg);

    EShieldType ShieldType() const { return shieldType; }

    Ref<Unit> refUnit;  ///< Set by the holder.
    EShieldType shieldType;
    int shieldAmount;
    float shieldTime;
    float deltaTime = 0;
};

/// Breaking it splashes `reflectDamage` as skill damage on every enemy within three tiles of its carrier, once per
/// arming. The splash goes through `Unit::Attacked` and can kill the carrier through a mirror shield of the enemy.
// PENDING: bodies
class Shield_Mirror final : public Shield {
public:
    Shield_Mirror(int shieldAmount, float shieldTime, int reflectDamage)
        : Shield(EShieldType::Mirror, shieldAmount, shieldTime), reflectDamage(reflectDamage) {}

    /// Also ends, silently, outside a battle turn.
    bool Tick() override;
    void EndProcess(bool isBreak) override;

    /// Re-arms it for one more splash.
    void OverloadMirrorShield(int amount, float duration, float reflectDmg);

    int reflectDamage;
    bool isActiveSplash = false;
};

}  // namespace duelgate
