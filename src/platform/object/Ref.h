#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace duelgate {

/// The name of a class without its namespaces.
const std::string& TypeName(const std::type_info& type);

/// Tells whether one `Tracked` still exists. No two of them ever have equal lifetimes.
class Lifetime {
public:
    bool IsAlive() const { return generation != 0 && generations[slot] == generation; }
    bool operator==(const Lifetime&) const = default;
    size_t Hash() const { return static_cast<size_t>(generation) << 32 | slot; }

private:
    friend class Tracked;

    // Statics of any lifetime may hold references, so the table is never torn down.
    [[clang::no_destroy]] static inline constinit std::vector<uint32_t> generations;

    uint32_t slot = 0;
    uint32_t generation = 0;
};

/// Base of whatever a `Ref` can point to: objects, components, assets, and any plain class that listens to events or
/// owns routines. Main thread only.
class Tracked {
public:
    Tracked();
    Tracked(const Tracked&) : Tracked() {}
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked() { Expire(); }

    Lifetime GetLifetime() const { return lifetime; }
    const std::string& ClassName() const { return TypeName(typeid(*this)); }

protected:
    /// Empties every reference to this, ahead of the destructor.
    void Expire();

private:
    Lifetime lifetime;
};

/// Thrown when an empty `Ref` is used.
class EmptyRefError : public std::logic_error {
public:
    explicit EmptyRefError(const std::type_info& pointerType);
};

/// A weak handle to a `Tracked`, or to an interface that one implements. It tests false once the target is destroyed,
/// and using an empty one throws. Pass it by value; `T` may be incomplete where it is only stored.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(U* target) : target(target), lifetime(target ? LifetimeOf(*target) : Lifetime()) {}

    template <class U>
        requires(!std::same_as<U, T> && std::convertible_to<U*, T*>)
    Ref(Ref<U> other) : target(other.Get()), lifetime(other.lifetime) {}

    explicit operator bool() const { return target && lifetime.IsAlive(); }

    /// The target, or null. Do not keep the pointer beyond the frame.
    T* Get() const { return lifetime.IsAlive() ? target : nullptr; }

    T& operator*() const {
        if (!*this) throw EmptyRefError(typeid(T*));
        return *target;
    }
    T* operator->() const { return &**this; }

    /// The target as a `U`; empty if it is none.
    template <class U>
    Ref<U> As() const {
        Ref<U> result;
        result.target = dynamic_cast<U*>(Get());
        if (result.target) result.lifetime = lifetime;
        return result;
    }

    Lifetime GetLifetime() const { return lifetime; }

    /// Handles are equal if they were made from the same target, also after it is gone.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return lifetime == other.lifetime;
    }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return !*this; }

private:
    template <class>
    friend class Ref;

    template <class U>
    static Lifetime LifetimeOf(const U& target) {
        if constexpr (std::derived_from<U, Tracked>) {
            return static_cast<const Tracked&>(target).GetLifetime();
        } else {
            return dynamic_cast<const Tracked&>(target).GetLifetime();
        }
    }

    T* target = nullptr;
    Lifetime lifetime;
};

template <class T>
Ref(T*) -> Ref<T>;

/// A callback that calls a method of `owner`, or a function that captures it, for as long as `owner` exists. After that
/// it does nothing and answers a default value. Use it for callbacks that are stored elsewhere.
template <class Owner, class Callable>
auto WhileAlive(Owner* owner, Callable callable) {
    return [owner = Ref(owner), callable = std::move(callable)]<class... Arguments>(Arguments&&... arguments) {
        const auto call = [&] {
            if constexpr (std::is_member_function_pointer_v<Callable>) {
                return std::invoke(callable, *owner, std::forward<Arguments>(arguments)...);
            } else {
                return callable(std::forward<Arguments>(arguments)...);
            }
        };
        return owner ? call() : decltype(call())();
    };
}

}  // namespace duelgate

template <class T>
struct std::hash<duelgate::Ref<T>> {
    size_t operator()(const duelgate::Ref<T>& ref) const { return ref.GetLifetime().Hash(); }
};
