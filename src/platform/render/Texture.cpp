/*
 * Keeps a bitmap together with the span of rows changed since the device last asked. The span is
 * half open, and equal ends mean that nothing changed.
 */
#include "platform/render/Texture.h"

#include <algorithm>

namespace duelgate {

Texture::Texture(Bitmap bitmap, Kind kind) : kind(kind) {
    Replace(std::move(bitmap));
}

Texture::Texture(Vec2i size) : kind(Kind::Target), size(glm::max(size, Vec2i(1))) {}

void Texture::Replace(Bitmap newBitmap) {
    // An empty bitmap becomes one pixel, so the size is never zero.
    bitmap = newBitmap.IsEmpty() ? Bitmap(Vec2i(1)) : std::move(newBitmap);
    size = bitmap.Size();
    changedRows = {0, size.y};
}

void Texture::Paste(const Bitmap& part, Vec2i corner) {
    bitmap.Paste(part, corner);
    const int first = std::max(corner.y, 0);
    const int end = std::min(corner.y + part.Size().y, bitmap.Size().y);
    if (first >= end) return;
    // Merging rows 2 to 5 with 10 to 12 gives 2 to 12, untouched rows included.
    auto& [oldFirst, oldEnd] = changedRows;
    changedRows =
        oldFirst == oldEnd ? std::pair(first, end) : std::pair(std::min(first, oldFirst), std::max(end, oldEnd));
}

std::pair<int, int> Texture::TakeChangedRows() {
    return std::exchange(changedRows, {0, 0});
}

}  // namespace duelgate
