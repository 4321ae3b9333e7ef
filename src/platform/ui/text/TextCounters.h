#pragma once

#include <cstdint>

namespace duelgate {

/// The work that text has cost since the program started. None of it grows while a screen stands still.
struct TextCounters {
    int64_t layouts = 0;
    int64_t meshes = 0;
    int64_t glyphsRendered = 0;

    int64_t Total() const { return layouts + meshes + glyphsRendered; }

    static TextCounters& Shared() {
        static TextCounters counters;
        return counters;
    }
};

}  // namespace duelgate
