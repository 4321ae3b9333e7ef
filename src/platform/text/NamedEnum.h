#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// Declares a 32-bit `enum class` whose enumerators are known by name, to log lines, content and parsing:
///
///     NAMED_ENUM(FieldType, NORTH = -1, SOUTH, NONE);
#define NAMED_ENUM(Name, ...) DUELGATE_NAMED_ENUM(inline, Name, __VA_ARGS__)

/// `NAMED_ENUM` for an enumeration inside a class.
#define NAMED_MEMBER_ENUM(Name, ...) DUELGATE_NAMED_ENUM(friend, Name, __VA_ARGS__)

// The enumerator list is read a second time as a list of variables, which note their values as they are made.
#define DUELGATE_NAMED_ENUM(specifier, Name, ...)                                                                    \
    enum class Name : int32_t { __VA_ARGS__ };                                                                       \
    [[maybe_unused]] specifier const ::duelgate::EnumTable& EnumTableOf(Name) {                                      \
        static const ::duelgate::EnumTable table(#__VA_ARGS__,                                                       \
                                                 [] { [[maybe_unused]] ::duelgate::EnumTable::Probe __VA_ARGS__; }); \
        return table;                                                                                                \
    }                                                                                                                \
    static_assert(true)

namespace duelgate {

/// The names and values of one enumeration, in declaration order.
class EnumTable {
public:
    struct Entry {
        std::string_view name;
        int32_t value;
    };

    /// Stands in for an enumerator while a table is made.
    class Probe {
    public:
        Probe();
        Probe(int32_t value);
        Probe(const Probe& other) : Probe(other.value) {}
        operator int32_t() const { return value; }

    private:
        int32_t value;
    };

    EnumTable(std::string_view declaration, void (*makeProbes)());

    /// The first name of the value, or its digits if it has none.
    std::string NameOf(int32_t value) const;
    std::optional<int32_t> ValueOf(std::string_view name) const;
    const std::vector<Entry>& Entries() const { return entries; }

private:
    std::vector<Entry> entries;
};

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires(T value) { EnumTableOf(value); };

template <NamedEnum E>
std::string NameOf(E value) {
    return EnumTableOf(value).NameOf(static_cast<int32_t>(value));
}

/// The enumerator of exactly that name.
template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
    const auto value = EnumTableOf(E{}).ValueOf(name);
    return value ? std::optional(static_cast<E>(*value)) : std::nullopt;
}

template <NamedEnum E>
std::vector<E> EnumValues() {
    std::vector<E> values;
    for (const auto& entry : EnumTableOf(E{}).Entries()) values.push_back(static_cast<E>(entry.value));
    return values;
}

// Enumerations also serve as bit sets.

template <NamedEnum E>
constexpr E operator|(E a, E b) {
    return static_cast<E>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

template <NamedEnum E>
constexpr E operator&(E a, E b) {
    return static_cast<E>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}

template <NamedEnum E>
constexpr E operator~(E a) {
    return static_cast<E>(~static_cast<int32_t>(a));
}

template <NamedEnum E>
constexpr E& operator|=(E& a, E b) {
    return a = a | b;
}

template <NamedEnum E>
constexpr E& operator&=(E& a, E b) {
    return a = a & b;
}

template <NamedEnum E>
constexpr bool HasAny(E value, E mask) {
    return (value & mask) != E{};
}

template <NamedEnum E>
constexpr bool HasAll(E value, E mask) {
    return (value & mask) == mask;
}

}  // namespace duelgate
