#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/text/FormatError.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

/// A type that says how it is printed.
template <class T>
concept HasText = requires(const T& value) {
    { value.ToText() } -> std::same_as<std::string>;
};

/// A type that stands for the value that its `Get` answers, and is printed as that.
template <class T>
concept WrapsValue = requires { typename T::WrappedValue; };

/// One value of a `Format` call. It lives no longer than that call.
struct FormatArgument {
    FormatArgument(std::same_as<bool> auto flag) : value(flag) {}
    FormatArgument(std::same_as<char> auto letter) : value(std::string(1, letter)) {}
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    FormatArgument(T number) : value(static_cast<int64_t>(number)) {}
    FormatArgument(float number) : value(number) {}
    FormatArgument(double number) : value(number) {}
    FormatArgument(const std::convertible_to<std::string_view> auto& text) : value(std::string_view(text)) {}
    FormatArgument(NamedEnum auto enumerator) : value(NameOf(enumerator)) {}
    FormatArgument(const HasText auto& object) : value(object.ToText()) {}
    FormatArgument(const WrapsValue auto& wrapper) : FormatArgument(wrapper.Get()) {}

    std::variant<bool, int64_t, float, double, std::string_view, std::string> value;
};

std::string FormatArguments(std::string_view pattern, std::span<const FormatArgument> arguments);

/// Fills the numbered places of a pattern: `{0}`, `{0:00}`, `{0:0.0}`, `{1,2:D2}`, `{0:#,0.###}`. Never by locale.
/// `{{` and `}}` are braces; NumberFormat.h lists the formats. A malformed pattern or a missing value throws
/// `FormatError`.
template <class... Values>
std::string Format(std::string_view pattern, const Values&... values) {
    return FormatArguments(pattern, std::array<FormatArgument, sizeof...(Values)>{FormatArgument(values)...});
}

/// The text that `{0}` gives.
std::string ToText(const auto& value) {
    return Format("{0}", value);
}

}  // namespace duelgate
