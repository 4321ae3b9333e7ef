#include "platform/math/Random.h"

#include <random>

namespace duelgate {

Random::Random() {
    std::random_device device;
    state = std::uniform_int_distribution<uint64_t>()(device);
}

Random& Random::Shared() {
    static Random shared;
    return shared;
}

int Random::Int(int from, int to) {
    const int64_t span = int64_t{to} - from;
    if (span == 0) return from;
    const auto steps = static_cast<int64_t>(Below(std::abs(span)));
    return static_cast<int>(span > 0 ? from + steps : from - steps);
}

float Random::Float(float from, float to) {
    const double fraction = static_cast<double>(Next() >> 40) * 0x1p-24;  // The 24 bits that a float holds.
    return static_cast<float>(from + (double{to} - from) * fraction);
}

Vec3 Random::InUnitSphere() {
    while (true) {
        const Vec3 point{Float(-1, 1), Float(-1, 1), Float(-1, 1)};
        if (glm::dot(point, point) <= 1) return point;
    }
}

// SplitMix64: neighbouring seeds, such as times or ids, still give unrelated sequences.
uint64_t Random::Next() {
    uint64_t bits = state += 0x9E3779B97F4A7C15;
    bits = (bits ^ bits >> 30) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ bits >> 27) * 0x94D049BB133111EB;
    return bits ^ bits >> 31;
}

// For counts that fit 32 bits, the remainder favours no value by more than one in four billion.
uint64_t Random::Below(uint64_t count) {
    return Next() % count;
}

}  // namespace duelgate
