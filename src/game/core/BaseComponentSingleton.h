#pragma once

#include "platform/object/Component.h"

namespace duelgate {

/// Base of a component that a scene holds once. The first to wake is the instance, and any other destroys its object.
template <class T>
class BaseComponentSingleton : public Component {
public:
    static Ref<T> Instance() { return instance; }

    /// The instance, if it is a `U`.
    template <class U>
    static Ref<U> GetInstance() {
        return instance.template As<U>();
    }

    /// Makes way for the next one to wake. Nothing is destroyed.
    static void DestoryInst() { instance = nullptr; }

protected:
    /// An override calls this first, and goes on only if `IsInstance`.
    void OnWake() override {
        if (instance) {
            GetObject()->Destroy();
        } else {
            instance = static_cast<T*>(this);
        }
    }

    bool IsInstance() const { return instance.Get() == this; }

private:
    static inline Ref<T> instance;
};

}  // namespace duelgate
