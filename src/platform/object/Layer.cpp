/*
 * Gives each layer name an index in one table for the whole process, adding a name when it is
 * first used, and combines those indexes into bit masks.
 */
#include "platform/object/Layer.h"

#include <algorithm>
#include <deque>
#include <stdexcept>

#include "platform/storage/DataNode.h"

namespace duelgate {
namespace {

constexpr size_t kMaxLayers = 64;

std::deque<std::string>& LayerNames() {
    // A deque keeps its strings in place as it grows, so references from `Name` stay valid.
    static std::deque<std::string> names{"Default"};
    return names;
}

}  // namespace

Layer::Layer(std::string_view name) {
    auto& names = LayerNames();
    const size_t place = std::ranges::find(names, name) - names.begin();
    // A miss yields the table's size, so this throws only for a new 65th name. Indexes thus end at
    // 63, the highest bit of a mask.
    if (place == kMaxLayers) throw std::length_error("There are too many layers.");
    if (place == names.size()) names.emplace_back(name);
    index = static_cast<uint8_t>(place);
}

Layer Layer::FromData(const DataNode& node) {
    return Layer(node.AsText());
}

const std::string& Layer::Name() const {
    return LayerNames()[index];
}

LayerMask LayerMask::Of(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (const std::string_view name : names) mask = mask | Layer(name);
    return mask;
}

LayerMask LayerMask::FromData(const DataNode& node) {
    if (node.IsScalar() && node.AsText() == "all") return All();
    LayerMask mask;
    for (const DataNode& name : node.Items()) mask = mask | Layer::FromData(name);
    return mask;
}

}  // namespace duelgate
