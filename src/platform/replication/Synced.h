#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "platform/replication/SyncedState.h"

namespace duelgate {

class CopyMap;
class DataNode;
class Replicated;
struct FieldSite;

template <class T>
struct FieldTraits;

/// The part of `Synced` that does not depend on the type.
class SyncedBase : public SyncedVariable {
public:
    SyncedBase(const SyncedBase&) = delete;
    SyncedBase& operator=(const SyncedBase&) = delete;

protected:
    SyncedBase(Replicated& owner, const std::type_info& declaringClass);
    ~SyncedBase() = default;

    void MarkDirty();
    bool HookRunsOnAssignment() const;

    /// What the hook throws is logged.
    void RunHook(const std::function<void()>& callHook);

private:
    Replicated& owner;
    uint32_t bit;
    bool isInHook = false;
};

/// Makes a `Synced` private: only its component's `PrivateAudience` learns its values, and every other client gets what
/// `of` makes of each, such as whether a secret is there but not what it is.
///
///     Synced<std::string> card{this, "None", PublicForm<std::string>{&Concealed}};
template <class T>
struct PublicForm {
    T (*of)(const T& value);

    /// Every other client gets the type's default.
    static PublicForm Default() {
        return {[](const T&) { return T{}; }};
    }
};

/// A member of a `Replicated` whose value the server sends to the clients. Declare it with `this`, then an optional
/// first value and an optional hook; the order of the declarations is the order on the wire.
///
///     Synced<bool> isDie{this};
///     Synced<int> level{this, 1, &Unit::ChangeLevel};
///
/// Read it like a `T` (`Get()` where a template must see the type) and assign to it like one: on the server a new value
/// goes out at the next send, on a client it stays local. `Describe` can list it like any field.
///
/// The hook is handed the new value while the variable still has the old one. It may store the value itself; it is
/// stored afterwards in any case. A client runs the hook for each change that arrives, but not for the initial state. A
/// host runs it within each assignment, except for one that the hook itself makes.
template <class T>
class Synced final : public SyncedBase {
public:
    using WrappedValue = T;

    template <class Owner>
    explicit Synced(Owner* owner, T initial = {}) : SyncedBase(*owner, typeid(Owner)), value(std::move(initial)) {}

    template <class Owner, class Class, class Parameter>
    Synced(Owner* owner, void (Class::*method)(Parameter)) : Synced(owner, T{}, method) {}

    template <class Owner>
    Synced(Owner* owner, T initial, PublicForm<T> form) : Synced(owner, std::move(initial)) {
        publicForm = form.of;
    }

    template <class Owner, class Class, class Parameter>
    Synced(Owner* owner, T initial, void (Class::*method)(Parameter)) : Synced(owner, std::move(initial)) {
        hook = [owner, method](const T& newValue) { (owner->*method)(newValue); };
    }

    const T& Get() const { return value; }
    operator const T&() const { return value; }
    const T* operator->() const { return &value; }

    /// Numbers and enumerations compare through the conversion; texts and records need this.
    template <class Other>
        requires std::is_class_v<T>
    bool operator==(const Other& other) const {
        return value == other;
    }
    bool operator==(const Synced& other) const
        requires std::is_class_v<T>
    {
        return value == other.value;
    }

    Synced& operator=(T newValue) {
        if (hook && HookRunsOnAssignment()) RunHook([&] { hook(newValue); });
        if (Differs(newValue)) MarkDirty();
        value = std::move(newValue);
        return *this;
    }
    Synced& operator=(const Synced& other) { return *this = other.value; }
    Synced& operator+=(const T& amount) { return *this = static_cast<T>(value + amount); }
    Synced& operator-=(const T& amount) { return *this = static_cast<T>(value - amount); }
    Synced& operator++() { return *this += 1; }
    Synced& operator--() { return *this -= 1; }

private:
    friend struct FieldTraits<Synced>;

    bool Differs(const T& other) const {
        if constexpr (WireRecord<T>) {
            return value.WireFields() != other.WireFields();
        } else {
            return value != other;
        }
    }

    void Write(WireWriter& writer) const override { writer.Write(value); }
    bool IsPrivate() const override { return publicForm != nullptr; }
    void WritePublic(WireWriter& writer) const override {
        if (publicForm) return writer.Write(publicForm(value));
        Write(writer);
    }

    void Read(WireReader& reader, SyncReading reading) override {
        T newValue = reader.Read<T>();
        if (reading == SyncReading::Check || (reading == SyncReading::ReactIfDifferent && !Differs(newValue))) return;
        if (hook && reading != SyncReading::Store) RunHook([&] { hook(newValue); });
        value = std::move(newValue);
    }

    T value;
    std::function<void(const T&)> hook;
    T (*publicForm)(const T&) = nullptr;
};

/// Loading and copying run no hook.
template <class T>
struct FieldTraits<Synced<T>> {
    static void Load(Synced<T>& variable, const DataNode& node, const FieldSite& site) {
        FieldTraits<T>::Load(variable.value, node, site);
    }
    static void Copy(Synced<T>& copy, const Synced<T>& original, const CopyMap&) { copy.value = original.value; }
};

}  // namespace duelgate
