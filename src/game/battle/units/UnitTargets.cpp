// The target list and the choice of a target, on the server.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/battle/units/Unit.h"
#include "game/match/net/NetworkSpawner.h"

namespace duelgate {
namespace {

bool IsAlive(const Ref<Unit>& unit) {
    return unit && unit->isActive && !unit->isDie;
}

/// `Distance(a, b) <= reach`, with those plainly beyond it passed over before the root is taken; the margin outweighs
/// its rounding.
bool IsWithin(Vec3 a, Vec3 b, float reach) {
    constexpr float kMargin = 1.001f;
    const Vec3 offset = a - b;
    if (reach >= 0 && glm::dot(offset, offset) > reach * reach * kMargin) return false;
    return Distance(a, b) <= reach;
}

}  // namespace

void Unit::SetFirstPriorityTarget(ETargetChangeOrder order) {
    if (order == m_FirstPriorityTarget) return;
    m_FirstPriorityTarget = order;
    changedFirstPriorityTarget = true;
}

void Unit::ClearTargets() {
    target = nullptr;
    Targets.clear();
}

void Unit::SetTarget(uint32_t targetId) {
    SetTarget(NetworkSpawner::GetNetworkObjectToNetId<Unit>(targetId));
}

void Unit::SetTarget(Ref<Unit> unit) {
    if (!unit) return;
    target = unit->ownerFieldType == ownerFieldType ? Ref<Unit>() : unit;
}

void Unit::UpdateTargetList() {
    if (!isActive || isDie || !IsBattlePosState() || IsForcedNotFingTarget) return;
    // The list is asked about each unit of the other side, so each listed unit is marked with this update's pass and
    // its count in the list first. Handles are equal by their lifetimes, which a unit keeps until it is destroyed, and
    // a list that holds one twice keeps the second.
    static uint32_t lastPass = 0;
    if (++lastPass == 0) ++lastPass;
    const uint32_t pass = lastPass;
    for (const Ref<Unit>& each : Targets) {
        Unit* const unit = each.Get();
        if (!unit) continue;
        if (unit->listedPass != pass) unit->listedCount = 0;
        unit->listedPass = pass;
        ++unit->listedCount;
    }

    // Nothing below adds to or takes from the list of all units, so it is walked in place.
    const std::vector<Ref<Unit>>& units = GetAllUnits();
    const Vec3 position = Position();
    const float reach = sightRange + 1.0f;
    const FieldType side = ownerFieldType;
    for (const Ref<Unit>& other : units) {
        Unit* const unit = other.Get();
        if (!unit || unit->ownerFieldType == side) continue;
        const bool isListed = unit->listedPass == pass && unit->listedCount > 0;
        if (isListed) {
            if (!unit->IsTargetable()) {
                Targets.erase(std::ranges::find(Targets, other));
                --unit->listedCount;
            }
        } else if (IsWithin(unit->Position(), position, reach) && unit->IsTargetable()) {
            Targets.push_back(other);
            unit->listedPass = pass;
            unit->listedCount = 1;
        }
    }
}

bool Unit::IsTargetValid() {
    if (target && target->ownerFieldType != ownerFieldType && target->IsTargetable()) return true;
    TargetInitialize();
    return false;
}

bool Unit::IsAttackableRange() {
    isAttackableRange = target && Distance(target->Position(), Position()) < GetAttackRange();
    return isAttackableRange;
}

Ref<Unit> Unit::TargetChange(ETargetChangeOrder order) {
    // Nothing here hits or changes a list, so the unit's own list is walked as it stands; this runs for every walking
    // unit in every step.
    const std::vector<Ref<Unit>>& candidates = Targets;
    const Vec3 position = Position();
    const auto nearest = [&](auto accepts) {
        Ref<Unit> best;
        float bestDistance = 0;
        for (const Ref<Unit>& each : candidates) {
            if (!IsAlive(each) || !accepts(*each)) continue;
            const float distance = Distance(each->Position(), position);
            if (!best || distance < bestDistance) {
                best = each;
                bestDistance = distance;
            }
        }
        return best;
    };
    switch (order) {
        case ETargetChangeOrder::Furthermost: {
            Ref<Unit> best;
            float bestDistance = 0;
            for (const Ref<Unit>& each : candidates) {
                if (!IsAlive(each)) continue;
                const float distance = Distance(each->Position(), position);
                if (distance > bestDistance) {
                    best = each;
                    bestDistance = distance;
                }
            }
            return best;
        }
        case ETargetChangeOrder::Nearest: return nearest([](const Unit&) { return true; });
        case ETargetChangeOrder::HpLess: {
            Ref<Unit> best;
            for (const Ref<Unit>& each : candidates) {
                if (IsAlive(each) && !each->IsBuilding && (!best || each->nowHp < best->nowHp)) best = each;
            }
            return best;
        }
        case ETargetChangeOrder::MaxHpLess: {
            if (!changedFirstPriorityTarget && IsAlive(target) && !target->IsBuilding && !target->IsSpellStone) {
                return target;
            }
            Ref<Unit> best;
            for (const Ref<Unit>& each : candidates) {
                if (IsAlive(each) && !each->IsBuilding && !each->IsSpellStone &&
                    (!best || each->GetMaxHp() < best->GetMaxHp())) {
                    best = each;
                }
            }
            changedFirstPriorityTarget = true;
            return best;
        }
        case ETargetChangeOrder::IsBuilding:
            if (const Ref<Unit> building = nearest([](const Unit& each) { return each.IsBuilding; })) return building;
            return nearest([](const Unit&) { return true; });
        case ETargetChangeOrder::Nexus: break;
    }
    return {};
}

void Unit::TargetInitialize() {
    const ETargetChangeOrder order = firstPriorityTarget();
    const Ref<Unit> choice = TargetChange(order);
    if (target && target == choice) return;
    if (!target) {
        if (!Targets.empty()) target = choice;
        return;
    }
    const auto distanceRule = [&] {
        return Distance(target->Position(), Position()) <= Distance(choice->Position(), Position());
    };
    bool stays = false;
    if (order == ETargetChangeOrder::MaxHpLess && IsAlive(target)) {
        // With no eligible candidate the current target is kept.
        if (!choice) return;
        const int current = target->GetMaxHp();
        const int other = choice->GetMaxHp();
        stays = current < other || (current == other && distanceRule());
    } else if (order == ETargetChangeOrder::Nearest && IsAlive(target) && IsAlive(choice)) {
        stays = distanceRule();
    }
    if (stays) return;
    if (const auto listed = std::ranges::find(Targets, target); listed != Targets.end()) Targets.erase(listed);
    target = Targets.empty() ? Ref<Unit>() : choice;
}

void Unit::LookAtTarget(Vec3 position) {
    const Vec3 direction = position - Position();
    if (Length(direction) <= 0) return;
    const Vec3 euler = ToEuler(LookRotation(Normalized(direction), Vec3(0, 1, 0)));
    if (euler.x < 1 && euler.z < 1) SetRotation(FromEuler(Vec3(0, euler.y, 0)));
}

}  // namespace duelgate
