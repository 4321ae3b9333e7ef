#pragma once

#include "platform/object/Component.h"
#include "platform/scene/Scenes.h"

namespace duelgate {

/// Base of a manager that a scene brings along and that then outlives every scene. Loading that scene again brings a
/// second copy, which has to stand back.
template <class T>
class PersistentComponent : public Component {
public:
    /// Empty until one has woken.
    static Ref<T> Instance() { return instance; }

protected:
    /// For `OnWake`: becomes the instance and leaves the scene, or answers false because there already is one.
    [[nodiscard]] bool BecomeInstance() {
        if (instance) return false;
        instance = static_cast<T*>(this);
        Scenes::Keep(GetObject());
        return true;
    }

    /// The instance; if there is none yet, a new one on an object named after the class.
    static Ref<T> FindOrCreate() {
        return instance ? instance : Object::Create(TypeName(typeid(T)))->template AddComponent<T>();
    }

private:
    static inline Ref<T> instance;
};

}  // namespace duelgate
