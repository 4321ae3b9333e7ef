/*
 * Keeps a texture's pixels on the device in step with its source. BindForReading uploads
 * everything when the size differs, else the changed rows; BindForDrawing does the same first,
 * then binds a framebuffer around the texture, made at its first use.
 */
#include "platform/desktop/GlTexture.h"

#include <stdexcept>

#include <GLES3/gl3.h>

namespace duelgate {

GlTexture::GlTexture() {
    glGenTextures(1, &texture);
}

GlTexture::~GlTexture() {
    // Textures that were never drawn into still have 0 for these two names, which OpenGL ignores.
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &depthAndStencil);
    glDeleteTextures(1, &texture);
}

void GlTexture::BindForReading(Texture& source, int unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    const auto [first, end] = source.TakeChangedRows();
    if (size != source.Size()) {
        Allocate(source);
    } else if (first < end) {
        // Rows are whole and the end is exclusive: for rows 10 to 14 of a picture 256 wide the
        // upload starts at pixel 2560 and covers 4 rows.
        const Pixel* rows = &source.GetBitmap().Pixels()[static_cast<size_t>(first) * size.x];
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, size.x, end - first, GL_RGBA, GL_UNSIGNED_BYTE, rows);
    } else {
        // Nothing was uploaded, so the mipmaps still fit.
        return;
    }
    if (source.GetKind() == Texture::Kind::Tiling) glGenerateMipmap(GL_TEXTURE_2D);
}

void GlTexture::BindForDrawing(Texture& source) {
    // Gives the texture its storage and size, which the attachments below need.
    BindForReading(source, 0);
    if (framebuffer != 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        return;
    }
    glGenRenderbuffers(1, &depthAndStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, depthAndStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthAndStencil);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw std::runtime_error("The graphics driver cannot draw into a target of this size.");
    }
}

void GlTexture::Allocate(const Texture& source) {
    size = source.Size();
    // A target starts clear, not with whatever its memory held.
    const Bitmap clear(source.GetBitmap().IsEmpty() ? size : Vec2i(0));
    const Bitmap& start = clear.IsEmpty() ? source.GetBitmap() : clear;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, start.Pixels().data());

    const bool repeats = source.GetKind() == Texture::Kind::Tiling;
    // This filter needs the mipmaps that BindForReading generates right after. Clamping keeps the
    // opposite edge from bleeding into pictures that do not tile.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, repeats ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeats ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeats ? GL_REPEAT : GL_CLAMP_TO_EDGE);
}

}  // namespace duelgate
