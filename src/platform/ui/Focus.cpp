/*
 * Keeps the one component that receives input events and hands it those of each frame. `Give`
 * empties the holder, tells the last one, and only then installs and tells the new one; `Clear` is
 * the same with nothing to install.
 */
#include "platform/ui/Focus.h"

#include <utility>

#include "platform/log/Guard.h"
#include "platform/loop/FrameLoop.h"

namespace duelgate {
namespace {

Ref<FocusHandler> holder;

void Call(const std::function<void()>& action) {
    Guard(action, [] { return "a focus handler"; });
}

void DeliverEvents() {
    for (const InputEvent& event : Input::Events()) {
        // The holder is read anew for each event, so a handler that moves the focus sends the rest
        // of the frame's events to the new holder.
        if (holder) Call([&] { holder->OnInputEvent(event); });
    }
}

const FrameHook deliverEvents(FramePhase::Input, DeliverEvents, Focus::kHookOrder);

}  // namespace

Ref<FocusHandler> Focus::Holder() {
    return holder;
}

void Focus::Give(Ref<FocusHandler> handler) {
    if (holder == handler) return;
    // With the holder already empty, a `Clear` from inside `OnFocusLost` does nothing and cannot
    // notify it twice.
    if (const Ref<FocusHandler> last = std::exchange(holder, nullptr)) Call([&] { last->OnFocusLost(); });

    // A listener of the last holder may have placed the focus itself, or closed the new holder's window.
    const Ref<Component> component = handler.As<Component>();
    if (holder || !component || !component->IsActiveAndEnabled()) return;
    holder = handler;
    Call([&] { handler->OnFocusGained(); });
}

void Focus::ClearUnlessAround(Ref<Object> object) {
    const Ref<Component> component = holder.As<Component>();
    if (component && !(object && object->IsWithin(component->GetObject()))) Clear();
}

}  // namespace duelgate
