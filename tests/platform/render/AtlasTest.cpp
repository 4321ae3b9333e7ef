/*
 * Checks how pictures are packed into shared textures and how sprites choose and load their
 * pixels. The Atlas test adds hundreds of plain coloured bitmaps and reads them back from the
 * pages. The Sprite tests register an asset on a Stage and ask it for regions at several
 * densities, once with a valid picture and once with a broken one.
 */
#include <set>

#include <gmock/gmock.h>

#include "platform/assets/Assets.h"
#include "platform/math/Random.h"
#include "platform/render/Atlas.h"
#include "platform/render/Sprite.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

TEST(Atlas, KeepsEveryPictureAndItsEdgeWhileItGrowsAndTurnsPages) {
    Atlas atlas(1024);
    Random random(7);
    std::vector<std::pair<TextureRegion, Pixel>> added;
    for (int i = 0; i < 600; ++i) {
        // Gives each picture its own colour: number 300, for example, becomes 44 and 1. A picture
        // overwritten by another would thus show.
        const Pixel color{static_cast<uint8_t>(i), static_cast<uint8_t>(i / 256), 0, 255};
        added.emplace_back(atlas.Add(Bitmap({random.Int(1, 120), random.Int(1, 120)}, color)), color);
    }
    std::set<Texture*> pages;
    // Reads only after the last addition, so the regions handed out early must still be right
    // after all later growth.
    for (const auto& [region, color] : added) {
        pages.insert(region.texture.Get());
        // These places lie one pixel diagonally outside each corner, where the picture's colour
        // must go on so that smooth sampling at the edge does not mix in a neighbour.
        for (const Vec2i step : {Vec2i(-1), Vec2i(region.size.x, -1), Vec2i(-1, region.size.y), region.size}) {
            const Vec2i place = region.corner + step;
            ASSERT_EQ(region.texture->GetBitmap().At(place.x, place.y), color);
        }
    }
    // With sides of about 60 on average, 600 pictures cover some 2.2 million pixels, more than two
    // squares of side 1024. The upper bound limits the wasted space.
    EXPECT_THAT(pages.size(), testing::AllOf(testing::Ge(2), testing::Le(4)));
    EXPECT_FALSE(atlas.Add({}));
    // A picture too wide for a page still gets a texture, exactly of its own size.
    EXPECT_EQ(atlas.Add(Bitmap({2000, 3})).texture->Size(), Vec2i(2000, 3));
}

TEST(Sprite, GivesTheSmallestCopyThatIsSharpEnough) {
    Stage stage;
    stage.AddAsset("Sprite", "Dense", "{size: [100, 2], pixels: [200, 4]}", Bitmap({200, 4}).EncodePng());
    const Ref<Sprite> sprite = Assets::Find<Sprite>("Dense");
    // The sprite is 100 units wide, so a density of 1.5 needs 150 pixels and gets the full 200,
    // while 1 is content with 100. A density of 9 gets no more than the original has, and 0 still
    // gets a width of 8.
    for (const auto& [pixelsPerUnit, width] : {std::pair(9.0f, 200), {1.5f, 200}, {1.0f, 100}, {0.5f, 50}, {0.0f, 8}}) {
        EXPECT_EQ(sprite->Region(pixelsPerUnit).size, Vec2i(width, 4)) << pixelsPerUnit;
    }
    // Both densities are served by the 50 pixel copy, and the equal corner shows that it was not
    // added twice.
    EXPECT_EQ(sprite->Region(0.5f).corner, sprite->Region(0.45f).corner);
}

TEST(Sprite, IsDecodedOnlyToBeDrawnAndReportsDamageOnce) {
    Stage stage;
    stage.AddAsset("Sprite", "Broken", "{size: 8, pixels: [8, 8]}", "no picture");
    const Ref<Sprite> sprite = Assets::Find<Sprite>("Broken");
    // The size comes from the asset's fields, so asking for it reports nothing about the
    // unreadable picture.
    EXPECT_EQ(sprite->Size(), Vec2(8));
    EXPECT_THAT(stage.TakeProblems(), testing::IsEmpty());
    EXPECT_FALSE(sprite->Region(1));
    EXPECT_FALSE(sprite->Region(0.1f));
    EXPECT_THAT(stage.TakeProblems(), testing::ElementsAre(testing::HasSubstr("Broken")));
}

}  // namespace
}  // namespace duelgate::test
