/*
 * Makes trees of objects from content and copies trees that exist. Building first creates the
 * objects and components and sets the components' fields aside in a list that the recursion
 * shares; only then are fields loaded, OnLoaded announced and components verified, in that order.
 * Copying also makes the shape first, noting each original's counterpart in a map, and fills the
 * fields afterwards. Guards around single objects, components and values let their siblings go on
 * after an error.
 */
#include "platform/scene/ObjectBuilder.h"

#include <algorithm>

#include "platform/object/Fields.h"
#include "platform/object/Lifecycle.h"
#include "platform/object/NumberedName.h"
#include "platform/object/UiRect.h"
#include "platform/storage/DataGuard.h"

namespace duelgate {
namespace {

const std::vector<DataNode::Entry>& EntriesAt(const DataNode& node, std::string_view key) {
    static const std::vector<DataNode::Entry> kNone;
    const DataNode* map = node.Find(key);
    return map ? map->Entries() : kNone;
}

// Without the key, or if its value can't be read, `value` keeps what it held before, so callers
// set defaults first.
template <class T>
void ReadIfGiven(const DataNode& node, std::string_view key, T& value) {
    if (const DataNode* given = node.Find(key)) GuardData(*given, [&] { value = ReadValue<T>(*given); });
}

}  // namespace

void ObjectBuilder::Build(const std::vector<DataNode::Entry>& objects, Object& parent) {
    // Fields are loaded once every object stands, since they may point anywhere.
    std::vector<Unloaded> unloaded;
    for (const auto& [name, node] : objects) GuardData(node, [&] { BuildObject(name, node, parent, unloaded); });
    for (const auto& [component, fields] : unloaded) {
        GuardData(fields,
                  [&] { Fields::Of(*component).Load(fields, {component->GetObject()}, component->ClassName()); });
    }

    Lifecycle::Notify(parent.FindAllInChildren<Component>(Inactive::Include), &Component::OnLoaded, "OnLoaded");
    for (const auto& [component, fields] : unloaded) GuardData(fields, [&] { component->Verify(); });
}

void ObjectBuilder::BuildObject(std::string_view name, const DataNode& node, Object& parent,
                                std::vector<Unloaded>& unloaded) {
    Object& object = parent.Adopt(std::unique_ptr<Object>(new Object(std::string(NumberedName(name).name))));
    for (const auto& [key, value] : node.Entries()) {
        // An unknown key throws, which ends this object here: it is already adopted and stays in
        // the tree, but without its components and children.
        if (std::ranges::count(kObjectKeys, key) == 0)
            value.Fail(Format("expected a key of an object, found {0}", key));
    }
    // Set before "layer" is read, so that a missing key inherits: under a parent on layer 5 the
    // object gets 5, and so do its children, which are built later.
    object.layer = parent.layer;
    ReadIfGiven(node, "active", object.isActive);
    ReadIfGiven(node, "tag", object.tag);
    ReadIfGiven(node, "layer", object.layer);
    ReadIfGiven(node, "position", object.localPosition);
    ReadIfGiven(node, "rotation", object.localRotation);
    ReadIfGiven(node, "scale", object.localScale);

    for (const auto& [className, fields] : EntriesAt(node, "components")) {
        GuardData(fields, [&] { BuildComponent(className, fields, object, unloaded); });
    }
    // This comes after the components, because it asks whether one of them is a UiComponent, and
    // before the children, because they ask whether this object has a rect.
    GuardData(node, [&] { BuildRect(node, object); });
    for (const auto& [childName, child] : EntriesAt(node, "children")) {
        GuardData(child, [&] { BuildObject(childName, child, object, unloaded); });
    }
}

void ObjectBuilder::BuildComponent(std::string_view name, DataNode fields, Object& object,
                                   std::vector<Unloaded>& unloaded) {
    const auto factory = ClassRegistry<Component>::Find(NumberedName(name).name);
    if (!factory) fields.Fail(Format("expected the name of a component class, found \"{0}\"", name));
    Component& component = object.Attach(factory);
    ReadIfGiven(fields, "enabled", component.isEnabled);
    // "enabled" belongs to every component and is used up here, so the class's own fields are
    // loaded without it.
    if (fields.IsMap()) fields.Remove("enabled");
    unloaded.push_back({&component, std::move(fields)});
}

void ObjectBuilder::BuildRect(const DataNode& node, Object& object) {
    const bool isPlaced = std::ranges::any_of(UiRect::kPlacementKeys, [&](const char* key) { return node.Find(key); });
    const DataNode* position = node.Find("position");
    // An object gets a rectangle if it has a placement key or a UiComponent. Otherwise it needs a
    // parent with a rectangle and no "position" of its own: an empty group under a panel gets one,
    // the same group with a position doesn't.
    if (!isPlaced && !object.FindComponent<UiComponent>() && (!object.parent->rect || position)) return;

    object.Attach(&ClassRegistry<Component>::Make<UiRect>);
    // The rectangle comes first, so that it is in place when the other components hear that they are loaded.
    std::rotate(object.components.begin(), object.components.end() - 1, object.components.end());
    object.rect->LoadPlacement(node);
    if (position) {
        object.rect->SetAnchoredPosition(object.rect->AnchoredPosition() + Vec2(object.localPosition));
    }
}

Ref<Object> ObjectBuilder::Copy(const Object& original, Object& parent) {
    CopyMap map;
    std::unique_ptr<Object> shape = CopyShape(original, map);
    // The map must hold the whole tree by now, since a field may refer to an object or component
    // anywhere in it.
    for (const Ref<Component> component : original.FindAllInChildren<Component>(Inactive::Include)) {
        Fields::Of(*map(component)).CopyFrom(Fields::Of(*component), map);
    }

    // Switched off before it is adopted, so that the copy isn't active even under an active
    // parent. The objects below it keep their own flags.
    shape->isActive = false;
    Object& copy = parent.Adopt(std::move(shape));
    Lifecycle::Notify(copy.FindAllInChildren<Component>(Inactive::Include), &Component::OnLoaded, "OnLoaded");
    parent.NotifyChildrenChanged();
    return &copy;
}

std::unique_ptr<Object> ObjectBuilder::CopyShape(const Object& original, CopyMap& map) {
    std::unique_ptr<Object> copy(new Object(original.name));
    map.Add(original, *copy);
    copy->tag = original.tag;
    copy->layer = original.layer;
    copy->isActive = original.isActive;
    copy->localPosition = original.localPosition;
    copy->localRotation = original.localRotation;
    copy->localScale = original.localScale;
    // Counterparts are attached in the original's order, which CounterpartIn relies on when it
    // pairs components by index.
    for (const auto& component : original.components) {
        Component& counterpart = copy->Attach(component->factory);
        counterpart.isEnabled = component->isEnabled;
        map.Add(*component, counterpart);
    }
    for (const auto& child : original.children) copy->Adopt(CopyShape(*child, map));
    return copy;
}

Ref<Object> ObjectBuilder::FindNearest(Object& start, std::string_view path) {
    if (path.empty() || path == ".") return &start;
    if (path == ".." || path.starts_with("../")) {
        const Ref<Object> above = start.Parent();
        // Cuts one "../" for each step up: "../../Door" becomes "../Door", then "Door". A bare
        // ".." has only two characters, hence the min; the empty rest then answers the parent
        // itself.
        return above ? FindNearest(*above, path.substr(std::min<size_t>(3, path.size()))) : nullptr;
    }
    for (const Object* scope = &start; scope; scope = scope->parent) {
        if (const Ref<Object> found = scope->FindChild(path)) return found;
    }
    return {};
}

}  // namespace duelgate
