#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/assets/TemplateType.h"
#include "platform/assets/Asset.h"
#include "platform/object/Object.h"

namespace duelgate {

struct Templates {
    void Describe(Fields& fields);

    std::string key;
    Ref<Object> templateObject;
};

/// Templates by key. Of two with one key the first counts.
struct TemplateDictionary {
    void Describe(Fields& fields);

    Ref<Object> operator[](std::string_view key) const;
    void Set(std::string key, Ref<Object> templateObject) { templates.push_back({std::move(key), templateObject}); }

    std::vector<Templates> templates;
};

/// Templates sorted by kind, for authoring. The game takes its templates from the `ResourceManager`, and a drawer
/// neither gives out nor takes any by asset group.
class TemplateDrawer : public Asset {
public:
    void Describe(Fields& fields) override;

    Ref<Object> GetData(TemplateType, std::string_view /*key*/) const { return {}; }
    void AddData(TemplateType, std::string_view /*key*/, Ref<Object>) {}

    TemplateDictionary character, monster, backgroundObject, projectile, sound, ui, particle, spells, etc;
};

}  // namespace duelgate
