/*
 * Creates shields that absorb damage and ends them by time or by a breaking hit. DamegeToShield
 * lowers both the hit and the shield and reports whether the shield held. EndProcess, when told of
 * a break, makes a mirror shield strike the enemies around its carrier.
 */
#include "game/battle/skills/Shield.h"

#include "game/battle/skills/UnitSearches.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/Unit.h"
#include "game/match/GameTurnBase.h"
#include "platform/time/Clock.h"

namespace duelgate {

std::shared_ptr<Shield> Shield::CreateShield(EShieldType type, int amount, float duration, float power) {
    switch (type) {
        case EShieldType::Normal: return std::make_shared<Shield>(EShieldType::Normal, amount, duration);
        case EShieldType::Mirror: return std::make_shared<Shield_Mirror>(amount, duration, static_cast<int>(power));
        default: return nullptr;
    }
}

bool Shield::Tick() {
    deltaTime += Clock::Delta();
    if (deltaTime < shieldTime) return false;
    deltaTime = 0;
    EndProcess(false);
    return true;
}

void Shield::EndProcess(bool /*isBreak*/) {}

bool Shield::DamegeToShield(int& dmg) {
    // With 50 left, a hit of 30 leaves 20 and returns true; a hit of 80 passes on 30 and returns
    // false. A hit of exactly 50 passes on 0 yet uses up the shield, hence false.
    if (dmg < shieldAmount) {
        shieldAmount -= dmg;
        dmg = 0;
        return true;
    }
    dmg -= shieldAmount;
    shieldAmount = 0;
    return false;
}

bool Shield_Mirror::Tick() {
    if (!GameTurnBase::IsBattleTurn()) {
        EndProcess(false);
        return true;
    }
    return Shield::Tick();
}

void Shield_Mirror::EndProcess(bool isBreak) {
    if (!isBreak || isActiveSplash) return;
    // Set before any hit goes out: a hit can lead back to this shield during the loop, and the
    // flag stops a second splash.
    isActiveSplash = true;
    if (!refUnit) return;

    const auto findType = kEveryEnemy;
    std::vector<Ref<Unit>> targets;
    if (!Unit::TryFindUnitAtRangeFromUnit(*refUnit, 3 * FieldArea::tileSizeAvg, targets, findType)) return;

    // Each hit may end the carrier or the others, and with them this shield's holder: everything needed is copied.
    const AttackInfo info(refUnit->ownerFieldType, refUnit->unitKey, reflectDamage, DamageType::Skill, false,
                          refUnit->GiveAttackDamageCallback());
    for (const Ref<Unit>& target : targets) {
        if (target) target->Attacked(info);
    }
}

void Shield_Mirror::OverloadMirrorShield(int amount, float duration, float reflectDmg) {
    // The new values replace the old ones instead of adding to them, and the lifetime starts over.
    isActiveSplash = false;
    shieldAmount = amount;
    shieldTime = duration;
    deltaTime = 0;
    reflectDamage = static_cast<int>(reflectDmg);
}

}  // namespace duelgate
