#pragma once

#include "platform/input/Input.h"
#include "platform/object/Component.h"

namespace duelgate {

/// A component that can hold the focus. It must give the focus up when it is disabled.
class FocusHandler {
public:
    virtual ~FocusHandler() = default;
    virtual void OnFocusGained() = 0;
    virtual void OnFocusLost() = 0;

    /// Each event of the frame, in order, before the pointer's handlers run.
    virtual void OnInputEvent(const InputEvent& event) = 0;
};

/// Which one component gets the keyboard. A press anywhere outside its object takes the focus away.
class Focus {
public:
    static constexpr int kHookOrder = Input::kHookOrder + 1;

    static Ref<FocusHandler> Holder();
    static void Give(Ref<FocusHandler> handler);
    static void Clear() { Give(nullptr); }

    /// Clears the focus unless its holder is on `object` or above it.
    static void ClearUnlessAround(Ref<Object> object);
};

}  // namespace duelgate
