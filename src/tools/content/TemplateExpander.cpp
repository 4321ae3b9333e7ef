/*
 * Builds an object's full tree by copying what it uses and laying its own keys over that.
 * `Resolve` does this once per entry and keeps the result, while `Expand` and `Override` call each
 * other down the tree of children. Exposed keys are rewritten as ordinary overrides and sent
 * through `Override` again. The kept trees still hold the notes "expose" and "replaced", because
 * entries that use them need both; only the copy that `ExpandEntry` returns is stripped of them.
 */
#include "tools/content/TemplateExpander.h"

#include <algorithm>

#include "platform/scene/ObjectBuilder.h"
#include "platform/text/Format.h"

namespace duelgate::tools {
namespace {

// While an object is expanded, it notes under this key the new names of replaced components.
constexpr std::string_view kReplacedKey = "replaced";

bool IsRemoval(const DataNode& node) {
    return node.IsScalar() && node.AsText() == "remove";
}

bool IsObjectKey(std::string_view key) {
    return std::ranges::count(ObjectBuilder::kObjectKeys, key) > 0;
}

bool IsDirective(std::string_view key) {
    return key == "use" || key == "before" || key == "expose";
}

// Gives the entry under `key`, first adding an empty map if there is none. `place` is where errors
// about the new map will point.
DataNode& MapAt(DataNode& map, std::string_view key, const SourcePlace& place) {
    DataNode* present = map.Find(key);
    return present ? *present : map.Set(key, DataNode::Map(place));
}

DataNode MapOf(std::string_view key, DataNode value) {
    DataNode map = DataNode::Map(value.Place());
    map.Set(key, std::move(value));
    return map;
}

/// Puts the entry `key` in front of the entry that `anchor` names.
void MoveBefore(DataNode& map, std::string_view key, const DataNode& anchor, std::string_view expected) {
    // An anchor that is missing or is the entry itself would lose the entry below, as it is put
    // back only when the anchor comes by.
    if (anchor.AsText() == key || !map.Find(anchor.AsText())) anchor.Expected(expected);
    DataNode reordered = DataNode::Map(map.Place());
    for (const auto& [name, value] : map.Entries()) {
        // With a, b, c, the key c and the anchor a, this writes c and a, then b, and skips c at
        // its old place.
        if (name == anchor.AsText()) reordered.Set(key, map.At(key));
        if (name != key) reordered.Set(name, value);
    }
    map = std::move(reordered);
}

void OverrideComponent(DataNode& object, std::string name, const DataNode& written) {
    // Exposed keys still name a component by the class that it had when they were written.
    while (const DataNode* newName = MapAt(object, kReplacedKey, written.Place()).Find(name)) name = newName->AsText();

    // The loop above followed the chain of replacements: if a base replaced A by B, an override of
    // A lands on B.
    DataNode& components = MapAt(object, "components", written.Place());
    if (IsRemoval(written)) {
        if (!components.Remove(name)) written.Fail(Format("expected a component to remove, but there is no {0}", name));
        return;
    }
    MapAt(components, name, written.Place());
    // The new component takes the old one's place in the order and starts with its fields; the
    // written fields then go over them. It has to be moved while the old one is still there to
    // serve as the anchor.
    if (const DataNode* replaced = written.Find("replaces")) {
        MoveBefore(components, name, *replaced, "another component of this object");
        components.Set(name, components.At(replaced->AsText()));
        components.Remove(replaced->AsText());
        // The map is there, since the loop at the top made it.
        object.Find(kReplacedKey)->Set(replaced->AsText(), DataNode::Scalar(name));
    }

    // The last to speak of a component is blamed for what it lacks.
    DataNode fields = DataNode::Map(written.Place());
    // Copying into a new map, instead of setting fields in the old one, is what gives the
    // component the place of `written`.
    for (const auto& [key, value] : components.At(name).Entries()) fields.Set(key, value);
    for (const auto& [key, value] : written.Entries()) {
        if (key != "replaces") fields.Set(key, value);
    }
    components.Set(name, std::move(fields));
}

// Goes through all levels, as a child made from a template brings notes of its own.
void StripNotes(DataNode& object) {
    object.Remove("expose");
    object.Remove(kReplacedKey);
    DataNode* children = object.Find("children");
    if (!children) return;
    for (const auto& [name, child] : children->Entries()) StripNotes(*children->Find(name));
}

}  // namespace

DataNode TemplateExpander::ExpandEntry(std::string_view kind, const SourceEntry& entry) {
    resolving.clear();  // An earlier entry may have failed half way.
    DataNode object = Resolve(kind, entry);
    StripNotes(object);
    return object;
}

const DataNode& TemplateExpander::Resolve(std::string_view kind, const SourceEntry& entry) {
    if (!resolved.contains(&entry)) {
        // An entry met again while it is still being resolved uses itself, directly or through
        // others. Without this the recursion would not end.
        if (!resolving.insert(&entry).second) entry.node.Fail(Format("expected {0} not to use itself", entry.id));
        resolved.emplace(&entry, Expand(entry.node, kind));
        resolving.erase(&entry);
    }
    // A map's elements stay where they are when others are added, so the reference outlasts later
    // calls. The key is the entry's address, so entries must not move while the expander lives.
    return resolved.at(&entry);
}

// `baseKind` is the folder in which `use` is looked up: the entry's own for a whole entry, but
// "templates" for a child, even in a scene.
DataNode TemplateExpander::Expand(const DataNode& written, std::string_view baseKind) {
    DataNode object = DataNode::Map(written.Place());
    if (const DataNode* use = written.Find("use")) {
        const SourceEntry* base = source.Entries(baseKind).Find(use->AsText());
        if (!base) use->Expected(Format("an id under {0}/", baseKind));
        // This copies the base's notes as well, which lets `written` set the keys that the base
        // exposes.
        for (const auto& [key, value] : Resolve(baseKind, *base).Entries()) object.Set(key, value);
    }
    Override(object, written);
    return object;
}

// Lays `written` over an object in two passes. Exposed keys wait for the second, so they can use
// an "expose" from the same node wherever it stands, and they win over a direct override of the
// same field.
void TemplateExpander::Override(DataNode& object, const DataNode& written) {
    for (const auto& [key, value] : written.Entries()) {
        if (key == "children") {
            for (const auto& [path, child] : value.Entries()) OverrideChild(object, path, child);
        } else if (key == "components") {
            for (const auto& [name, fields] : value.Entries()) OverrideComponent(object, name, fields);
        } else if (key == "expose") {
            for (const auto& [name, targets] : value.Entries()) {
                // Such a name could never be set, because `Override` takes these keys for itself
                // before it looks at exposed ones.
                if (IsObjectKey(name) || IsDirective(name))
                    targets.Fail(Format("expected another name than {0}", name));
                // Exposing a name again replaces its earlier targets instead of adding to them.
                DataNode& list = MapAt(object, key, value.Place()).Set(name, DataNode::List(targets.Place()));
                for (const DataNode& target : targets.IsList() ? targets.Items() : std::vector{targets})
                    list.Append(target);
            }
        } else if (IsObjectKey(key)) {
            object.Set(key, value);
        }
    }
    for (const auto& [key, value] : written.Entries()) {
        if (!IsObjectKey(key) && !IsDirective(key)) SetExposed(object, key, value);
    }
}

// Follows a path such as "Panel/Icon" one name at a time. The names before the last must exist;
// the last may be new, unless it is to be removed.
void TemplateExpander::OverrideChild(DataNode& object, std::string_view path, const DataNode& written) {
    DataNode& children = MapAt(object, "children", written.Place());
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    DataNode* child = children.Find(name);
    if (!child && (slash != std::string_view::npos || IsRemoval(written))) {
        written.Fail(Format("expected a child that exists, found \"{0}\"", name));
    }

    if (slash != std::string_view::npos) return OverrideChild(*child, path.substr(slash + 1), written);
    if (IsRemoval(written)) {
        children.Remove(name);
        return;
    }
    // An existing child is changed in place, but one written with `use` is built anew and loses
    // what it had before.
    if (child && !written.Find("use")) {
        Override(*child, written);
    } else {
        children.Set(name, Expand(written, "templates"));
    }
    if (const DataNode* before = written.Find("before")) MoveBefore(children, name, *before, "the name of a sibling");
}

void TemplateExpander::SetExposed(DataNode& object, const std::string& key, const DataNode& value) {
    const DataNode* exposed = object.Find("expose");
    const DataNode* targets = exposed ? exposed->Find(key) : nullptr;
    // A key that is neither built in nor exposed ends up here, so a misspelt key fails with the
    // list of those that would do.
    if (!targets) {
        std::string keys = "use, before, expose";
        for (const std::string_view name : ObjectBuilder::kObjectKeys) keys += ", " + std::string(name);
        for (const auto& [name, each] : exposed ? exposed->Entries() : std::vector<DataNode::Entry>())
            keys += ", " + name;
        value.Fail(Format("expected one of {0}; found \"{1}\"", keys, key));
    }

    // "Path:Class.field" or "Path:key" is short for the override that it spells.
    for (const DataNode& target : std::vector(targets->Items())) {
        // For "Icon/Frame:Image.color" the colon is at 10 and the dot at 5 of "Image.color". The
        // change grows from the inside out: color, then components and Image, then children and
        // "Icon/Frame". Without a colon or dot, npos + 1 is 0 and the whole text is taken.
        const std::string_view text = target.AsText();
        const size_t colon = text.find(':');
        const std::string_view member = text.substr(colon + 1);
        const size_t dot = member.find('.');
        // A bare name must be an object key. An exposed one could lead back to itself and recurse
        // without end.
        if (colon == std::string_view::npos && dot == std::string_view::npos && !IsObjectKey(member)) {
            target.Expected("Class.field, Path:Class.field or Path:key");
        }

        DataNode change = MapOf(member.substr(dot + 1), value);
        if (dot != std::string_view::npos)
            change = MapOf("components", MapOf(member.substr(0, dot), std::move(change)));
        if (colon != std::string_view::npos)
            change = MapOf("children", MapOf(text.substr(0, colon), std::move(change)));
        // If the child's template exposes the key in turn, this call passes the value on to that
        // template's targets.
        Override(object, change);
    }
}

}  // namespace duelgate::tools
