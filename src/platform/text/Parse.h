#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/text/FormatError.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {
namespace detail {

std::optional<bool> ParseBool(std::string_view text);
std::optional<int64_t> ParseInteger(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
std::optional<int32_t> ParseEnum(std::string_view text, const EnumTable& table);
[[noreturn]] void RefuseText(std::string_view text, std::string_view expected);

}  // namespace detail

/// Reads the whole text, less the white space around it, and never by locale: `TryParse<int>(cell).value_or(0)`.
///
/// A number must be finite and fit the type. A bool is "true" or "false" in any case. An enumerator is its exact name
/// or any integer; several names, between commas, are combined as bits.
template <class T>
std::optional<T> TryParse(std::string_view text) {
    if constexpr (std::same_as<T, bool>) {
        return detail::ParseBool(text);
    } else if constexpr (std::same_as<T, float>) {
        return detail::ParseFloat(text);
    } else if constexpr (std::same_as<T, double>) {
        return detail::ParseDouble(text);
    } else if constexpr (NamedEnum<T>) {
        const auto value = detail::ParseEnum(text, EnumTableOf(T{}));
        return value ? std::optional(static_cast<T>(*value)) : std::nullopt;
    } else {
        const auto value = detail::ParseInteger(text);
        return value && std::in_range<T>(*value) ? std::optional(static_cast<T>(*value)) : std::nullopt;
    }
}

/// `TryParse` that throws `FormatError`.
template <class T>
T Parse(std::string_view text) {
    if (const auto value = TryParse<T>(text)) return *value;
    detail::RefuseText(text, std::same_as<T, bool> ? "true or false"
                             : NamedEnum<T>        ? "a known name"
                             : std::integral<T>    ? "an integer in range"
                                                   : "a number");
}

}  // namespace duelgate
