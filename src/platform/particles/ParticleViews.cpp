/*
 * Draws an emitter's particles as one quad each, either in the world for a camera or within an
 * interface object's own plane. Both components look up the emitter on their object at each draw
 * and keep no particles themselves. They differ in the space they map positions to and in how they
 * orient the axes; QuadOf then applies the size, colour and opacity over life for both.
 */
#include "platform/particles/ParticleViews.h"

#include <array>
#include <cmath>

#include "platform/particles/ParticleEmitter.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Painter.h"

namespace duelgate {
namespace {

/// The right, up and depth axes of a picture, each as long as one unit of its size.
using Axes = glm::mat3;

float LifePart(const Particle& particle) {
    return InverseLerp(0, particle.lifetime, particle.Age());
}

float WidthOf(const Particle& particle, const ParticleSettings& settings) {
    return particle.size * settings.sizeOverLife.Evaluate(LifePart(particle));
}

/// Parallel to a view, turned by the particle's rotation or along its motion.
Axes FacingView(Quat view, const Particle& particle, Vec3 velocity, const ParticleSettings& settings) {
    float degrees = particle.rotation;
    if (settings.facing == ParticleFacing::Motion) {
        // Brings the motion into the view's own axes, where only its x and y matter. Motion
        // straight up adds 0 degrees and motion to the right adds -90, on top of the particle's
        // own rotation.
        const Vec3 seen = glm::inverse(view) * velocity;
        degrees += glm::degrees(std::atan2(-seen.x, seen.y));
    }
    return glm::mat3_cast(view * RotationAbout(kForward, degrees));
}

std::array<Vertex, 4> QuadOf(const Particle& particle, const ParticleSettings& settings, Vec3 center, const Axes& axes,
                             Color tint) {
    const Vec2 picture = settings.sprite ? settings.sprite->Size() : Vec2(1);
    // The height is counted in widths: a sprite of 200 by 100 gives 0.5 before stretching. A
    // sprite without width gets no height, which avoids dividing by zero.
    const Vec2 shape(1, picture.x > 0 ? settings.stretch * picture.y / picture.x : 0);
    const float width = WidthOf(particle, settings);
    Color color = particle.color * settings.colorOverLife.At(LifePart(particle)) * tint;
    color.a *= Saturate(settings.opacityOverLife.Evaluate(LifePart(particle)));

    const auto corner = [&](Vec2 uv) {
        // The pivot is added after the proportions are applied, so it counts in widths on all
        // axes, and it turns with the picture.
        return Vertex{center + axes * (Vec3((uv - 0.5f) * shape, 0) + settings.pivot) * width, uv, color};
    };
    return {corner({0, 0}), corner({0, 1}), corner({1, 1}), corner({1, 0})};
}

}  // namespace

REGISTER_COMPONENT(ParticleRenderer);
REGISTER_COMPONENT(ParticleGraphic);

bool ParticleRenderer::IsOnGround() const {
    const auto emitter = FindComponent<ParticleEmitter>();
    return emitter && emitter->Settings().facing == ParticleFacing::Ground;
}

void ParticleRenderer::Render(DrawList& list, const Camera& camera) {
    const auto emitter = FindComponent<ParticleEmitter>();
    if (!emitter || emitter->Particles().empty()) return;
    const ParticleSettings& settings = emitter->Settings();
    // World-space particles had the object's transform applied at birth, so applying it again
    // would move and scale them twice.
    const Mat4 toWorld = settings.isInWorldSpace ? Mat4(1) : GetObject()->LocalToWorld();
    const float scale = Length(Vec3(toWorld[0]));
    const Quat view = camera.Rotation();

    for (const Particle& particle : emitter->Particles()) {
        // Whoever sets `remaining` to 0 after the emitter's update leaves the particle in the list
        // until the next one.
        if (particle.remaining <= 0) continue;
        Axes axes(1);
        if (settings.facing == ParticleFacing::Ground || settings.facing == ParticleFacing::Upright) {
            const float pitch = settings.facing == ParticleFacing::Ground ? 90 : 0;
            // These pictures turn with the object, and its matrix already holds the scale.
            // FacingView returns axes of length 1, so the other branch multiplies by the scale
            // itself.
            axes = Axes(toWorld) * glm::mat3_cast(FromEuler({pitch, particle.rotation, 0}));
        } else {
            axes = FacingView(view, particle, Axes(toWorld) * particle.velocity, settings) * scale;
        }
        const Vec3 center = toWorld * Vec4(particle.position, 1);
        list.AddQuad(list.RegionFor(settings.sprite, particle.size * scale, center),
                     QuadOf(particle, settings, center, axes, GetColor()));
    }
}

void ParticleGraphic::Draw(Painter& painter) {
    const auto emitter = FindComponent<ParticleEmitter>();
    if (!emitter || emitter->Particles().empty()) return;
    const ParticleSettings& settings = emitter->Settings();
    const Mat4& toWorld = GetObject()->LocalToWorld();
    // An object scaled to 0 on an axis has no inverse matrix to bring world positions back with.
    if (settings.isInWorldSpace && glm::determinant(toWorld) == 0) return;
    const Mat4 toLocal = settings.isInWorldSpace ? glm::inverse(toWorld) : Mat4(1);
    // Cancels the scale that world-space particles took on at birth: under a scale of 2, a size of
    // 1 was stored as 2, and 2 * 0.5 is 1 again.
    const float scale = Length(Vec3(toLocal[0]));

    for (const Particle& particle : emitter->Particles()) {
        if (particle.remaining <= 0) continue;
        const Axes axes = FacingView(kNoRotation, particle, Axes(toLocal) * particle.velocity, settings) * scale;
        // Depth is dropped, so that the pictures' centres stay in the plane of the canvas.
        const Vec3 center(Vec2(toLocal * Vec4(particle.position, 1)), 0);
        painter.AddQuad(painter.List().RegionFor(settings.sprite, particle.size * scale),
                        QuadOf(particle, settings, center, axes, GetColor()));
    }
}

}  // namespace duelgate
