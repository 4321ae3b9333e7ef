/*
 * Packs small pictures into shared textures, called pages, and hands out the region of each. Add()
 * frames a picture with a copy of its edge and pastes it where Reserve() finds room: on a fitting
 * shelf, a new shelf, a larger page or a new page. The shelves describe the current page alone,
 * while older pages stay alive for the regions that point to them.
 */
#include "platform/render/Atlas.h"

#include <algorithm>

#include "platform/loop/FrameLoop.h"

namespace duelgate {
namespace {

constexpr int kFirstSidePixels = 512;
constexpr int kShelfStepPixels = 8;

const FrameHook reset(FramePhase::Shutdown, [] { Atlas::Shared() = Atlas(); });

Bitmap WithRepeatedEdge(const Bitmap& bitmap) {
    Bitmap framed(bitmap.Size() + 2);
    framed.Paste(bitmap, {1, 1});
    const Vec2i last = framed.Size() - 1;
    for (int y = 1; y < last.y; ++y) {
        framed.At(0, y) = framed.At(1, y);
        framed.At(last.x, y) = framed.At(last.x - 1, y);
    }
    // Runs after the sides and over the full width, so the corners are filled from the finished
    // columns.
    for (int x = 0; x <= last.x; ++x) {
        framed.At(x, 0) = framed.At(x, 1);
        framed.At(x, last.y) = framed.At(x, last.y - 1);
    }
    return framed;
}

}  // namespace

Atlas& Atlas::Shared() {
    static Atlas shared;
    return shared;
}

TextureRegion Atlas::Add(const Bitmap& bitmap) {
    if (bitmap.IsEmpty()) return {};
    const Vec2i size = bitmap.Size();
    // With a page side of 4096, a picture goes on a page up to 1365 pixels long and 512 across.
    // The limit also ensures that Reserve() ends, since each such picture fits an empty full-size
    // page.
    if (std::max(size.x, size.y) > pageSide / 3 || std::min(size.x, size.y) > pageSide / 8) {
        return textures.emplace_back(std::make_unique<Texture>(bitmap))->Whole();
    }
    const Vec2i corner = Reserve(size + 2);
    page->Paste(WithRepeatedEdge(bitmap), corner);
    return {page, corner + 1, size};
}

TextureRegion Atlas::White() {
    // Made anew for each page, so that fills share a texture with the pictures added last.
    if (!white || white.texture != page) white = Add(Bitmap(Vec2i(1), Pixel::Of(kWhite)));
    return white;
}

Vec2i Atlas::Reserve(Vec2i size) {
    if (!page) StartPage();
    // A picture 16 high takes 18 with its frame, rounded up to 24. It may use shelves from 24 to
    // 36 high, so little height is wasted.
    const int height = (size.y + kShelfStepPixels - 1) / kShelfStepPixels * kShelfStepPixels;
    while (true) {
        const Vec2i room = page->Size();
        for (Shelf& shelf : shelves) {
            const bool suits = shelf.height >= height && shelf.height <= height * 3 / 2;
            if (suits && shelf.usedWidth + size.x <= room.x) {
                return {std::exchange(shelf.usedWidth, shelf.usedWidth + size.x), shelf.top};
            }
        }
        const int top = shelves.empty() ? 0 : shelves.back().top + shelves.back().height;
        if (top + height <= room.y && size.x <= room.x) {
            shelves.push_back({top, height});
        } else if (room.y < pageSide) {
            // Doubles the shorter side, width first: 512x512, 1024x512, 1024x1024. The old content
            // stays at the same pixels, so the corners already given out still hold.
            Bitmap larger(glm::min(room * (room.x > room.y ? Vec2i(1, 2) : Vec2i(2, 1)), Vec2i(pageSide)));
            larger.Paste(page->GetBitmap(), {0, 0});
            page->Replace(std::move(larger));
        } else {
            StartPage();
        }
    }
}

void Atlas::StartPage() {
    page = textures.emplace_back(std::make_unique<Texture>(Bitmap(Vec2i(std::min(kFirstSidePixels, pageSide))))).get();
    shelves.clear();
}

}  // namespace duelgate
