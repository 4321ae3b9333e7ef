#pragma once

#include <algorithm>
#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/collections/OrderedMap.h"
#include "platform/object/Ref.h"

namespace duelgate {

/// A bag of values of any type, by text key. Every kind of text is kept as a `std::string`. An object or component is
/// kept as a weak handle, and can be read as a `Ref` to any class that it is.
class ObjectDictionary {
public:
    /// Replaces what the key held.
    template <class T>
    void Add(std::string key, T value) {
        dic.Set(std::move(key), Stored(std::move(value)));
    }

    bool Remove(std::string_view key) { return dic.Remove(key); }
    void Clear() { dic.Clear(); }
    bool ContainsKey(std::string_view key) const { return dic.Contains(key); }

    template <class T>
    bool ContainsValue(T value) const {
        const auto wanted = Stored(std::move(value));
        return std::ranges::any_of(dic, [&](const auto& entry) {
            const auto* held = std::any_cast<decltype(wanted)>(&entry.second);
            return held && *held == wanted;
        });
    }

    /// Nothing for a missing key. Throws `std::bad_any_cast` if the value is no `U`.
    template <class U = std::any>
    std::optional<U> TryGetValue(std::string_view key) const {
        const std::any* held = dic.Find(key);
        return held ? std::optional<U>(std::in_place, Read<U>(*held)) : std::nullopt;
    }

    /// Throws `std::out_of_range` for a missing key.
    template <class U = std::any>
    U Item(std::string_view key) const {
        return Read<U>(dic.At(key));
    }

private:
    template <class T>
    static constexpr bool kIsRef = requires(T value) { []<class Target>(Ref<Target>) {}(value); };

    template <class T>
    static auto Stored(T value) {
        if constexpr (std::is_null_pointer_v<T>) {
            return value;
        } else if constexpr (std::is_convertible_v<T, std::string_view>) {
            return std::string(std::move(value));
        } else if constexpr (std::is_pointer_v<T> || kIsRef<T>) {
            return Ref(value).template As<Tracked>();
        } else {
            return value;
        }
    }

    template <class U>
    static U Read(const std::any& held) {
        if constexpr (std::is_same_v<U, std::any>) {
            return held;
        } else if (held.type() == typeid(std::nullptr_t)) {
            return U();
        } else if constexpr (kIsRef<U>) {
            const auto target = std::any_cast<Ref<Tracked>>(held);
            const U converted = target.As<std::remove_pointer_t<decltype(U().Get())>>();
            if (target && !converted) throw std::bad_any_cast();
            return converted;
        } else {
            return std::any_cast<U>(held);
        }
    }

    OrderedMap<std::string, std::any> dic;
};

}  // namespace duelgate
