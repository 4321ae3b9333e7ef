#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace duelgate {

class DataNode;

/// A named group of objects, by which cameras and physics queries choose what they see. There are at most 64.
class Layer {
public:
    /// The layer "Default".
    Layer() = default;
    explicit Layer(std::string_view name);
    static Layer FromData(const DataNode& node);

    const std::string& Name() const;
    bool operator==(const Layer&) const = default;

private:
    friend class LayerMask;
    uint8_t index = 0;
};

/// A set of layers. In content it is a list of names, or "all".
class LayerMask {
public:
    LayerMask() = default;
    LayerMask(Layer layer) : bits(uint64_t{1} << layer.index) {}
    static LayerMask Of(std::initializer_list<std::string_view> names);
    static LayerMask All() { return ~LayerMask(); }
    static LayerMask FromData(const DataNode& node);

    bool Contains(Layer layer) const { return (bits & LayerMask(layer).bits) != 0; }
    LayerMask operator|(LayerMask other) const { return LayerMask(bits | other.bits); }
    LayerMask operator&(LayerMask other) const { return LayerMask(bits & other.bits); }
    LayerMask operator~() const { return LayerMask(~bits); }
    bool operator==(const LayerMask&) const = default;

private:
    explicit LayerMask(uint64_t bits) : bits(bits) {}
    uint64_t bits = 0;
};

}  // namespace duelgate
