/*
 * Turns queued window events into a steady picture of the input for one frame. Queue only stores
 * an event; the hook in the Input phase runs TakeEvents, which clears the last frame's changes and
 * applies events from the front until MustWait holds one back. The queries then read the shared
 * state, which stays the same until the next Input phase, except for the clipboard, text area and
 * composition count, which change at once. Nothing here locks, so all calls belong on one thread.
 */
#include "platform/input/Input.h"

#include <deque>
#include <set>
#include <utility>

#include "platform/loop/FrameLoop.h"

namespace duelgate {
namespace {

/// Keys or buttons: which are held, and which changed in this frame.
template <class Id>
struct Switches {
    // Only a real change counts. A repeated key is already in the set, so it is not pressed anew,
    // and the release of something not held is ignored.
    void Set(Id id, bool isDown) {
        if (isDown && down.insert(id).second) pressed.insert(id);
        if (!isDown && down.erase(id) > 0) released.insert(id);
    }

    void BeginFrame() {
        pressed.clear();
        released.clear();
    }

    std::set<Id> down, pressed, released;
};

struct State {
    std::deque<InputEvent> queue;
    std::vector<InputEvent> events;

    Switches<Key> keys;
    Switches<MouseButton> buttons;
    Vec2 position{0};
    Vec2 lastPosition{0};
    Vec2 wheel{0};
    bool wasTouchCancelled = false;

    std::optional<Rect> textArea;
    int compositionResets = 0;
    std::string clipboard;
    std::function<std::string()> readClipboard;
    std::function<void(const std::string&)> writeClipboard;
};

State state;

/// Whether taking the event now would hide something that this frame already holds.
bool MustWait(const InputEvent& event) {
    // A button change or a cancelled touch closes the frame to all further events, so the position
    // stays where it happened.
    if (!state.buttons.pressed.empty() || !state.buttons.released.empty() || state.wasTouchCancelled) return true;
    if (const auto* change = std::get_if<KeyChanged>(&event)) {
        // A key's press and release may share a frame, as each has its own set. In down, up, down,
        // the second press would vanish in the set that holds the first, so it waits.
        return change->isDown && state.keys.released.contains(change->key);
    }
    // Lets FirstTouch answer Moved in this frame before the button change ends the touch in a
    // later one.
    const bool isTouchMoving = Input::IsDown(MouseButton::Primary) && state.position != state.lastPosition;
    return isTouchMoving && std::holds_alternative<MouseButtonChanged>(event);
}

void Apply(const MouseMoved& event) {
    state.position = event.position;
}

void Apply(const MouseButtonChanged& event) {
    // The event brings its own position, so a press counts at the right place even if no move came
    // before it.
    state.position = event.position;
    state.buttons.Set(event.button, event.isDown);
}

void Apply(const WheelTurned& event) {
    state.wheel += event.notches;
}

void Apply(const KeyChanged& event) {
    state.keys.Set(event.key, event.isDown);
}

void Apply(const InputInterrupted&) {
    // Must be read before the next line empties the held buttons.
    state.wasTouchCancelled = Input::IsDown(MouseButton::Primary);
    // Emptied directly, not through Set, so that no release is reported.
    state.buttons.down.clear();
    state.keys.down.clear();
}

// Text leaves no state: its reader walks the frame's events.
void Apply(const TextTyped&) {}
void Apply(const TextComposed&) {}

void TakeEvents() {
    state.events.clear();
    state.keys.BeginFrame();
    state.buttons.BeginFrame();
    // Taken before any event is applied, so the delta covers just this frame's movement.
    state.lastPosition = state.position;
    state.wheel = Vec2(0);
    state.wasTouchCancelled = false;

    // Stops at the first event that must wait, which keeps the order. With a press and a release
    // queued together, this frame takes the press and the next one the release.
    while (!state.queue.empty() && !MustWait(state.queue.front())) {
        std::visit([](const auto& event) { Apply(event); }, state.queue.front());
        // Moved only after it was applied, since Apply still reads it.
        state.events.push_back(std::move(state.queue.front()));
        state.queue.pop_front();
    }
}

const FrameHook takeEvents(FramePhase::Input, TakeEvents, Input::kHookOrder);
const FrameHook reset(FramePhase::Shutdown, [] { state = {}; });

}  // namespace

std::optional<Touch> Input::FirstTouch() {
    const Vec2 delta = state.position - state.lastPosition;
    if (state.wasTouchCancelled) return Touch{TouchStage::Cancelled, state.position, delta};
    // The delta is zero because the way to the point of the press is not part of the touch.
    if (WasPressed(MouseButton::Primary)) return Touch{TouchStage::Began, state.position, Vec2(0)};
    // Comes before the IsDown check: a released button is no longer held, and the end of the touch
    // would go unreported.
    if (WasReleased(MouseButton::Primary)) return Touch{TouchStage::Ended, state.position, delta};
    if (!IsDown(MouseButton::Primary)) return std::nullopt;
    return Touch{delta == Vec2(0) ? TouchStage::Stationary : TouchStage::Moved, state.position, delta};
}

Vec2 Input::MousePosition() {
    return state.position;
}

Vec2 Input::WheelNotches() {
    return state.wheel;
}

bool Input::IsDown(MouseButton button) {
    return state.buttons.down.contains(button);
}

bool Input::WasPressed(MouseButton button) {
    return state.buttons.pressed.contains(button);
}

bool Input::WasReleased(MouseButton button) {
    return state.buttons.released.contains(button);
}

bool Input::IsDown(Key key) {
    return state.keys.down.contains(key);
}

bool Input::WasPressed(Key key) {
    return state.keys.pressed.contains(key);
}

bool Input::WasReleased(Key key) {
    return state.keys.released.contains(key);
}

const std::vector<InputEvent>& Input::Events() {
    return state.events;
}

std::string Input::Clipboard() {
    return state.readClipboard ? state.readClipboard() : state.clipboard;
}

void Input::SetClipboard(const std::string& text) {
    // The program's own copy is kept as well, so it is there if the system's clipboard is
    // disconnected later.
    state.clipboard = text;
    if (state.writeClipboard) state.writeClipboard(text);
}

std::optional<Rect> Input::TextArea() {
    return state.textArea;
}

void Input::SetTextArea(std::optional<Rect> area) {
    state.textArea = area;
}

int Input::CompositionResets() {
    return state.compositionResets;
}

void Input::ResetComposition() {
    // A count needs nobody to clear it, as a flag would.
    ++state.compositionResets;
}

void Input::Queue(InputEvent event) {
    state.queue.push_back(std::move(event));
}

bool Input::HasQueuedEvents() {
    return !state.queue.empty();
}

void Input::ConnectClipboard(std::function<std::string()> read, std::function<void(const std::string&)> write) {
    state.readClipboard = std::move(read);
    state.writeClipboard = std::move(write);
}

}  // namespace duelgate
