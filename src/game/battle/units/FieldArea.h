#pragma once

namespace duelgate {

// PENDING: the component that holds the placement grid, and measures its tiles when it wakes.
class FieldArea {
public:
    /// World units to a tile, the unit of every distance in the tables.
    static inline float tileSizeAvg = 2;
};

}  // namespace duelgate
