#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/animation/Clip.h"

namespace duelgate {

/// Shows one clip at a time on an object and its children, and remembers their own values: relative tracks start from
/// those, and they come back when no track drives them any more. What code sets meanwhile becomes the own value.
///
/// Switching an object and making a call run game code, which may in turn start another clip or stop this one.
class ClipPlayer {
public:
    void Start(Object& root, std::shared_ptr<const Clip> newClip);
    void Stop();

    /// Poses the objects at so many clip lengths from the start, and makes the calls that were passed on the way.
    void Show(double progress);

private:
    struct Binding {
        Ref<Object> target;
        const Track* track = nullptr;
        KeyValue own;
        std::optional<KeyValue> written;
    };

    static void Restore(const std::vector<Binding>& released);
    void Write(size_t index, float seconds);
    void MakeCall(const DataNode& call) const;

    Ref<Object> root;
    std::shared_ptr<const Clip> clip;
    std::vector<Binding> bindings;
    std::optional<double> shownProgress;
    unsigned run = 0;  // Counts starts and stops.
};

}  // namespace duelgate
