#pragma once

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/math/Vector.h"

namespace duelgate {

/// Random numbers for play, not for secrets. A seed gives the same sequence on every machine, which the standard
/// library's distributions do not promise.
class Random {
public:
    /// Seeded unpredictably.
    Random();
    explicit Random(uint64_t seed) : state(seed) {}

    /// The main thread's generator. Screens reseed it, so whatever must stay fair or repeatable has its own.
    static Random& Shared();

    void Seed(uint64_t seed) { state = seed; }

    /// From `from` up or down to `to`, which is left out. An empty range gives `from`.
    int Int(int from, int to);

    /// Between the two bounds, in either order.
    float Float(float from = 0, float to = 1);

    Vec3 InUnitSphere();

    /// One of the items; throws `std::out_of_range` if there is none.
    template <class T>
    T Pick(const std::vector<T>& items) {
        if (items.empty()) throw std::out_of_range("There is nothing to pick from.");
        return items[Below(items.size())];
    }

    template <class T>
    void Shuffle(std::vector<T>& items) {
        for (size_t left = items.size(); left > 1; --left) std::swap(items[left - 1], items[Below(left)]);
    }

private:
    uint64_t Next();
    uint64_t Below(uint64_t count);

    uint64_t state;
};

}  // namespace duelgate
