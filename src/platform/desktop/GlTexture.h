#pragma once

#include "platform/render/Texture.h"

namespace duelgate {

/// The graphics device's copy of a `Texture`. Like a bitmap, it has its top row first.
class GlTexture {
public:
    GlTexture();
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    /// Binds it to a texture unit, after fetching what has changed.
    void BindForReading(Texture& source, int unit);
    void BindForDrawing(Texture& source);

private:
    void Allocate(const Texture& source);

    unsigned texture = 0;
    unsigned framebuffer = 0;
    unsigned depthAndStencil = 0;
    Vec2i size{0};
};

}  // namespace duelgate
