#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/object/Ref.h"

namespace duelgate {

/// A call that a template binds to an event. It is handed the event's first argument, if there is one.
struct BoundCall {
    Ref<Tracked> target;
    std::function<void(Tracked& target, const void* argument)> call;
};

template <class Signature = void()>
class Event;

/// A list of listeners, called in the order in which they were added. Raising calls those that were listed when it
/// began, whatever they add or remove, and skips any whose owner is destroyed. A listener may destroy the event, and
/// may leave out all the arguments.
template <class Result, class... Arguments>
class Event<Result(Arguments...)> {
public:
    /// Adds a method of `owner`, or a function that captures it. `owner` is a `Tracked`.
    template <class Owner, class Callable>
    void Add(Owner* owner, Callable callable) {
        const Identity identity = IdentityOf(callable);
        if constexpr (std::is_member_function_pointer_v<Callable>) {
            Append({Ref(owner).GetLifetime(), true, identity, Adapt(std::bind_front(callable, owner))});
        } else {
            Append({Ref(owner).GetLifetime(), true, identity, Adapt(std::move(callable))});
        }
    }

    /// Adds a function that depends on nothing that could go before the event does.
    template <class Callable>
    void Add(Callable callable) {
        const Identity identity = IdentityOf(callable);
        Append({{}, false, identity, Adapt(std::move(callable))});
    }

    /// Removes the last listener that was added with this owner and method.
    template <class Owner, class Method>
    void Remove(Owner* owner, Method method) {
        RemoveLast(Ref(owner).GetLifetime(), IdentityOf(method));
    }
    void Remove(Result (*function)(Arguments...)) { RemoveLast({}, IdentityOf(function)); }

    template <class Owner>
    void RemoveAllOf(Owner* owner) {
        std::erase_if(Edit(), [gone = Ref(owner).GetLifetime()](const Listener& each) { return each.owner == gone; });
    }

    /// Removes all but the calls that a template bound.
    void RemoveAll() { listeners.reset(); }

    template <class Owner, class Method>
    bool Has(Owner* owner, Method method) const {
        return listeners && std::ranges::any_of(*listeners, [&](const Listener& each) {
                   return each.Is(Ref(owner).GetLifetime(), IdentityOf(method));
               });
    }

    /// How many calls raising would make.
    int Count() const {
        return static_cast<int>(bound.size()) + (listeners ? std::ranges::count_if(*listeners, &Listener::IsAlive) : 0);
    }
    explicit operator bool() const { return Count() > 0; }

    /// Answers with the last listener's value, or without one with a default value.
    Result Raise(Arguments... arguments) const {
        const auto snapshot = listeners;
        if constexpr (std::is_void_v<Result>) {
            const void* const addresses[] = {std::addressof(arguments)..., nullptr};
            for (const BoundCall& each : std::vector(bound)) {
                if (each.target) each.call(*each.target, addresses[0]);
            }
            ForEach(snapshot, [&](const Function& call) { call(arguments...); });
        } else {
            Result result{};
            ForEach(snapshot, [&](const Function& call) { result = call(arguments...); });
            return result;
        }
    }

    /// The calls that a template bound. They come first.
    std::vector<BoundCall>& BoundCalls() { return bound; }
    const std::vector<BoundCall>& BoundCalls() const { return bound; }

private:
    using Function = std::function<Result(Arguments...)>;
    using Identity = std::array<std::byte, 2 * sizeof(void*)>;  // A method or function pointer; zero for a lambda.

    struct Listener {
        Lifetime owner;
        bool hasOwner;
        Identity identity;
        Function call;

        bool IsAlive() const { return !hasOwner || owner.IsAlive(); }
        bool Is(Lifetime otherOwner, const Identity& other) const { return owner == otherOwner && identity == other; }
    };
    using Listeners = std::vector<Listener>;

    template <class Callable>
    static Identity IdentityOf(const Callable& callable) {
        Identity identity{};
        if constexpr (std::is_member_function_pointer_v<Callable> || std::is_pointer_v<Callable>) {
            std::memcpy(identity.data(), static_cast<const void*>(&callable), sizeof callable);
        }
        return identity;
    }

    template <class Callable>
    static Function Adapt(Callable callable) {
        if constexpr (std::is_invocable_v<Callable&, Arguments...>) {
            return callable;
        } else {
            return [callable = std::move(callable)](Arguments...) mutable { return callable(); };
        }
    }

    static void ForEach(const std::shared_ptr<Listeners>& snapshot, auto visit) {
        if (!snapshot) return;
        for (const Listener& listener : *snapshot) {
            if (listener.IsAlive()) visit(listener.call);
        }
    }

    /// The list to change: a copy, if a raise is walking the present one.
    Listeners& Edit() {
        if (listeners.use_count() != 1) listeners = std::make_shared<Listeners>(listeners ? *listeners : Listeners());
        std::erase_if(*listeners, [](const Listener& listener) { return !listener.IsAlive(); });
        return *listeners;
    }

    void Append(Listener listener) { Edit().push_back(std::move(listener)); }

    void RemoveLast(Lifetime owner, const Identity& identity) {
        Listeners& list = Edit();
        const auto found =
            std::find_if(list.rbegin(), list.rend(), [&](const Listener& each) { return each.Is(owner, identity); });
        if (found != list.rend()) list.erase(std::next(found).base());
    }

    std::shared_ptr<Listeners> listeners;
    std::vector<BoundCall> bound;
};

}  // namespace duelgate
