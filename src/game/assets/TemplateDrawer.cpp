/*
 * Names the stored fields of the template drawer's nine dictionaries and of their key-object
 * pairs, and finds a template by key with a linear scan.
 */
#include "game/assets/TemplateDrawer.h"

#include "game/assets/ObjectPool.h"
#include "platform/collections/Lists.h"
#include "platform/object/Fields.h"

namespace duelgate {

REGISTER_ASSET(TemplateDrawer);

void Templates::Describe(Fields& fields) {
    // A pair needs both its key and its object, whereas a dictionary's list and a drawer's
    // dictionaries are optional.
    fields.Required("key", key);
    fields.Required("templateObject", templateObject);
}

void TemplateDictionary::Describe(Fields& fields) {
    fields.Optional("templates", templates);
}

Ref<Object> TemplateDictionary::operator[](std::string_view key) const {
    // A blank key is answered before the scan, so an entry stored under one is never found.
    if (IsBlankTemplateKey(key)) return {};
    return Lists::FindOr(templates, [&](const Templates& pair) { return pair.key == key; }).templateObject;
}

void TemplateDrawer::Describe(Fields& fields) {
    fields.Optional("character", character);
    fields.Optional("monster", monster);
    fields.Optional("backgroundObject", backgroundObject);
    fields.Optional("projectile", projectile);
    fields.Optional("sound", sound);
    fields.Optional("ui", ui);
    fields.Optional("particle", particle);
    fields.Optional("spells", spells);
    fields.Optional("etc", etc);
}

}  // namespace duelgate
