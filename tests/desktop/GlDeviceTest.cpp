/*
 * Draws small scenes through the real renderer into a window without a display and checks the
 * colours that come out. A test hands a drawing function to the fixture, which registers it with
 * the compositor, steps the stage one frame and returns a screenshot. Points count y upwards from
 * the bottom, so (25, 75) lies in the upper left quarter of the square that the tests draw into.
 * Time moves on by a frame with every painting, which matters for effects that follow the clock.
 */
#include "desktop/Offscreen.h"
#include "platform/render/Atlas.h"
#include "platform/render/Compositor.h"
#include "platform/render/DrawList.h"

namespace duelgate::test {
namespace {

constexpr Color kRed{1, 0, 0};
constexpr Color kGreen{0, 1, 0};
constexpr Color kBlue{0, 0, 1};
constexpr Rect kSquare{Vec2(0), Vec2(100)};

class Pixels : public Offscreen {
protected:
    // The painter lives on this call's stack, so the frame is drawn and the screenshot taken
    // before the call returns.
    Bitmap Paint(std::function<void(DrawList&)> paint) {
        struct Painter final : Tracked, Drawable {
            std::optional<DrawOrder> OrderIn(const Camera*) const override { return DrawOrder(); }
            void Draw(DrawList& list, const Camera*) override { paint(list); }
            std::function<void(DrawList&)> paint;
        } painter;
        painter.paint = std::move(paint);
        Compositor::Add(&painter);
        stage.Frame();
        return window.Screenshot();
    }

    /// Red in its upper left quarter, and clear elsewhere.
    static Bitmap Corner() {
        Bitmap bitmap(Vec2i(32));
        bitmap.Paste(Bitmap(Vec2i(16), Pixel::Of(kRed)), {0, 0});
        return bitmap;
    }
};

// The picture is opaque only in its upper left quarter and lies over a blue square, so blue means
// that nothing was drawn there. Half-transparent red over blue gives 0x800080. Grey turns pure red
// into its luma, 0.299 × 255 ≈ 76 = 0x4C. A texture offset of -0.5 makes the right half sample the
// left one, while the whole step of 1 in y wraps round to the same rows. The mask shifted by half
// covers only the picture's clear part, so nothing of it is left.
TEST_F(Pixels, MaterialsChangeAPicture) {
    Sprite sprite(Corner());
    const struct {
        MaterialValues material;
        int upperLeft, upperRight;
    } cases[] = {
        {{}, 0xFF0000, 0x0000FF},
        {{.tint = kWhite.WithAlpha(0.5f)}, 0x800080, 0x0000FF},
        {{.blend = BlendMode::Additive}, 0xFF00FF, 0x0000FF},
        {{.grey = 1}, 0x4C4C4C, 0x0000FF},
        {{.mirror = true}, 0x0000FF, 0xFF0000},
        {{.flash = 0.5f, .flashColor = kGreen}, 0x808000, 0x0000FF},
        {{.texture = {.offset = {-0.5f, 1}}}, 0x0000FF, 0xFF0000},
        {{.mask = {.sprite = &sprite, .offset = {0.5f, 0}}}, 0x0000FF, 0x0000FF},
        {{.mask = {.sprite = &sprite}}, 0xFF0000, 0x0000FF},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(&each - cases);
        const Bitmap shot = Paint([&](DrawList& list) {
            list.AddRect({}, kSquare, kBlue);
            list.SetMaterial(&each.material, kSquare);
            list.AddRect(list.RegionFor(&sprite, kSquare.Width()), kSquare, kWhite);
        });
        EXPECT_THAT(ColorAt(shot, {25, 75}), IsAbout(each.upperLeft));
        EXPECT_THAT(ColorAt(shot, {75, 75}), IsAbout(each.upperRight));
        EXPECT_THAT(ColorAt(shot, {25, 25}), IsAbout(0x0000FF));
    }
}

TEST_F(Pixels, TheShineSweepsAcross) {
    const MaterialValues shine{.shine = 1, .shineSeconds = 1};
    const auto lightAt = [&](float x) {
        // The square is black, so any blue in the result is the shine's own light.
        return ColorAt(Paint([&](DrawList& list) {
                           list.SetMaterial(&shine, kSquare);
                           list.AddRect({}, kSquare, kBlack);
                       }),
                       {x, 1}) &
               0xFF;
    };
    stage.Frames(7);
    // Each reading steps a frame too: these two are frames 8 and 9, and the last one, after five
    // more, is frame 15.
    EXPECT_GT(lightAt(20), 200);
    EXPECT_EQ(lightAt(80), 0);
    stage.Frames(5);
    EXPECT_GT(lightAt(80), 200);
}

TEST_F(Pixels, MasksNestAndLeaveNoTrace) {
    Sprite sprite(Corner());
    const Bitmap shot = Paint([&](DrawList& list) {
        // With true the mask hides what its shape covers instead of keeping it. Only the sprite's
        // opaque quarter counts as shape, so (75, 75) stays visible.
        list.PushMask([&] { list.AddRect(sprite.Region(1), kSquare, kWhite); }, true);
        list.PushMask([&] { list.AddRect({}, {{0, 20}, {100, 80}}, kWhite); });
        list.AddRect({}, kSquare, kGreen);
        list.PopMask();
        list.PopMask();
        // Both earlier masks are popped, so blue must show at (95, 90), which the band from 20 to
        // 80 would have hidden.
        list.PushMask([&] { list.AddRect({}, {{90, 0}, {100, 100}}, kWhite); });
        list.AddRect({}, kSquare, kBlue);
    });
    EXPECT_EQ(ColorAt(shot, {25, 75}), 0);
    EXPECT_EQ(ColorAt(shot, {75, 75}), 0x00FF00);
    EXPECT_EQ(ColorAt(shot, {75, 90}), 0);
    EXPECT_EQ(ColorAt(shot, {95, 90}), 0x0000FF);
}

TEST_F(Pixels, AFinePatternStaysEvenWhenDrawnSmall) {
    Bitmap stripes(Vec2i(256), Pixel::Of(kBlack));
    for (int x = 0; x < 256; x += 2) stripes.Paste(Bitmap({1, 256}, Pixel::Of(kWhite)), {x, 0});
    Sprite sprite(stripes);
    const Bitmap shot = Paint([&](DrawList& list) { list.AddRect(list.RegionFor(&sprite, 100), kSquare, kWhite); });
    // 256 columns shrink to 100 pixels, 2.56 columns to a pixel. Only averaging them gives an even
    // mid grey; picking single columns would give bands of black and white.
    for (int x = 4; x < 96; ++x) EXPECT_THAT(ColorAt(shot, {x, 50}), IsAbout(0x808080));
}

TEST_F(Pixels, TheDeviceFollowsTheAtlas) {
    const TextureRegion first = Atlas::Shared().Add(Bitmap(Vec2i(4), Pixel::Of(kRed)));
    // The atlas changes between frames that already draw from it, so the device must take up the
    // new pixels and still find the first region intact.
    for (const int side : {4, 4, 500, 500}) {
        const TextureRegion added = Atlas::Shared().Add(Bitmap(Vec2i(side), Pixel::Of(kGreen)));
        const Bitmap shot = Paint([&](DrawList& list) {
            list.AddRect(first, kSquare, kWhite);
            list.AddRect(added, {Vec2(100), Vec2(200)}, kWhite);
        });
        // Both points lie at the edge of their square, where colour from a neighbour in the atlas
        // would show first.
        EXPECT_EQ(ColorAt(shot, {99, 0}), 0xFF0000);
        EXPECT_EQ(ColorAt(shot, {100, 199}), 0x00FF00);
    }
}

}  // namespace
}  // namespace duelgate::test
