/*
 * Builds the flat geometry of bands. WorldLine and WorldTrail turn their points into knots, with
 * `along` measured by length in the one and by age in the other, and pass them to AddBand, which
 * spreads them into a strip of triangles. The trail gathers its marks in OnLateFrame and reads
 * them in Render, measuring age by the same clock both times.
 */
#include "platform/render/Ribbon.h"

#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/time/Clock.h"

namespace duelgate {

REGISTER_COMPONENT(WorldLine);
REGISTER_COMPONENT(WorldTrail);

void Ribbon::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields.Optional("sprite", sprite);
    fields.Optional("width", width);
    fields.Optional("endColor", endColor);
}

void Ribbon::AddBand(DrawList& list, const Camera& camera, std::span<const Knot> knots) const {
    // A knot on top of the one before has no direction.
    std::vector<Knot> path;
    std::ranges::unique_copy(
        knots, std::back_inserter(path), [](Vec3 a, Vec3 b) { return IsNear(a, b); }, &Knot::position);
    if (path.size() < 2) return;

    std::vector<Vertex> corners;
    std::vector<uint32_t> triangles;
    float length = 0;
    for (uint32_t i = 0; i < path.size(); ++i) {
        const auto [position, along] = path[i];
        const Vec3 before = path[i > 0 ? i - 1 : i].position;
        const Vec3 after = path[i + 1 < path.size() ? i + 1 : i].position;
        // At either end the knot stands in for its missing neighbour, so one difference is zero
        // and the other sets the direction.
        const Vec3 heading = Normalized(position - before) + Normalized(after - position);
        const Vec3 sight = camera.IsOrthographic() ? camera.GetObject()->Forward() : position - camera.Position();
        const Vec3 aside = Normalized(glm::cross(sight, heading)) * width.Evaluate(along) / 2.0f;
        const Color color = Lerp(GetColor(), endColor.value_or(GetColor()), along);
        corners.push_back({position - aside, {along, 0}, color});
        corners.push_back({position + aside, {along, 1}, color});
        // Knot i owns corners 2i and 2i + 1. For i = 1 this gives 0, 1, 3 and 0, 3, 2, the two
        // halves of the first segment.
        if (i > 0) triangles.insert(triangles.end(), {2 * i - 2, 2 * i - 1, 2 * i + 1, 2 * i - 2, 2 * i + 1, 2 * i});
        length += Distance(before, position);
    }
    list.AddTriangles(list.RegionFor(sprite, length, path.front().position), corners, triangles);
}

void WorldLine::Describe(Fields& fields) {
    Ribbon::Describe(fields);
    fields.Optional("points", points);
    fields.Optional("inWorld", isInWorld);
}

void WorldLine::Render(DrawList& list, const Camera& camera) {
    std::vector<Knot> knots;
    float length = 0;
    for (const Vec3 point : points) {
        const Vec3 position = isInWorld ? point : GetObject()->ToWorld(point);
        if (!knots.empty()) length += Distance(knots.back().position, position);
        knots.push_back({position, length});
    }
    // The whole length is known only after the first loop: knots at 0, 1 and 4 become 0, 0.25 and
    // 1.
    for (Knot& knot : knots) knot.along = InverseLerp(0, length, knot.along);
    AddBand(list, camera, knots);
}

void WorldTrail::Describe(Fields& fields) {
    Ribbon::Describe(fields);
    fields.Optional("seconds", seconds);
}

// Adds no second mark while the clock stands still. With `seconds` 0.3 and ages 0, 0.2, 0.35 and
// 0.5, the last mark goes and 0.35 stays.
void WorldTrail::OnLateFrame() {
    if (marks.empty() || marks.front().time < Clock::Now()) marks.push_front({Position(), Clock::Now()});
    // One mark that is too old stays, for the end to glide away from.
    while (marks.size() > 2 && AgeOf(marks[marks.size() - 2]) >= seconds) marks.pop_back();
}

void WorldTrail::OnDisable() {
    Ribbon::OnDisable();
    Clear();
}

void WorldTrail::Render(DrawList& list, const Camera& camera) {
    std::vector<Knot> knots{{Position(), 0}};
    float lastAge = 0;
    for (const Mark& mark : marks) {
        const float age = AgeOf(mark);
        // Cuts the last stretch at the exact age: between marks aged 0.2 and 0.4, a limit of 0.3
        // gives 0.5, so the band ends halfway.
        const float reach = age > seconds ? InverseLerp(lastAge, age, seconds) : 1;
        knots.push_back({Lerp(knots.back().position, mark.position, reach), InverseLerp(0, seconds, age)});
        lastAge = age;
    }
    AddBand(list, camera, knots);
}

float WorldTrail::AgeOf(const Mark& mark) const {
    return static_cast<float>(Clock::Now() - mark.time);
}

}  // namespace duelgate
