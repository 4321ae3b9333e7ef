#pragma once

#include <optional>
#include <vector>

#include "platform/collections/OrderedMap.h"
#include "platform/math/Color.h"
#include "platform/math/Curve.h"
#include "platform/math/Scalar.h"
#include "platform/math/Vector.h"
#include "platform/object/Ref.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

class Fields;
class Sprite;

/// Where particles are born. A `Circle` stands in the plane of the screen (x, y); a `Ring` lies on the ground (x, z).
NAMED_ENUM(EmitterShape, Sphere, Circle, Ring, Box);

/// How a particle's picture is turned: to the camera, flat on the ground, standing, or with its top along its way.
/// In a canvas all but `Motion` face the viewer.
NAMED_ENUM(ParticleFacing, Camera, Ground, Upright, Motion);

/// One number, or two between which each particle draws its own.
struct FloatRange {
    FloatRange(float value = 0) : from(value), to(value) {}
    FloatRange(float from, float to) : from(from), to(to) {}
    static FloatRange FromData(const DataNode& node);

    float At(float part) const { return Lerp(from, to, part); }

    float from;
    float to;
};

/// Colours from 0 to 1: one colour, a list that is spread evenly, or a map by place.
class ColorRamp {
public:
    ColorRamp(Color color = kWhite) : stops{{0, color}} {}
    static ColorRamp FromData(const DataNode& node);

    Color At(float place) const;

private:
    struct Stop {
        float place;
        Color color;
    };
    std::vector<Stop> stops;
};

/// All that a template says of an emitter. Times are in seconds, angles in degrees, lengths in the object's units.
struct ParticleSettings {
    void Describe(Fields& fields);

    // The run
    float duration = 1;
    float delay = 0;
    bool loops = false;
    bool playsOnEnable = false;
    float timeScale = 1;
    bool usesRealTime = false;

    // Births
    float rate = 0;
    int burst = 0;  // At the start of each run.
    OrderedMap<float, int> bursts;
    int maxParticles = 200;
    EmitterShape shape = EmitterShape::Sphere;
    float radius = 0;
    Vec3 box{1};
    bool isOnEdge = false;

    /// A burst is spread evenly round a circle or ring, and over the range of `rotation`.
    bool isEven = false;

    /// Without one they fly outward.
    std::optional<Vec3> direction;
    float spread = 0;

    /// Whether they stay behind when the emitter moves.
    bool isInWorldSpace = false;

    // A newborn
    FloatRange lifetime = 1;
    FloatRange speed = 0;
    FloatRange size = 1;
    FloatRange rotation = 0;
    FloatRange spin = 0;
    ColorRamp color;

    // Over its life
    float gravity = 0;
    float drag = 0;
    Curve sizeOverLife = Curve::Constant(1);
    Curve opacityOverLife = Curve::Constant(1);
    ColorRamp colorOverLife;

    // Its picture, which is `size` wide and keeps the sprite's proportions
    Ref<Sprite> sprite;
    ParticleFacing facing = ParticleFacing::Camera;
    float stretch = 1;

    /// Shifts the picture from the particle, in widths along the picture's own axes.
    Vec3 pivot{0};
};

}  // namespace duelgate
