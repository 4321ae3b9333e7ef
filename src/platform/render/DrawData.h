// What a draw list hands to the graphics device.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/render/Texture.h"

namespace duelgate {

/// How triangles deal with the solid things that are drawn before them.
enum class DepthUse {
    Ignore,  ///< Drawn over everything.
    Test,    ///< Hidden behind solid things.
    Solid,   ///< Also hides what comes later.
};

struct DeviceVertex {
    Vec4 position;  ///< In clip space.
    Vec2 texel;
    Vec2 maskUv;
    Vec4 color;   ///< Multiplied by the opacity; added light has none.
    Vec4 flash;   ///< The colour and how much of it.
    Vec4 effect;  ///< Grey, shine, distance from the middle of the shine in half widths, opacity.
};

/// Each open mask has one bit of the stencil.
struct StencilUse {
    /// Pixels are drawn where the stencil has `value` in these bits.
    uint8_t testedBits = 0;
    uint8_t value = 0;

    /// If any, the triangles are a mask's shape: they draw nothing, and write these bits of `value`.
    uint8_t writtenBits = 0;

    bool operator==(const StencilUse&) const = default;
};

/// What all triangles of one draw call have in common.
struct BatchState {
    Ref<Texture> texture;
    Ref<Texture> mask;
    DepthUse depth = DepthUse::Ignore;
    StencilUse stencil;

    bool operator==(const BatchState&) const = default;
};

struct DrawBatch {
    BatchState state;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;

    /// Whether any of it is grey, shines or flashes, which takes the slower shader.
    bool hasEffects = false;
};

/// What one camera draws, or what lies over all cameras.
struct DrawPass {
    /// Empty for the screen.
    Ref<Texture> target;

    /// In pixels from the lower left corner.
    Rect viewport;
    std::optional<Color> clearColor;
    std::vector<DrawBatch> batches;
};

}  // namespace duelgate
