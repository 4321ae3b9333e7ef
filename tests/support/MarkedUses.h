// The uses of the skills that leave a mark on the field: a repair gives back hit points, and an aura building's beat
// puts its status effect on a unit.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace duelgate {
class SkillComponent;
class Unit;
}  // namespace duelgate

namespace duelgate::test {

/// Counts a use of these skills only by its mark: a repairer is used when its repair restores hit points, and an
/// aura building when a unit receives the effect of its key, newly or afresh. A beat that finds nobody, or whose
/// effect nobody takes, is no use. Call `Look` after every step.
class MarkedUses {
public:
    /// Whether the skill is counted here instead of by its hooks and its in-use flag.
    static bool Counts(const SkillComponent& skill);

    /// The skills used since the last look, each once.
    std::vector<const SkillComponent*> Look();

private:
    std::map<const SkillComponent*, int> restored;
    std::set<std::string> keys;                                    ///< Of the aura buildings seen.
    std::map<std::pair<const Unit*, std::string>, float> elapsed;  ///< Of the effect held under a key; -1 for none.
};

}  // namespace duelgate::test
