/*
 * Keeps, for each skill key, the components registered under it in order of registration, and
 * hands out copies of that list.
 */
#include "game/battle/skills/UnitSkillManager.h"

#include <algorithm>

#include "game/battle/skills/SkillComponent.h"

namespace duelgate {

void UnitSkillManager::RegistSkillComponent(const std::string& key, Ref<SkillComponent> component) {
    allSkillComponents[key].push_back(component);
}

void UnitSkillManager::UnregistSkillComponent(const std::string& key, const SkillComponent& component) {
    auto* const list = allSkillComponents.Find(key);
    if (!list) return;
    const auto listed =
        std::ranges::find_if(*list, [&](const Ref<SkillComponent>& each) { return each.Get() == &component; });
    // Only the first entry for this very object goes, so a component registered twice needs two
    // calls. An emptied list stays under its key.
    if (listed != list->end()) list->erase(listed);
}

bool UnitSkillManager::TryGetSkillComponents(const std::string& key,
                                             std::vector<Ref<SkillComponent>>& components) const {
    const auto* const list = allSkillComponents.Find(key);
    // An unknown key leaves the caller's vector untouched.
    if (!list) return false;
    components = *list;
    return true;
}

}  // namespace duelgate
