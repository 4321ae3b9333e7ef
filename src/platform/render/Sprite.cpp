/*
 * Turns a sprite's picture into texture regions on demand. Region picks one of several halved
 * copies and keeps it in the shared atlas, while Tiling keeps one texture of the full picture.
 * Both get their pixels from Decode, which notes damage so that Region stops trying.
 */
#include "platform/render/Sprite.h"

#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/render/Atlas.h"

namespace duelgate {
namespace {

/// A smaller copy is taken if it needs enlarging by no more than this.
constexpr float kMostEnlargement = 1.1f;

/// No copy is made shorter than this, or thin gradients and lines would lose their shape.
constexpr int kShortestSidePixels = 8;

}  // namespace

REGISTER_ASSET(Sprite);

Sprite::Sprite(Bitmap bitmap, Insets border)
    : size(bitmap.Size()), border(border), pixels(bitmap.Size()), given(std::move(bitmap)) {}

void Sprite::Describe(Fields& fields) {
    fields.Required("size", size);
    fields.Required("pixels", pixels);
    fields.Optional("border", border);
    fields.Optional("variants", variants);
}

Ref<Sprite> Sprite::Variant(std::string_view name) const {
    const Ref<Sprite>* variant = variants.Find(name);
    return variant ? *variant : nullptr;
}

TextureRegion Sprite::Region(float pixelsPerUnit) {
    // With 100 units, 400 pixels and 1 pixel per unit, about 91 are wanted: 200 and 100 suffice,
    // 50 does not, so level 2 is taken.
    const float wantedWidth = size.x * pixelsPerUnit / kMostEnlargement;
    int level = 0;
    while (level + 1 < kLevels && static_cast<float>(pixels.x >> (level + 1)) >= wantedWidth) ++level;

    TextureRegion& region = levels[level];
    if (!region && !isDamaged) {
        const Bitmap full = Decode();
        // Rounds up, so 5 pixels halve to 3. A side that is already shorter than the minimum keeps
        // its length.
        const Vec2i halved = (full.Size() + ((1 << level) - 1)) >> level;
        region = Atlas::Shared().Add(full.Resized(glm::max(halved, glm::min(full.Size(), kShortestSidePixels))));
    }
    return region;
}

TextureRegion Sprite::Tiling() {
    if (!tiling) tiling = std::make_unique<Texture>(Decode(), Texture::Kind::Tiling);
    return tiling->Whole();
}

Bitmap Sprite::Decode() {
    if (!given.IsEmpty()) return given;
    auto decoded = Bitmap::Decode(ReadBytes());
    if (decoded) return std::move(*decoded);
    if (!std::exchange(isDamaged, true)) Log::Error("The picture of the sprite {0} is damaged.", Id());
    return {};
}

}  // namespace duelgate
