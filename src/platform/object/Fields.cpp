/*
 * Resolves the names in content to objects, components, actions and fields. `Fields::Load` hands
 * each node of a map to the loader of the field with that key; loaders of references and events
 * come back to `FieldSite`, which searches from its object. Event calls are matched by name
 * against the actions that a component's `Describe` offers.
 */
#include "platform/object/Fields.h"

#include <algorithm>

#include "platform/object/NumberedName.h"
#include "platform/scene/ObjectBuilder.h"
#include "platform/scene/Template.h"
#include "platform/storage/DataGuard.h"

namespace duelgate {
namespace {

// "door:Hinge" gives "door". Without a colon `find` returns `npos` and the whole text remains,
// which is how `FindComponents` tells that no component was named.
std::string_view PathOf(const DataNode& reference) {
    return std::string_view(reference.AsText()).substr(0, reference.AsText().find(':'));
}

}  // namespace

Ref<Object> FieldSite::FindObject(const DataNode& reference) const {
    if (reference.IsMap()) {
        reference.AllowOnly({"template"});
        return ReadValue<Ref<Template>>(reference.At("template"))->Root();
    }
    // Without an object a path has no starting point, so an asset can refer to objects only
    // through a template.
    if (!object) reference.Expected("{template: id}");
    const Ref<Object> found = ObjectBuilder::FindNearest(*object, PathOf(reference));
    if (!found) reference.Expected("the path of an object in or around " + object->Path());
    return found;
}

std::vector<Ref<Component>> FieldSite::FindComponents(const DataNode& reference) const {
    const auto components = FindObject(reference)->FindComponents<Component>();
    if (reference.IsMap() || PathOf(reference) == reference.AsText()) return components;

    // The 1 skips the colon: "door:Hinge" has a path of 4 characters, and the name starts at 5.
    NumberedName wanted(std::string_view(reference.AsText()).substr(PathOf(reference).size() + 1));
    for (const Ref<Component> component : components) {
        if (wanted.CountsDownAt(component->ClassName())) return {component};
    }
    // An empty result is not an error here; the callers report it, since they know what was
    // wanted.
    return {};
}

BoundCall FieldSite::BindCall(const DataNode& call, const std::type_info& argumentType) const {
    const DataNode* on = nullptr;
    const DataNode* given = nullptr;
    if (call.IsMap()) {
        call.AllowOnly({"call", "on", "with"});
        on = call.Find("on");
        given = call.Find("with");
    }
    const DataNode& name = call.IsMap() ? call.At("call") : call;

    std::vector<Ref<Component>> candidates = on ? FindComponents(*on) : std::vector<Ref<Component>>();
    // Without `on`, the search climbs from the object through its parents, so the nearest
    // component that offers the action is found first.
    for (Ref<Object> above = object; above && !on; above = above->Parent()) {
        std::ranges::copy(above->FindComponents<Component>(), std::back_inserter(candidates));
    }
    for (const Ref<Component> candidate : candidates) {
        for (const Fields::Offer& offer : Fields::Of(*candidate).offers) {
            // The first action of that name decides. If its parameter does not fit, binding fails
            // instead of trying the candidates further up.
            if (offer.name == name.AsText()) return {candidate, offer.bind(call, given, argumentType)};
        }
    }

    // `SetActive` belongs to the object, not to a component's offers. Coming after the loop, it
    // yields to a component's own action of that name.
    if (on && name.AsText() == "SetActive") {
        return {FindObject(*on), Fields::Bind(&Object::SetActive, call, given, argumentType)};
    }
    name.Expected(on ? "an action of " + on->ToText() : "an action of a component on or above this object");
}

void Fields::Load(const DataNode& map, const FieldSite& site, std::string_view ownerName) const {
    for (const auto& [key, node] : map.Entries()) {
        GuardData(node, [&] {
            const auto field = std::ranges::find(fields, key, &Field::name);
            // This leaves only the lambda; the loop goes on with the next key.
            if (field != fields.end()) return field->load(field->value, node, site);

            std::string names;
            for (const Field& each : fields) names += (names.empty() ? "" : ", ") + std::string(each.name);
            node.Fail(Format("{0} has no field \"{1}\"; expected {2}", ownerName, key,
                             names.empty() ? "none" : "one of " + names));
        });
    }
    for (const Field& field : fields) {
        const DataNode* node = map.Find(field.name);
        // A null counts as missing, even for a type that can load it: a required reference left
        // null is still reported.
        if (!field.isRequired || (node && !node->IsNull())) continue;
        GuardData(map, [&] { map.Fail(Format("expected the field \"{0}\" of {1}", field.name, ownerName)); });
    }
}

void Fields::CopyFrom(const Fields& original, const CopyMap& map) const {
    // Fields are paired by position and cast to the copy's type unchecked. `Describe` must
    // therefore list the same fields in the same order for both, whatever their values.
    for (size_t i = 0; i < fields.size(); ++i) fields[i].copy(fields[i].value, original.fields.at(i).value, map);
}

}  // namespace duelgate
