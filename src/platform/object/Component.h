#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/object/Object.h"
#include "platform/routine/Routine.h"

/// Lets content name a component class. Put it in the class's source file.
#define REGISTER_COMPONENT(Class) DUELGATE_REGISTER(::duelgate::Component, Class, #Class)

namespace duelgate {

class Fields;

/// One part of an object's behaviour. Derive from it, list the template's fields in `Describe`, override the callbacks
/// that you need, and register the class with `REGISTER_COMPONENT`.
///
/// Whatever a callback throws is logged, and the frame goes on. A constructor only sets defaults: it also runs for
/// templates, and before the component has its object.
class Component : public Tracked {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// Lists what a template can set. The same list loads a template, makes a copy and finds mistakes in content; a
    /// member that is not listed starts afresh in a copy.
    virtual void Describe(Fields&) {}

    Ref<Object> GetObject() const { return object; }

    /// A disabled component gets no frame callbacks, but its routines go on.
    bool IsEnabled() const { return isEnabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return isEnabled && object && object->IsActiveInHierarchy(); }

    /// Takes this component off its object at the end of the frame.
    void DestroyComponent();

    /// Runs a routine up to its first wait, with this component as its host: it ends when the host's object is
    /// deactivated or destroyed, and does not start on an inactive one.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    /// Calls `action` after so many game seconds, as a routine of this host.
    RoutineHandle CallAfter(float seconds, std::function<void()> action);

    // Short forms for the component's object.

    const std::string& Name() const { return object->Name(); }
    bool IsActive() const { return object->IsActive(); }
    bool IsActiveInHierarchy() const { return object->IsActiveInHierarchy(); }
    void SetActive(bool active) { object->SetActive(active); }
    Vec3 Position() const { return object->Position(); }
    void SetPosition(Vec3 position) { object->SetPosition(position); }
    Quat Rotation() const { return object->Rotation(); }
    void SetRotation(Quat rotation) { object->SetRotation(rotation); }
    Ref<UiRect> GetRect() const { return object->GetRect(); }

    template <class T>
    Ref<T> FindComponent() const {
        return object->FindComponent<T>();
    }
    template <class T>
    Ref<T> FindInChildren(Inactive inactive = Inactive::Skip) const {
        return object->FindInChildren<T>(inactive);
    }
    template <class T>
    Ref<T> FindInParents() const {
        return object->FindInParents<T>();
    }

protected:
    /// Once, inside the call that first activates the object, even if the component is disabled. All wakes of that call
    /// come before its enables, parents before children.
    virtual void OnWake() {}
    virtual void OnEnable() {}

    /// Once, before the first frame callback.
    virtual void OnStart() {}

    /// Also before destruction and when the scene is unloaded, while the other objects can still be read.
    virtual void OnDisable() {}

    /// The object has ceased to be active. Unlike `OnDisable` it also comes to a disabled component.
    virtual void OnDeactivated() {}

    /// Only if the component has woken.
    virtual void OnDestroy() {}

    // In the order of a frame.
    virtual void OnFixedStep() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnAfterLayout() {}

    virtual void OnPause(bool /*isPaused*/) {}
    virtual void OnFocus(bool /*hasFocus*/) {}
    virtual void OnQuit() {}

    // These come whether or not the object is active, and also in templates.

    /// The fields of the whole template, scene or copy are set, and nothing of it has woken yet.
    virtual void OnLoaded() {}

    /// After loading from content: throw to refuse field values that do not go together.
    virtual void Verify() const {}

    /// This object, or one above it, has a new parent.
    virtual void OnParentChanged() {}

    /// A child came, went, changed its place or size, or was switched on or off.
    virtual void OnChildrenChanged() {}

    /// The size or pivot of the object's `UiRect` changed.
    virtual void OnResized() {}

private:
    friend class FrameLoop;
    friend class Lifecycle;
    friend class Object;
    friend class ObjectBuilder;
    friend class UiRect;

    enum class Stage : uint8_t { Asleep, Waking, Awake, Started, Destroyed };

    Ref<Object> object;
    ClassRegistry<Component>::Factory factory = nullptr;
    std::vector<RoutineHandle> routines;
    Stage stage = Stage::Asleep;
    bool isEnabled = true;
    bool isRunning = false;  // Between `OnEnable` and `OnDisable`.
};

}  // namespace duelgate
