#pragma once

#include <tuple>

/// Lets a record travel: names its fields once, in the order in which they are written and read. The record needs a
/// default constructor.
///
///     struct HandSlot {
///         std::string cardKey;
///         int level = 0;
///
///         WIRE_FIELDS(cardKey, level);
///     };
#define WIRE_FIELDS(...)              \
    auto WireFields() {               \
        return std::tie(__VA_ARGS__); \
    }                                 \
    auto WireFields() const {         \
        return std::tie(__VA_ARGS__); \
    }                                 \
    static_assert(true)
