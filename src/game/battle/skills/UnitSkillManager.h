#pragma once

#include <string>
#include <vector>

#include "platform/collections/OrderedMap.h"
#include "platform/object/Ref.h"

namespace duelgate {

class SkillComponent;

/// The match's skill components by skill key, as they were set up; a pooled unit set up again is listed again.
// PENDING: bodies
class UnitSkillManager {
public:
    void RegistSkillComponent(const std::string& key, Ref<SkillComponent> component);
    void UnregistSkillComponent(const std::string& key, const SkillComponent& component);
    bool TryGetSkillComponents(const std::string& key, std::vector<Ref<SkillComponent>>& components) const;

private:
    OrderedMap<std::string, std::vector<Ref<SkillComponent>>> allSkillComponents;
};

}  // namespace duelgate
