#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/animation/Channel.h"
#include "platform/assets/Asset.h"
#include "platform/math/Curve.h"
#include "platform/storage/DataNode.h"

namespace duelgate {

/// The keys of one property of one object.
struct Track {
    struct Key {
        float seconds = 0;
        KeyValue value;

        /// Shapes the way from the key before to this one; evenly if there is none.
        std::optional<Curve> easing;
    };

    /// Holds the first key before it and the last one after it.
    KeyValue Sample(float seconds) const;

    /// The object, or none if it is missing or has no such property.
    Ref<Object> FindTarget(Object& root) const;

    /// From the animator's object; empty for that object itself.
    std::string path;
    const AnimatedProperty* property = nullptr;
    std::vector<Key> keys;
    SourcePlace place;
};

/// A movement: tracks of keys, and calls that are made on the way.
struct Clip {
    struct Call {
        float seconds = 0;
        DataNode call;
    };

    /// Reads the id of a `SharedClip`, or `tracks`, `calls`, `length` and `loop` from a map.
    static std::shared_ptr<const Clip> Read(const DataNode& node);

    /// Logs each track and call that finds no target in the animated object.
    void VerifyOn(Object& root) const;

    /// Always above 0.
    float seconds = 1;
    bool loops = false;
    std::vector<Track> tracks;
    std::vector<Call> calls;
};

/// A clip that several controllers use.
class SharedClip final : public Asset {
protected:
    void Load(const DataNode& document) override;

private:
    friend struct Clip;
    std::shared_ptr<const Clip> clip;
};

}  // namespace duelgate
