#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/object/Component.h"
#include "platform/storage/DataNode.h"

namespace duelgate {

class CopyMap;

/// Makes trees of objects from content and from other trees. Only the platform and tests call it.
class ObjectBuilder {
public:
    /// The keys of an object in content.
    static constexpr std::array<std::string_view, 13> kObjectKeys{
        "active", "tag",    "layer", "position", "rotation",   "scale",   "anchor",
        "pivot",  "offset", "size",  "margin",   "components", "children"};

    /// Builds named objects under a parent that is not active in the hierarchy. Mistakes are logged with their places,
    /// and whatever is sound is built. The packer has already resolved `use`.
    static void Build(const std::vector<DataNode::Entry>& objects, Object& parent);

    /// Makes a copy that is switched off.
    static Ref<Object> Copy(const Object& original, Object& parent);

    /// Resolves a path of content: "." is the object, ".." its parent, and any other path is tried below the object and
    /// then below each object above it.
    static Ref<Object> FindNearest(Object& start, std::string_view path);

private:
    struct Unloaded {
        Ref<Component> component;
        DataNode fields;
    };

    static void BuildObject(std::string_view name, const DataNode& node, Object& parent,
                            std::vector<Unloaded>& unloaded);
    static void BuildComponent(std::string_view name, DataNode fields, Object& object, std::vector<Unloaded>& unloaded);
    static void BuildRect(const DataNode& node, Object& object);
    static std::unique_ptr<Object> CopyShape(const Object& original, CopyMap& map);
};

}  // namespace duelgate
