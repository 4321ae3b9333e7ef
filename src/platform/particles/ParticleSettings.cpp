/*
 * Reads an emitter's settings from template data and samples colour ramps. Describe ties each key
 * to a field, the FromData functions parse ranges and ramps, and ColorRamp::At relies on the order
 * that its FromData has checked.
 */
#include "platform/particles/ParticleSettings.h"

#include <algorithm>

#include "platform/object/Fields.h"
#include "platform/render/Sprite.h"

namespace duelgate {

FloatRange FloatRange::FromData(const DataNode& node) {
    const Vec2 bounds = ReadValue<Vec2>(node);
    // The bounds are not sorted: [5, 2] runs from 5 down to 2.
    return {bounds.x, bounds.y};
}

ColorRamp ColorRamp::FromData(const DataNode& node) {
    if (node.IsScalar()) return ReadValue<Color>(node);

    ColorRamp ramp;
    // Removes the white stop that the default constructor puts at 0.
    ramp.stops.clear();
    if (node.IsMap()) {
        for (const auto& [place, color] : ReadValue<OrderedMap<float, Color>>(node))
            ramp.stops.push_back({place, color});
    } else {
        const auto colors = ReadValue<std::vector<Color>>(node);
        // Three colours land at 0, 0.5 and 1.
        for (size_t i = 0; i < colors.size(); ++i)
            ramp.stops.push_back({InverseLerp(0, colors.size() - 1, i), colors[i]});
    }
    // At needs at least one stop and a sorted list. Equal places pass and make a hard step between
    // two colours.
    if (ramp.stops.empty() || !std::ranges::is_sorted(ramp.stops, {}, &Stop::place)) node.Expected("colours in order");
    return ramp;
}

Color ColorRamp::At(float place) const {
    // Finds the first stop beyond the place, so the two blended stops are never at the same one.
    // With stops at 0, 0.5 and 1, a place of 0.75 mixes the last two half and half; outside the
    // stops, the nearest end's colour holds.
    const auto next = std::ranges::upper_bound(stops, place, {}, &Stop::place);
    if (next == stops.begin()) return next->color;
    const Stop& from = *std::prev(next);
    return next == stops.end() ? from.color
                               : Lerp(from.color, next->color, InverseLerp(from.place, next->place, place));
}

// Keys that a template leaves out keep the defaults of the struct. Some keys differ from their
// fields, such as `max` for maxParticles, so a field can be renamed without touching templates,
// but a key cannot.
void ParticleSettings::Describe(Fields& fields) {
    fields.Optional("duration", duration);
    fields.Optional("delay", delay);
    fields.Optional("loop", loops);
    fields.Optional("playOnEnable", playsOnEnable);
    fields.Optional("timeScale", timeScale);
    fields.Optional("realTime", usesRealTime);
    fields.Optional("rate", rate);
    fields.Optional("burst", burst);
    fields.Optional("bursts", bursts);
    fields.Optional("max", maxParticles);
    fields.Optional("shape", shape);
    fields.Optional("radius", radius);
    fields.Optional("box", box);
    fields.Optional("onEdge", isOnEdge);
    fields.Optional("even", isEven);
    fields.Optional("direction", direction);
    fields.Optional("spread", spread);
    fields.Optional("worldSpace", isInWorldSpace);
    fields.Optional("lifetime", lifetime);
    fields.Optional("speed", speed);
    fields.Optional("size", size);
    fields.Optional("rotation", rotation);
    fields.Optional("spin", spin);
    fields.Optional("color", color);
    fields.Optional("gravity", gravity);
    fields.Optional("drag", drag);
    fields.Optional("sizeOverLife", sizeOverLife);
    fields.Optional("opacityOverLife", opacityOverLife);
    fields.Optional("colorOverLife", colorOverLife);
    fields.Optional("sprite", sprite);
    fields.Optional("facing", facing);
    fields.Optional("stretch", stretch);
    fields.Optional("pivot", pivot);
}

}  // namespace duelgate
