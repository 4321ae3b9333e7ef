#pragma once

#include <charconv>
#include <string_view>

namespace duelgate {

/// "Row" or "Row#2": how content tells apart siblings of one name, and components of one class.
struct NumberedName {
    explicit NumberedName(std::string_view text) : name(text.substr(0, text.find('#'))) {
        if (name.size() < text.size()) std::from_chars(text.begin() + name.size() + 1, text.end(), number);
    }

    /// Call with each candidate in turn; true at the one that is meant.
    bool CountsDownAt(std::string_view candidate) { return candidate == name && --number == 0; }

    std::string_view name;
    int number = 1;
};

}  // namespace duelgate
