#pragma once

#include <utility>

#include "platform/math/Rect.h"
#include "platform/object/Ref.h"
#include "platform/render/Bitmap.h"

namespace duelgate {

class Texture;

/// A rectangle of a texture, in pixels from its upper left corner. It stays right when the texture grows.
struct TextureRegion {
    Ref<Texture> texture;
    Vec2i corner{0};
    Vec2i size{0};

    explicit operator bool() const { return static_cast<bool>(texture); }

    /// The place in the texture of a point given in fractions of the region, with y up.
    Vec2 TexelAt(Vec2 uv) const { return Vec2(corner) + Vec2(uv.x, 1 - uv.y) * Vec2(size); }
};

/// A picture that can be drawn. The graphics device fetches what has changed when it next draws it.
class Texture final : public Tracked {
public:
    enum class Kind {
        Plain,
        Tiling,  ///< Repeats beyond its edges, and stays smooth however small it is drawn.
        Target,  ///< A camera draws into it. Its pixels exist only on the graphics device.
    };

    explicit Texture(Bitmap bitmap, Kind kind = Kind::Plain);

    /// A target.
    explicit Texture(Vec2i size);

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    Kind GetKind() const { return kind; }
    Vec2i Size() const { return size; }
    TextureRegion Whole() { return {this, Vec2i(0), size}; }
    const Bitmap& GetBitmap() const { return bitmap; }

    void Replace(Bitmap newBitmap);
    void Paste(const Bitmap& part, Vec2i corner);

    /// For the graphics device: the first row that changed since the last call, and the row after the last.
    std::pair<int, int> TakeChangedRows();

private:
    Kind kind;
    Vec2i size;
    Bitmap bitmap;
    std::pair<int, int> changedRows{0, 0};
};

}  // namespace duelgate
