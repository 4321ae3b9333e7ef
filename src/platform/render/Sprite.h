#pragma once

#include <array>
#include <memory>

#include "platform/assets/Asset.h"
#include "platform/collections/OrderedMap.h"
#include "platform/math/Insets.h"
#include "platform/render/Texture.h"

namespace duelgate {

/// A picture of the content. It is decoded when it is first drawn.
class Sprite final : public Asset {
public:
    Sprite() = default;

    /// A picture that the program made or downloaded, with one pixel to the unit.
    explicit Sprite(Bitmap bitmap, Insets border = {});

    void Describe(Fields& fields) override;

    /// In canvas units.
    Vec2 Size() const { return size; }

    /// The edges that keep their size when the picture is sliced, in canvas units.
    const Insets& Border() const { return border; }

    /// Another picture made from the same recipe, such as a card's figure without its frame; none if it has no such
    /// variant.
    Ref<Sprite> Variant(std::string_view name) const;

    /// The picture in the shared atlas, as a copy that looks smooth when one of its units covers so many pixels
    /// (`DrawList::PixelsPerUnit`). Ask on each draw: it is cheap. Empty if the picture is damaged.
    TextureRegion Region(float pixelsPerUnit);

    /// The picture as a texture of its own that repeats, for tiling and scrolling.
    TextureRegion Tiling();

private:
    static constexpr int kLevels = 7;

    Bitmap Decode();

    Vec2 size{0};
    Insets border;
    Vec2i pixels{0};
    OrderedMap<std::string, Ref<Sprite>> variants;
    Bitmap given;
    bool isDamaged = false;
    std::array<TextureRegion, kLevels> levels;  // Each half as large as the one before.
    std::unique_ptr<Texture> tiling;
};

}  // namespace duelgate
