/*
 * Builds the name table of an enumeration by running its enumerator list as variable declarations,
 * whose constructors note the values, and then cutting the names out of the list's text in the
 * same order.
 */
#include "platform/text/NamedEnum.h"

#include <algorithm>

namespace duelgate {
namespace {

// One list per thread, so tables made at the same time on different threads do not mix their
// values.
thread_local std::vector<int32_t> probedValues;

}  // namespace

EnumTable::Probe::Probe() : Probe(probedValues.empty() ? 0 : probedValues.back() + 1) {}

EnumTable::Probe::Probe(int32_t value) : value(value) {
    probedValues.push_back(value);
}

EnumTable::EnumTable(std::string_view declaration, void (*makeProbes)()) {
    probedValues.clear();
    makeProbes();
    size_t position = 0;
    for (const int32_t value : probedValues) {
        // "NORTH = -1, SOUTH" gives NORTH and SOUTH with -1 and 0. The next name is sought from
        // the next comma, so an initializer must not contain one.
        const size_t begin = declaration.find_first_not_of(", ", position);
        entries.push_back({declaration.substr(begin, declaration.find_first_of(", =", begin) - begin), value});
        position = declaration.find(',', begin);
    }
}

std::string EnumTable::NameOf(int32_t value) const {
    const auto entry = std::ranges::find(entries, value, &Entry::value);
    return entry == entries.end() ? std::to_string(value) : std::string(entry->name);
}

std::optional<int32_t> EnumTable::ValueOf(std::string_view name) const {
    const auto entry = std::ranges::find(entries, name, &Entry::name);
    return entry == entries.end() ? std::nullopt : std::optional(entry->value);
}

}  // namespace duelgate
