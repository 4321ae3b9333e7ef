#pragma once

#include "platform/assets/Asset.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/render/Sprite.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

/// `Alpha` covers what is behind by its opacity; `Additive` adds light.
NAMED_ENUM(BlendMode, Alpha, Additive);

/// A picture of a material, and how it is repeated and shifted over the surface.
struct MaterialMap {
    Ref<Sprite> sprite;
    Vec2 tiling{1};
    Vec2 offset{0};

    Vec2 Apply(Vec2 uv) const { return uv * tiling + offset; }
    bool IsMoved() const { return tiling != Vec2(1) || offset != Vec2(0); }
};

/// How a surface is drawn. The defaults change nothing.
struct MaterialValues {
    /// Multiplies the colour.
    Color tint = kWhite;
    BlendMode blend = BlendMode::Alpha;

    /// How far the colours are drained, from 0 to 1.
    float grey = 0;

    /// Swaps left and right.
    bool mirror = false;

    /// The strength, from 0 to 1, of a band of light that sweeps across once in `shineSeconds`.
    float shine = 0;
    float shineSeconds = 2;

    /// How far, from 0 to 1, the colour gives way to `flashColor`.
    float flash = 0;
    Color flashColor = kWhite;

    /// In the world, its sprite takes the place of the renderer's own.
    MaterialMap texture;

    /// The opacity of its sprite multiplies the surface's.
    MaterialMap mask;
};

/// Values that many graphics and renderers share. To change one renderer alone, see `Renderer::OwnMaterial`.
class Material final : public Asset, public MaterialValues {
public:
    void Describe(Fields& fields) override;
};

}  // namespace duelgate
