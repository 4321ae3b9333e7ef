#pragma once

#include "platform/render/Renderer.h"

namespace duelgate {

/// Fills a camera's whole view behind everything: with a gradient from `color` at the top down to `bottomColor`, and
/// with its sprite, cropped to fit, if it has one.
class WorldBackdrop final : public Renderer {
public:
    void Describe(Fields& fields) override;

    Ref<Sprite> GetSprite() const { return sprite; }
    void SetSprite(Ref<Sprite> newSprite) { sprite = newSprite; }

protected:
    void Render(DrawList& list, const Camera& camera) override;
    bool IsSolid() const override { return true; }

private:
    Ref<Sprite> sprite;
    std::optional<Color> bottomColor;
};

}  // namespace duelgate
