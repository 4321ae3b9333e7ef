#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/object/Component.h"

namespace duelgate {

/// Decides when components wake, run and die. Only the platform calls it.
///
/// Any callback may activate, deactivate or destroy anything. So each step compares a component's state with what it
/// should be at that moment, and never trusts what was true before the last callback.
class Lifecycle {
public:
    using Callback = void (Component::*)();

    /// An object to hang a scene or a template under. Nothing below it is active until `Open`.
    static std::unique_ptr<Object> MakeHolder();
    static void Open(Object& holder);

    /// Destroys everything under a holder.
    static void Close(Object& holder);

    /// Frees a destroyed object at the end of the frame.
    static void Bury(std::unique_ptr<Tracked> remains);

    /// Follows a change of the object's flag or parent.
    static void RefreshActivity(Object& object);
    static void RefreshRunning(Component& component);

    /// Wakes, then enables, those that are due.
    static void Activate(const std::vector<Ref<Component>>& components);

    /// Takes an object or a component.
    static void DestroyLater(Ref<Tracked> target, float seconds);
    static void Destroy(Object& object);

    /// Whether the object, or one above it, is to be destroyed at the end of the frame.
    static bool IsDoomed(const Object& object);

    // The frame loop's steps.
    static void RunStarts();
    static void RunOnStarted(Callback callback, const char* callbackName);
    static void DestroyDue();
    static void FreeRemains();

    /// Calls back each of the components that still exists.
    static void Notify(const std::vector<Ref<Component>>& components, Callback callback, const char* callbackName);

    /// "Class on Path/Of/Object", for log lines.
    static std::string Label(const Component& component);

private:
    static void Call(Component& component, Callback callback, const char* callbackName);
    static void SpreadActivity(Object& object, bool active, std::vector<Ref<Component>>& affected);
    static void Destroy(Component& component);
    static bool FinishWithin(Object& top);
    static void Finish(Component& component);
    static void Expire(Object& object);
};

}  // namespace duelgate
