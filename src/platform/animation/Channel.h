#pragma once

#include <string_view>

#include "platform/math/Vector.h"
#include "platform/object/Ref.h"

namespace duelgate {

class DataNode;
class Object;
class Sprite;

/// What a key holds: up to three numbers, or a sprite.
struct KeyValue {
    Vec3 numbers{0};
    Ref<Sprite> sprite;

    bool operator==(const KeyValue&) const = default;
};

/// One value of an object that clips can drive.
struct Channel {
    /// What the object must have, in the words of an error message.
    std::string_view need;
    bool (*isOn)(const Object&);
    KeyValue (*read)(const Object&);
    void (*write)(Object&, const KeyValue&);

    /// Whether the value jumps from key to key.
    bool isStepped = false;
};

/// A name by which a track drives a channel.
struct AnimatedProperty {
    /// How the keyed value and the object's own make the result.
    enum class Blend { Replace, Add, Multiply };

    /// Throws at `place` if there is no such property.
    static const AnimatedProperty& Named(std::string_view name, const DataNode& place);

    KeyValue Combine(const KeyValue& own, const KeyValue& keyed) const;

    std::string_view name;
    const Channel* channel;
    KeyValue (*parse)(const DataNode&);
    Blend blend = Blend::Replace;
};

}  // namespace duelgate
