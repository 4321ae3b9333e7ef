#pragma once

#include <memory>

#include "platform/loop/FrameLoop.h"

namespace duelgate {

/// A static whose value is made on first use and dropped when the `Runtime` ends, so that the next one starts afresh:
///
///     static inline PerRun<std::vector<std::string>> recentKeys;
///
/// A lone `Ref` needs none: it empties by itself.
template <class T>
class PerRun {
public:
    T& operator*() {
        if (!value) value = std::make_unique<T>();
        return *value;
    }
    T* operator->() { return &**this; }

private:
    std::unique_ptr<T> value;
    FrameHook drop{FramePhase::Shutdown, [this] { value.reset(); }};
};

}  // namespace duelgate
