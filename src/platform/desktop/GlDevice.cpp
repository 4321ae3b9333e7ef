/*
 * Turns a DrawList into OpenGL calls: Draw uploads the list's vertices and indices in one go, then
 * runs its passes, whose batches are ranges of those indices. Both buffers and the vertex layout
 * stay bound from the constructor on, so no batch binds them again. Shader programs and texture
 * copies are made at first use and kept in two maps. Drawing into a texture is flipped, so that
 * its top row comes first in memory, as in a bitmap.
 */
#include "platform/desktop/GlDevice.h"

#include <cstddef>
#include <string>

#include <GLES3/gl3.h>

#include "platform/device/SystemInfo.h"
#include "platform/math/Scalar.h"

namespace duelgate {
namespace {

/// OpenGL takes an offset into a buffer as a pointer.
const void* BufferOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

void Switch(GLenum capability, bool isOn) {
    isOn ? glEnable(capability) : glDisable(capability);
}

template <class T>
void Upload(GLenum buffer, const std::vector<T>& values) {
    glBufferData(buffer, static_cast<GLsizeiptr>(values.size() * sizeof(T)), values.data(), GL_STREAM_DRAW);
}

// Opens all the write masks first, because glClear obeys them and the last batch may have closed
// some. The colour is premultiplied to suit the blending: (1, 0.5, 0) at alpha 0.5 clears to (0.5,
// 0.25, 0, 0.5). With no colour the picture stays, and depth and stencil start afresh.
void Clear(std::optional<Color> color) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    if (color) glClearColor(color->r * color->a, color->g * color->a, color->b * color->a, color->a);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | (color ? GL_COLOR_BUFFER_BIT : 0));
}

}  // namespace

GlDevice::GlDevice() {
    const auto text = [](GLenum name) {
        const auto* chars = reinterpret_cast<const char*>(glGetString(name));
        return std::string(chars ? chars : "");
    };
    SystemInfo::SetGraphicsDevice(text(GL_RENDERER), "OpenGLES3", text(GL_VENDOR));
    // Builds the plain program at once, so a driver that refuses it throws here and not in the
    // middle of a frame.
    ProgramWith({});
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);

    // Counts up from 0 in the order of the calls below, which must match the layout locations in
    // the vertex shader: position is 0, effect is 5.
    GLuint location = 0;
    const auto describe = [&](int floats, size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location++, floats, GL_FLOAT, GL_FALSE, sizeof(DeviceVertex), BufferOffset(offset));
    };
    describe(4, offsetof(DeviceVertex, position));
    describe(2, offsetof(DeviceVertex, texel));
    describe(2, offsetof(DeviceVertex, maskUv));
    describe(4, offsetof(DeviceVertex, color));
    describe(4, offsetof(DeviceVertex, flash));
    describe(4, offsetof(DeviceVertex, effect));

    glDisable(GL_DITHER);
    glEnable(GL_BLEND);
    // Colours arrive already multiplied by their alpha, so the source is added whole: white at
    // half opacity is (0.5, 0.5, 0.5, 0.5) and gives mid grey on black.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL);
    // Solid surfaces step back a little, so that what lies right on them shows.
    glPolygonOffset(1, 8);
}

GlDevice::~GlDevice() {
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &indexBuffer);
}

void GlDevice::Draw(const DrawList& list, Texture* screen) {
    // Drops the device copies of textures whose reference has become empty.
    std::erase_if(textures, [](const auto& entry) { return !entry.first; });
    Upload(GL_ARRAY_BUFFER, list.Vertices());
    Upload(GL_ELEMENT_ARRAY_BUFFER, list.Indices());

    BindTarget(screen);
    // The scissor would confine the clearing to the last pass's viewport.
    glDisable(GL_SCISSOR_TEST);
    Clear(kBlack);
    glEnable(GL_SCISSOR_TEST);
    for (const DrawPass& pass : list.Passes()) DrawOnePass(pass, pass.target ? pass.target.Get() : screen);
}

Bitmap GlDevice::Read(Texture& target) {
    BindTarget(&target);
    Bitmap picture(target.Size());
    // OpenGL reads from its bottom row up. As targets are drawn flipped, that is the picture's top
    // row first.
    glReadPixels(0, 0, target.Size().x, target.Size().y, GL_RGBA, GL_UNSIGNED_BYTE, picture.Pixels().data());
    return picture;
}

void GlDevice::BindTarget(Texture* target) {
    if (target) {
        textures[target].BindForDrawing(*target);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

void GlDevice::DrawOnePass(const DrawPass& pass, Texture* target) {
    BindTarget(target);
    const int left = Truncate(pass.viewport.min.x);
    // A flipped target needs its viewport counted from the other edge: in a target 100 high, a
    // pass from y 10 to 40 starts at 60, in the window at 10.
    const int start =
        Truncate(target ? static_cast<float>(target->Size().y) - pass.viewport.max.y : pass.viewport.min.y);
    const Vec2i size(Truncate(pass.viewport.Width()), Truncate(pass.viewport.Height()));
    glViewport(left, start, size.x, size.y);
    // Unlike the viewport, the scissor also bounds glClear, so a pass clears no more than its own
    // area.
    glScissor(left, start, size.x, size.y);
    Clear(pass.clearColor);
    for (const DrawBatch& batch : pass.batches) DrawOneBatch(batch, target != nullptr);
}

void GlDevice::DrawOneBatch(const DrawBatch& batch, bool isUpsideDown) {
    const auto& [texture, mask, depth, stencil] = batch.state;
    if (!texture) return;
    textures[texture].BindForReading(*texture, 0);
    if (mask) textures[mask].BindForReading(*mask, 1);

    // A batch that writes stencil bits draws a mask's shape: it leaves the colours alone, and its
    // program discards faint texels, which would otherwise mark the stencil too.
    const bool isMaskShape = stencil.writtenBits != 0;
    ProgramWith({batch.hasEffects, static_cast<bool>(mask), isMaskShape}).Use(texture->Size(), isUpsideDown);
    glColorMask(!isMaskShape, !isMaskShape, !isMaskShape, !isMaskShape);

    Switch(GL_DEPTH_TEST, depth != DepthUse::Ignore);
    Switch(GL_POLYGON_OFFSET_FILL, depth == DepthUse::Solid);
    glDepthMask(depth == DepthUse::Solid);

    Switch(GL_STENCIL_TEST, stencil != StencilUse());
    // The value serves both the test and the writing. With value 3, tested bits 1 and written bits
    // 2, a pixel passes where bit 0 is set, and then gets bit 1 as well.
    glStencilFunc(GL_EQUAL, stencil.value, stencil.testedBits);
    glStencilOp(GL_KEEP, GL_KEEP, isMaskShape ? GL_REPLACE : GL_KEEP);
    glStencilMask(stencil.writtenBits);

    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                   BufferOffset(batch.firstIndex * sizeof(uint32_t)));
}

// Compiles a combination of features the first time it is asked for. The program is built inside
// the map, since it cannot be copied, and the reference holds while others are added.
const GlProgram& GlDevice::ProgramWith(GlProgram::Features features) {
    return programs.try_emplace(features, features).first->second;
}

}  // namespace duelgate
