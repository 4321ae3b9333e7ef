/*
 * Turns shapes into clip-space vertices, index triples and batches for the passes of a frame.
 * Shapes go through `AddTriangles`, which converts the corners, cuts the triangles against the
 * innermost clip and closes a batch in the last pass. Transform, tint, blend mode and effects are
 * worked into the vertices at that moment, so changing them touches only later shapes and does not
 * split a batch. A change of texture, mask texture, depth use or stencil does.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/device/Screen.h"
#include "platform/math/Scalar.h"
#include "platform/render/Atlas.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

constexpr Rect kViewport{Vec2(-1), Vec2(1)};
constexpr size_t kStencilBits = 8;
constexpr float kScreenDepthRange = 1e6f;

// The shine, in widths of the shape. It travels further than the shape is wide, which makes a rest between sweeps.
constexpr float kShineHalfWidth = 0.22f;
constexpr float kShineSlant = 0.25f;
// The middle runs from -0.47 to 2.03 along the bottom edge. The band has left the shape at 1.22,
// after 1.69 / 2.5 or about 68% of the period, and what remains is the rest.
constexpr float kShineTravel = 2.5f;

/// For each edge of a clip rectangle, a measure that is negative beyond it.
Vec4 Clearance(Vec4 p, const Rect& clip) {
    // Scaling the clip by w instead of dividing the point keeps the measure linear between two
    // corners, and usable where w is zero or negative. With p.x -1.5, w 2 and a left edge at -0.5
    // it is -0.5, so beyond.
    return {p.x - clip.min.x * p.w, clip.max.x * p.w - p.x, p.y - clip.min.y * p.w, clip.max.y * p.w - p.y};
}

DeviceVertex Between(const DeviceVertex& a, const DeviceVertex& b, float t) {
    return {glm::mix(a.position, b.position, t), glm::mix(a.texel, b.texel, t), glm::mix(a.maskUv, b.maskUv, t),
            glm::mix(a.color, b.color, t),       glm::mix(a.flash, b.flash, t), glm::mix(a.effect, b.effect, t)};
}

/// What is left of a convex outline inside one edge of the clip.
std::vector<DeviceVertex> CutAtEdge(const std::vector<DeviceVertex>& outline, const Rect& clip, int edge) {
    std::vector<DeviceVertex> kept;
    for (size_t i = 0; i < outline.size(); ++i) {
        const DeviceVertex& from = outline[i];
        const DeviceVertex& to = outline[(i + 1) % outline.size()];
        const float a = Clearance(from.position, clip)[edge];
        const float b = Clearance(to.position, clip)[edge];
        if (a >= 0) kept.push_back(from);
        // The signs differ here, so the divisor is not zero. Clearances of 3 and -1 give t = 0.75,
        // where the clearance is zero.
        if ((a >= 0) != (b >= 0)) kept.push_back(Between(from, to, a / (a - b)));
    }
    return kept;
}

}  // namespace

void DrawList::Reset() {
    passes.clear();
    vertices.clear();
    indices.clear();
    // Masks go before the new pass begins, or `ResetState` would pop them into a pass that is
    // gone.
    masks.clear();
    BeginScreenPass();
}

void DrawList::BeginPass(DrawPass pass, const Mat4& viewProjection) {
    worldToClip = viewProjection;
    // Runs while the old pass is still the last, so the erasers of masks left open land where
    // their shapes were drawn. `worldToClip` must already be the new one, since the transform is
    // reset to it.
    ResetState();
    // A pass that neither draws nor clears is dropped, such as the one from `Reset` when a
    // camera's pass follows at once.
    if (!passes.empty() && passes.back().batches.empty() && !passes.back().clearColor) passes.pop_back();
    passes.push_back(std::move(pass));
}

void DrawList::BeginScreenPass() {
    const Vec2 size = Screen::Size();
    BeginPass({.viewport = {Vec2(0), size}},
              glm::orthoLH_NO(0.0f, size.x, 0.0f, size.y, -kScreenDepthRange, kScreenDepthRange));
}

void DrawList::SetTransform(const Mat4& localToWorld) {
    localToClip = worldToClip * localToWorld;
}

void DrawList::SetMaterial(const MaterialValues* newMaterial, const Rect& bounds) {
    material = newMaterial ? *newMaterial : MaterialValues();
    materialBounds = bounds;
    if (material.shine > 0) {
        const float phase = Wrap(static_cast<float>(Clock::RealNow()) / material.shineSeconds, 1);
        shinePlace = phase * kShineTravel - kShineHalfWidth - kShineSlant;
    }
}

void DrawList::ResetState() {
    while (!masks.empty()) PopMask();
    clips.clear();
    localToClip = worldToClip;
    material = {};
    depth = DepthUse::Ignore;
    stencil = {};
}

void DrawList::PushClip(const Rect& local) {
    // Each entry is already cut down by the one below it, so looking at the last is enough. Being
    // in viewport coordinates, it stays put when the transform changes.
    clips.push_back(Projected(local).Intersection(clips.empty() ? kViewport : clips.back()));
}

void DrawList::PopClip() {
    if (clips.empty()) throw std::logic_error("There is no clip to pop.");
    clips.pop_back();
}

void DrawList::PushMask(const std::function<void()>& drawShape, bool isCutOut) {
    if (masks.size() == kStencilBits) throw std::length_error("Masks nest too deep.");
    const auto bit = static_cast<uint8_t>(1 << masks.size());
    const StencilUse outer = stencil;
    const std::vector<DrawBatch>& batches = passes.back().batches;
    const auto batchesBefore = std::ssize(batches);

    // The shape tests no outer mask, as later drawing tests all open bits together. Its written
    // bit keeps its batches apart from earlier ones, so the slice below holds the shape alone.
    // `drawShape` must not begin a pass, because `batches` refers into the current one.
    stencil = {.value = bit, .writtenBits = bit};
    drawShape();
    masks.push_back({outer, {batches.begin() + batchesBefore, batches.end()}});
    stencil = outer;
    stencil.testedBits |= bit;
    // With a cut-out inside a plain mask, the tested bits are 3 and the value is 1: first bit set,
    // second clear.
    if (!isCutOut) stencil.value |= bit;
}

void DrawList::PopMask() {
    if (masks.empty()) throw std::logic_error("There is no mask to pop.");
    for (DrawBatch eraser : masks.back().shape) {
        // Drawing the same indices again with value 0 clears the bit, so that the next mask at
        // this depth starts from nothing.
        eraser.state.stencil.value = 0;
        passes.back().batches.push_back(eraser);
    }
    stencil = masks.back().outer;
    masks.pop_back();
}

float DrawList::PixelsPerUnit(Vec3 local) const {
    // Clip space is two units across, hence the half. At w = 1, a unit that covers 0.2 of clip
    // space in a viewport 800 pixels wide covers 80 pixels.
    const Vec2 halfViewport = passes.back().viewport.Size() / 2.0f;
    const float w = std::abs((localToClip * Vec4(local, 1)).w);
    const float longest =
        std::max(Length(Vec2(localToClip[0]) * halfViewport), Length(Vec2(localToClip[1]) * halfViewport));
    return w > 0 ? longest / w : 0;
}

bool DrawList::IsVisible(const Rect& local) const {
    return Projected(local).Overlaps(clips.empty() ? kViewport : clips.back());
}

void DrawList::AddTriangles(const TextureRegion& region, std::span<const Vertex> corners,
                            std::span<const uint32_t> order) {
    if (order.size() % 3 != 0 || std::ranges::any_of(order, [&](uint32_t index) { return index >= corners.size(); })) {
        throw std::out_of_range("A triangle lacks a corner.");
    }
    TextureRegion drawn = region;
    if (!drawn) drawn = {Atlas::Shared().White().texture, Atlas::Shared().White().corner, Vec2i(0)};
    // A texture cannot be read while it is drawn into.
    if (drawn.texture == passes.back().target) return;

    const auto base = static_cast<uint32_t>(vertices.size());
    const size_t firstIndex = indices.size();
    for (const Vertex& corner : corners) vertices.push_back(Convert(corner, drawn));
    for (size_t i = 0; i < order.size(); i += 3)
        AddClipped({base + order[i], base + order[i + 1], base + order[i + 2]});
    // When all triangles are clipped away, the converted corners are taken back and no batch is
    // made.
    if (indices.size() == firstIndex) {
        vertices.resize(base);
        return;
    }
    const Ref<Texture> mask = material.mask.sprite ? material.mask.sprite->Tiling().texture : nullptr;
    CloseBatch({drawn.texture, mask, depth, stencil}, firstIndex,
               material.grey > 0 || material.shine > 0 || material.flash > 0);
}

void DrawList::AddQuad(const TextureRegion& region, const std::array<Vertex, 4>& corners) {
    static constexpr std::array<uint32_t, 6> kOrder{0, 1, 2, 0, 2, 3};
    AddTriangles(region, corners, kOrder);
}

void DrawList::AddRect(const TextureRegion& region, const Rect& rect, Color color, const Rect& uv) {
    AddQuad(region, {{{{rect.min, 0}, uv.min, color},
                      {{rect.min.x, rect.max.y, 0}, {uv.min.x, uv.max.y}, color},
                      {{rect.max, 0}, uv.max, color},
                      {{rect.max.x, rect.min.y, 0}, {uv.max.x, uv.min.y}, color}}});
}

TextureRegion DrawList::RegionFor(Ref<Sprite> sprite, float width, Vec3 local) const {
    if (material.texture.sprite) sprite = material.texture.sprite;
    if (!sprite) return {};
    if (material.texture.IsMoved()) return sprite->Tiling();
    return sprite->Region(PixelsPerUnit(local) * std::abs(width) / sprite->Size().x);
}

int DrawList::DrawCallCount() const {
    size_t count = 0;
    for (const DrawPass& pass : passes) count += pass.batches.size();
    return static_cast<int>(count);
}

Rect DrawList::Projected(const Rect& local) const {
    constexpr float kFar = std::numeric_limits<float>::max();
    Rect bounds{Vec2(kFar), Vec2(-kFar)};
    for (const Vec2 fraction : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}) {
        const Vec4 corner = localToClip * Vec4(local.PointAt(fraction), 0, 1);
        // A corner at or behind the eye has no place on the screen, so the whole viewport stands
        // in, and `IsVisible` errs towards drawing.
        if (corner.w <= 0) return kViewport;
        const Vec2 point = Vec2(corner) / corner.w;
        bounds = {glm::min(bounds.min, point), glm::max(bounds.max, point)};
    }
    return bounds;
}

DeviceVertex DrawList::Convert(const Vertex& vertex, const TextureRegion& region) const {
    Vec3 position = vertex.position;
    // With bounds from 0 to 10, x = 2 moves to 8. The shine is measured from the moved position,
    // so it sweeps the same way on a mirrored shape.
    if (material.mirror) position.x = materialBounds.min.x + materialBounds.max.x - position.x;

    float fromShine = 0;
    if (material.shine > 0 && !materialBounds.IsEmpty()) {
        const Vec2 fraction = (Vec2(position) - materialBounds.min) / materialBounds.Size();
        fromShine = (fraction.x - fraction.y * kShineSlant - shinePlace) / kShineHalfWidth;
    }

    // Only a texture of its own can repeat, and a plain fill reads the middle of its one pixel.
    const bool repeats = region.texture->GetKind() == Texture::Kind::Tiling;
    Vec2 texel = region.TexelAt(repeats ? material.texture.Apply(vertex.uv) : vertex.uv);
    if (region.size.x == 0) texel += 0.5f;
    const Vec2 maskUv = material.mask.Apply(vertex.uv);

    const Color color = vertex.color * material.tint;
    const float opacity = Saturate(color.a);
    const Color& flash = material.flashColor;
    // Colour is stored multiplied by opacity: 0.8 at opacity 0.5 becomes 0.4, with alpha 0.5, or 0
    // when additive. Both blend modes can thus share a draw call. The last effect value keeps the
    // opacity that an additive alpha drops.
    return {localToClip * Vec4(position, 1),
            texel,
            {maskUv.x, 1 - maskUv.y},
            {Vec3(color.r, color.g, color.b) * opacity, material.blend == BlendMode::Additive ? 0 : opacity},
            {flash.r, flash.g, flash.b, Saturate(material.flash)},
            {Saturate(material.grey), Saturate(material.shine), fromShine, opacity}};
}

void DrawList::AddClipped(std::array<uint32_t, 3> triangle) {
    if (!clips.empty() && clips.back().IsEmpty()) return;
    const Rect& clip = clips.empty() ? kViewport : clips.back();
    const Vec4 a = Clearance(vertices[triangle[0]].position, clip);
    const Vec4 b = Clearance(vertices[triangle[1]].position, clip);
    const Vec4 c = Clearance(vertices[triangle[2]].position, clip);
    const auto isBeyondAnEdge = [](Vec4 clearance) { return glm::any(glm::lessThan(clearance, Vec4(0))); };
    if (isBeyondAnEdge(glm::max(a, glm::max(b, c)))) return;

    // The device cuts at the viewport by itself.
    if (clips.empty() || !isBeyondAnEdge(glm::min(a, glm::min(b, c)))) {
        indices.insert(indices.end(), triangle.begin(), triangle.end());
        return;
    }
    // These are copies, because other triangles may share the corners. Each edge adds at most one
    // corner, so seven is the most.
    std::vector outline{vertices[triangle[0]], vertices[triangle[1]], vertices[triangle[2]]};
    for (int edge = 0; edge < 4; ++edge) outline = CutAtEdge(outline, clip, edge);
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), outline.begin(), outline.end());
    // A fan from the first corner: five corners give 0-1-2, 0-2-3 and 0-3-4, and fewer than three
    // give nothing.
    for (uint32_t i = 2; i < outline.size(); ++i) indices.insert(indices.end(), {base, base + i - 1, base + i});
}

void DrawList::CloseBatch(const BatchState& state, size_t firstIndex, bool hasEffects) {
    std::vector<DrawBatch>& batches = passes.back().batches;
    // Extending the last batch relies on its indices ending at `firstIndex`. An eraser points back
    // to older indices, but no shape joins it, since its stencil state differs from that of both
    // plain drawing and mask shapes.
    if (batches.empty() || batches.back().state != state) batches.push_back({state, static_cast<uint32_t>(firstIndex)});
    batches.back().indexCount += static_cast<uint32_t>(indices.size() - firstIndex);
    batches.back().hasEffects |= hasEffects;
}

}  // namespace duelgate
