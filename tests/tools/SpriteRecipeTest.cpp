/*
 * Packs sprite recipes written as YAML and looks at single pixels of the pictures that come out.
 * Each test writes recipes into its own folder, packs it and opens the pack on a stage. The pixels
 * are chosen just inside and just outside an expected edge, so a shift by one pixel or a wrong
 * parameter shows.
 */
#include <gmock/gmock.h>

#include "platform/assets/Assets.h"
#include "platform/render/Sprite.h"
#include "platform/render/WorldPicture.h"
#include "platform/storage/Files.h"
#include "platform/text/Format.h"
#include "support/Stage.h"
#include "support/TempFolder.h"
#include "tools/content/Packer.h"

namespace duelgate::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};

class SpriteRecipes : public testing::Test {
protected:
    // A failed ASSERT_TRUE leaves only this function, not the test that called it.
    void Write(const std::string& name, std::string_view text) {
        ASSERT_TRUE(SaveFile(folder.Path() / "content/sprites" / name, text));
    }

    // Cache and pack stay the same through a test, so a second call meets what the first one left
    // behind.
    tools::Problems Pack() {
        return tools::PackContent({{folder.Path() / "content"}, folder.Path() / "cache"}, folder.Path() / "pack");
    }

    // Opens the pack anew on each call, so it shows the latest packing, and returns the bitmap by
    // value, since the stage ends here. The id must be in the pack.
    Bitmap PictureOf(std::string_view id) {
        Stage stage;
        Assets::OpenPack(folder.Path() / "pack");
        return Assets::Find<Sprite>(id)->Tiling().texture->GetBitmap();
    }

    TempFolder folder;
};

TEST_F(SpriteRecipes, FillInParametersThroughUsesAndLayers) {
    Write("ui/plates.yaml", R"(
Plate:
  params: {color: ~, gap: 2}
  size: [20, 10]
  border: [$gap, 3]
  svg: <rect x="$gap" width="${width - gap - gap}" height="$height" fill="$color"/>
Red: {use: Plate, color: red, gap: 4, density: 2}
Pair:
  params: {color: blue}
  size: [40, 10]
  layers:
    - {use: ui/Plate, color: $color, at: ["${width / 4}", 5]}
    - {use: Red, at: [30, 5], rotate: 90, opacity: 0.5}
)");
    ASSERT_THAT(Pack(), IsEmpty());

    const Bitmap red = PictureOf("ui/Red");
    // Red is 20 by 10 units at density 2. Its gap of 4 leaves the bar from 4 to 16 units, which is
    // the pixels 8 to 31.
    EXPECT_EQ(red.Size(), Vec2i(40, 20));
    EXPECT_THAT((std::array{red.At(7, 0), red.At(8, 0), red.At(31, 19), red.At(32, 19)}),
                ElementsAre(Pixel(), kRed, kRed, Pixel()));

    // The plate is centred at 40 / 4 = 10, so with its gap of 2 the bar begins at pixel 2. Red,
    // turned by 90 degrees around 30, is 10 wide and covers 25 to 35. At half opacity its colour
    // is halved along with its alpha, since pixels hold premultiplied colour.
    const Bitmap pair = PictureOf("ui/Pair");
    EXPECT_THAT((std::array{pair.At(1, 5), pair.At(2, 5), pair.At(24, 5), pair.At(26, 5)}),
                ElementsAre(Pixel(), kBlue, Pixel(), Pixel(128, 0, 0, 128)));

    Stage stage;
    Assets::OpenPack(folder.Path() / "pack");
    // Plate has no value for its color, so it can only be used by others and is not packed itself.
    EXPECT_FALSE(Assets::Find<Sprite>("ui/Plate"));
    // Size and border are in the recipe's units; the density changes only the number of pixels.
    EXPECT_EQ(Assets::Find<Sprite>("ui/Red")->Size(), Vec2(20, 10));
    EXPECT_EQ(Assets::Find<Sprite>("ui/Red")->Border(), Insets(4, 3, 4, 3));
}

// Japan and Pirate consist of several code points that must be drawn as one emoji. For Pirate it
// is enough that packing accepts it.
TEST_F(SpriteRecipes, DrawEmojiInColourAlsoWhenJoined) {
    Write("emoji.yaml", "Heart: ❤️\nJapan: 🇯🇵\nPirate: 🏴‍☠️\nShadow: {use: Heart, fill: blue}");
    ASSERT_THAT(Pack(), IsEmpty());
    for (const char* id : {"Heart", "Japan"}) {
        const Bitmap picture = PictureOf(id);
        const Pixel middle = picture.At(64, 64);
        // The middle must be opaque and clearly red, which a glyph in one colour such as black or
        // white would not be. Bounds are used because the exact shade belongs to the font.
        EXPECT_TRUE(middle.r > 150 && middle.b < 100 && middle.a == 255) << id;
        EXPECT_EQ(picture.At(0, 127), Pixel()) << id;
    }
    // A fill keeps the emoji's shape and replaces its colours.
    EXPECT_EQ(PictureOf("Shadow").At(64, 64), kBlue);
}

// Only the SVG file changes between the two rounds while the recipe stays the same, so a cache
// that looked at the recipe alone would give red again.
TEST_F(SpriteRecipes, FollowAChangedFileDespiteTheCache) {
    Write("art.yaml", "Square: {file: square.svg, size: 8}");
    for (const auto& [color, pixel] : {std::pair("red", kRed), std::pair("blue", kBlue)}) {
        Write("square.svg", std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1">)") +
                                R"(<rect width="1" height="1" fill=")" + color + R"("/></svg>)");
        ASSERT_THAT(Pack(), IsEmpty());
        // The last pixel of an 8 by 8 picture is coloured only if the drawing of 1 by 1 was scaled
        // to the full size.
        EXPECT_EQ(PictureOf("Square").At(7, 7), pixel);
    }
}

// A variant is packed beside each picture that uses its recipe, with the picture's parameters, and the picture names
// it; a picture drawn in the world as that variant shows it, and one without it shows itself.
TEST_F(SpriteRecipes, PackEachVariantOfAPictureAsASpriteThatThePictureNames) {
    // Figure drops the blue background and shrinks the picture to the 10 by 10 layer, which still
    // takes its colour from the recipe that uses the card.
    Write("cards.yaml", R"(
Card:
  params: {face: ~}
  size: [20, 30]
  svg: <rect width="20" height="30" fill="blue"/>
  layers: [{svg: <rect width="10" height="10" fill="$face"/>, size: [10, 10]}]
  variants:
    Figure: {size: [10, 10], svg: ~}
Red: {use: Card, face: red}
Plain: {svg: <rect width="4" height="4" fill="red"/>, size: [4, 4]}
)");
    ASSERT_THAT(Pack(), IsEmpty());

    const Bitmap figure = PictureOf("Red.Figure");
    EXPECT_EQ(figure.Size(), Vec2i(10, 10));
    EXPECT_EQ(figure.At(5, 5), kRed);
    EXPECT_EQ(PictureOf("Red").At(1, 28), kBlue);

    Stage stage;
    Assets::OpenPack(folder.Path() / "pack");
    // Card lacks a face and is not packed, and neither is its variant.
    EXPECT_FALSE(Assets::Find<Sprite>("Card.Figure"));
    EXPECT_EQ(Assets::Find<Sprite>("Red")->Variant("Figure"), Assets::Find<Sprite>("Red.Figure"));
    EXPECT_FALSE(Assets::Find<Sprite>("Red")->Variant("Other"));
    for (const char* sprite : {"Red", "Plain"}) {
        // The doubled braces are Format's way to write a single one.
        const Ref<WorldPicture> picture =
            stage.Build(Format("Picture: {{components: {{WorldPicture: {{sprite: {0}, variant: Figure}}}}}}", sprite))
                ->FindComponent<WorldPicture>();
        // Red itself is 20 by 30, so a square size proves that its figure is shown. Plain has no
        // such variant and must fall back to its own square picture instead of failing.
        EXPECT_EQ(picture->Size(), Vec2(1, 1)) << sprite << ": the figure is square, as is the plain picture";
    }
}

TEST_F(SpriteRecipes, ReportMistakesWithTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"{use: Face, face: Z}", "one emoji"},
        {"🧙🧙", "one emoji"},
        {"{svg: <rect}", "well-formed SVG"},
        {"{file: missing.svg}", "an SVG file"},
        {"{use: Face}", "a value for the parameter face"},
        {"{use: Face, face: 🧙, fcae: 🧙}", "found fcae"},
        {"{use: Nothing}", "the id of a sprite recipe"},
        {"{layers: [{use: Bad}]}", "does not use itself"},
        {"{params: {a: $b, b: $a}, emoji: $a}", "found $a"},
        {"{emoji: 🧙, size: 0}", "a size above 0"},
        {"{emoji: 🧙, border: 65}", "borders that fit"},
        {"{size: 8}", "svg, file, emoji or layers"},
        {"{emoji: 🧙, variants: [Figure]}", "a map of variants"},
    };
    for (const auto& [recipe, complaint] : cases) {
        // Each case overwrites the same file, so the mistake before it is gone.
        Write("bad.yaml", std::string("Face: {params: {face: ~}, emoji: $face}\nBad: ") + recipe);
        EXPECT_THAT(Pack(), ElementsAre(AllOf(HasSubstr("bad.yaml:2:"), HasSubstr(complaint)))) << recipe;
    }
}

}  // namespace
}  // namespace duelgate::test
