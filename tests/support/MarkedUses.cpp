/*
 * Finds skill uses by comparing the field with what the previous look saw. A first pass over the
 * characters checks the repairers' totals and gathers the live aura buildings with their keys. A
 * second pass over all units looks for effects that are new or have restarted, and credits each to
 * one of the gathered buildings. The maps carry the last values from look to look, so a change
 * that comes and goes between two looks is missed.
 */
#include "MarkedUses.h"

#include <algorithm>
#include <limits>

#include "game/battle/skills/StatusEffect.h"
#include "game/battle/skills/catalogue/BuildingSkillTypes.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/UnitStateController.h"

namespace duelgate::test {

bool MarkedUses::Counts(const SkillComponent& skill) {
    return dynamic_cast<const SkillType_BuildingRepair*>(&skill) ||
           dynamic_cast<const SkillType_AuraSE_Building*>(&skill);
}

std::vector<const SkillComponent*> MarkedUses::Look() {
    std::vector<const SkillComponent*> used;
    const auto use = [&](const SkillComponent* skill) {
        if (std::ranges::find(used, skill) == used.end()) used.push_back(skill);
    };
    std::vector<Ref<SkillType_AuraSE_Building>> beaters;
    for (const Ref<Character>& unit : Unit::GetAllCharacters()) {
        if (!unit) continue;
        for (const Ref<SkillComponent>& skill : unit->skillComponents) {
            if (const Ref<SkillType_BuildingRepair> repair = skill.As<SkillType_BuildingRepair>()) {
                // A repairer seen for the first time starts at 0, so hit points that it has
                // already restored count as a use.
                int& seen = restored[repair.Get()];
                if (repair->RestoredHp() > seen) use(repair.Get());
                // Stored even when the total has fallen, so that a later rise is measured from the
                // lower value.
                seen = repair->RestoredHp();
            }
            if (const Ref<SkillType_AuraSE_Building> beat = skill.As<SkillType_AuraSE_Building>()) {
                keys.insert(beat->SkillKey());
                // The key is kept in any case, but only an active, living building can be
                // credited.
                if (unit->isActive && !unit->isDie) beaters.push_back(beat);
            }
        }
    }
    // Who received an effect of a beater's key in this step: the nearest beater of that key on the unit's side gave
    // it. Every key seen so far is followed, so that an effect left by a fallen beater is not taken for a new one.
    for (const Ref<Unit>& unit : Unit::GetAllUnits()) {
        if (!unit || !unit->unitStateCon) continue;
        for (const std::string& key : keys) {
            // A pair not seen before starts at -1, as if no effect had been held, so one found at
            // first sight is fresh.
            float& before = elapsed.try_emplace({unit.Get(), key}, -1.0f).first->second;
            const StatusEffect* held = unit->unitStateCon->HeldStatusEffect(key);
            const float now = held ? held->Elapsed() : -1;
            // Time that runs backwards shows a renewed effect: from 0.4 to 0.1 is fresh, from 0.4
            // to 0.5 is the same one running on.
            const bool fresh = held && (before < 0 || now < before);
            before = now;
            if (!fresh) continue;
            const SkillType_AuraSE_Building* giver = nullptr;
            float nearest = std::numeric_limits<float>::max();
            for (const Ref<SkillType_AuraSE_Building>& other : beaters) {
                if (other->SkillKey() != key || other->RefUnit()->ownerFieldType != unit->ownerFieldType) {
                    continue;
                }
                const float distance = Distance(other->RefUnit()->Position(), unit->Position());
                // At equal distance the building gathered first wins.
                if (distance < nearest) {
                    nearest = distance;
                    giver = other.Get();
                }
            }
            // Without a live building of that key and side, the effect is credited to nobody.
            if (giver) use(giver);
        }
    }
    return used;
}

}  // namespace duelgate::test
