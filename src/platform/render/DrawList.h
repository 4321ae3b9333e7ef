#pragma once

#include <array>
#include <functional>
#include <span>
#include <vector>

#include "platform/render/DrawData.h"
#include "platform/render/Material.h"

namespace duelgate {

struct Vertex {
    Vec3 position{0};

    /// In fractions of the region that is drawn, with y up.
    Vec2 uv{0};
    Color color = kWhite;
};

/// The whole of a region, as texture coordinates.
inline constexpr Rect kWholeUv{Vec2(0), Vec2(1)};

/// The triangles of one frame, in the order in which they are painted. Triangles with the same texture go into one draw
/// call, whatever their transform, clip rectangle and material; only masks part them. It needs no graphics device.
class DrawList {
public:
    /// Starts empty, with one pass over the whole screen.
    DrawList() { Reset(); }
    void Reset();

    /// Draws through `viewProjection` from here on. Transform, material, clips and masks start afresh.
    void BeginPass(DrawPass pass, const Mat4& viewProjection);

    /// A pass over the whole screen whose world is the screen's pixels.
    void BeginScreenPass();

    // State

    /// From the space of the positions that follow to the world.
    void SetTransform(const Mat4& localToWorld);

    /// Null is the plain look. `bounds` is the shape's extent, which it is mirrored in and which the shine crosses.
    void SetMaterial(const MaterialValues* newMaterial, const Rect& bounds = {Vec2(-0.5f), Vec2(0.5f)});
    void SetDepthUse(DepthUse use) { depth = use; }

    /// Goes back to no transform, material and depth, and closes what is left open of clips and masks.
    void ResetState();

    /// Until `PopClip`, nothing is drawn outside the rectangle, given in the current transform's space, nor outside the
    /// ones pushed before. A turned rectangle clips by its upright bounds on the screen.
    void PushClip(const Rect& local);
    void PopClip();

    /// Until `PopMask`, drawing shows only where the triangles of `drawShape` are at least half opaque in their
    /// texture; with `isCutOut`, only elsewhere. The shape itself is not shown. Masks nest eight deep.
    void PushMask(const std::function<void()>& drawShape, bool isCutOut = false);
    void PopMask();

    /// How many pixels a unit of the current transform covers at a point: what `Sprite::Region` wants to know.
    float PixelsPerUnit(Vec3 local = Vec3(0)) const;

    /// Whether any of the rectangle lies inside the viewport and the clip. If not, it need not be drawn.
    bool IsVisible(const Rect& local) const;

    // Shapes. Both sides of a triangle show. An empty region draws a plain fill.

    void AddTriangles(const TextureRegion& region, std::span<const Vertex> corners, std::span<const uint32_t> order);

    /// The corners go round the edge.
    void AddQuad(const TextureRegion& region, const std::array<Vertex, 4>& corners);
    void AddRect(const TextureRegion& region, const Rect& rect, Color color, const Rect& uv = kWholeUv);

    /// The region for a shape of the world that shows `sprite` about `width` units wide at `local`: the current
    /// material's own sprite if it has one, repeating if the material tiles or shifts it.
    TextureRegion RegionFor(Ref<Sprite> sprite, float width, Vec3 local = Vec3(0)) const;

    // Results

    int DrawCallCount() const;
    const std::vector<DrawPass>& Passes() const { return passes; }
    const std::vector<DeviceVertex>& Vertices() const { return vertices; }
    const std::vector<uint32_t>& Indices() const { return indices; }

private:
    struct OpenMask {
        StencilUse outer;
        std::vector<DrawBatch> shape;
    };

    Rect Projected(const Rect& local) const;
    DeviceVertex Convert(const Vertex& vertex, const TextureRegion& region) const;
    void AddClipped(std::array<uint32_t, 3> triangle);
    void CloseBatch(const BatchState& state, size_t firstIndex, bool hasEffects);

    std::vector<DrawPass> passes;
    std::vector<DeviceVertex> vertices;
    std::vector<uint32_t> indices;

    Mat4 worldToClip{1};
    Mat4 localToClip{1};
    MaterialValues material;
    Rect materialBounds;
    float shinePlace = 0;
    DepthUse depth = DepthUse::Ignore;
    StencilUse stencil;
    std::vector<Rect> clips;  // From -1 to 1 across the viewport.
    std::vector<OpenMask> masks;
};

}  // namespace duelgate
