#pragma once

#include "platform/render/Renderer.h"
#include "platform/ui/Graphic.h"

namespace duelgate {

/// Draws the particles of its object's emitter in the world.
class ParticleRenderer final : public Renderer {
protected:
    void Render(DrawList& list, const Camera& camera) override;
    bool IsOnGround() const override;
};

/// Draws the particles of its object's emitter in a canvas, in the order of the hierarchy and inside its masks.
class ParticleGraphic final : public Graphic {
public:
    std::optional<Rect> DrawnBounds() const override { return std::nullopt; }
    void Draw(Painter& painter) override;

protected:
    bool IsTouchTargetByDefault() const override { return false; }
};

}  // namespace duelgate
