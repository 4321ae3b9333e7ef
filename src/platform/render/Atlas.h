#pragma once

#include <memory>
#include <vector>

#include "platform/render/Texture.h"

namespace duelgate {

/// Gathers small pictures in one growing texture, so that they can be drawn together. Nothing is ever taken out.
class Atlas {
public:
    /// When a page of this size is full, the next one begins.
    static constexpr int kPageSidePixels = 4096;

    /// The one for all sprites and glyphs. Its regions become empty when the runtime shuts down.
    static Atlas& Shared();

    explicit Atlas(int pageSide = kPageSidePixels) : pageSide(pageSide) {}

    /// The picture's edge is repeated around it, so it never shows its neighbours; a glyph needs a clear edge of its
    /// own. A very large picture gets a texture to itself. An empty one gives an empty region.
    TextureRegion Add(const Bitmap& bitmap);

    /// A white spot, for plain fills.
    TextureRegion White();

private:
    struct Shelf {
        int top = 0;
        int height = 0;
        int usedWidth = 0;
    };

    Vec2i Reserve(Vec2i size);
    void StartPage();

    int pageSide;
    std::vector<std::unique_ptr<Texture>> textures;
    Ref<Texture> page;
    std::vector<Shelf> shelves;
    TextureRegion white;
};

}  // namespace duelgate
