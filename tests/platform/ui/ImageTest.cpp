/*
 * Checks the triangles that images produce, not their pixels. Each test sets up the image, then
 * constructs a DrawnFrame, which composes the interface at that moment, and measures its corners,
 * area and texels. Setters therefore have to run before the frame is constructed.
 */
#include <gtest/gtest.h>

#include "DrawnFrame.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextureImage.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

/// An image that covers the 200 x 100 pixels in the screen's lower left corner.
class ImageTest : public testing::Test {
protected:
    // Must be declared before the image, whose initializer builds on it.
    Stage stage;
    Ref<Image> image = stage
                           .Build(R"(
Root: {components: {Canvas: {}}, children: {Picture: {anchor: bottom-left, size: [400, 200], components: {Image: {}}}}}
)")
                           ->FindInChildren<Image>();
};

// Round fills start at the top centre and sweep so that an eighth ends exactly in a corner.
// Clockwise 0.125 is the triangle (100, 50), (100, 100), (200, 100), whose area of 2500 is an
// eighth of 20000.
TEST_F(ImageTest, FillsShowTheirShareFromTheirStart) {
    const struct {
        ImageFill fill;
        float amount;
        Rect bounds;
    } cases[] = {
        {ImageFill::FromLeft, 0.25f, {{0, 0}, {50, 100}}},
        {ImageFill::FromRight, 0.25f, {{150, 0}, {200, 100}}},
        {ImageFill::FromBottom, 0.25f, {{0, 0}, {200, 25}}},
        {ImageFill::FromTop, 0.25f, {{0, 75}, {200, 100}}},
        {ImageFill::Clockwise, 0.125f, {{100, 50}, {200, 100}}},
        {ImageFill::Clockwise, 0.375f, {{100, 0}, {200, 100}}},
        {ImageFill::CounterClockwise, 0.25f, {{0, 50}, {100, 100}}},
        {ImageFill::CounterClockwise, 1, {{0, 0}, {200, 100}}},
        {ImageFill::Clockwise, 0, {}},
        {ImageFill::FromLeft, NAN, {}},
    };
    for (const auto& [fill, amount, bounds] : cases) {
        SCOPED_TRACE(NameOf(fill) + " " + std::to_string(amount));
        image->SetFill(fill);
        image->SetFillAmount(amount);
        const DrawnFrame frame;
        EXPECT_EQ(frame.Bounds(), bounds);
        // Uses the stored amount, not the one passed in: NAN has to read back as a number that
        // matches the empty frame.
        EXPECT_NEAR(frame.Area(), 200 * 100 * image->FillAmount(), 1);
    }
}

TEST_F(ImageTest, ASlicedBarKeepsBothEndsAsItEmpties) {
    Sprite sprite(Bitmap({100, 100}), {40, 40, 40, 40});
    image->SetSprite(&sprite);
    image->SetFill(ImageFill::FromLeft);
    const float wholeSprite = DrawnFrame().list.Vertices().back().texel.x;

    // The 40 unit borders take 20 pixels each. At 0.5 the bar is 100 pixels wide and both fit; at
    // 0.1 it is 20 wide, so each end shrinks to 10. The last texel stays the same because the end
    // is squeezed, not cut off.
    for (const auto& [amount, endPixels] : {std::pair(0.5f, 20.0f), std::pair(0.1f, 10.0f)}) {
        image->SetFillAmount(amount);
        const DrawnFrame frame;
        const size_t lastQuad = frame.list.Indices().size() - 6;
        EXPECT_NEAR(frame.Corner(lastQuad + 2).x - frame.Corner(lastQuad).x, endPixels, 0.01);
        EXPECT_EQ(frame.list.Vertices().back().texel.x, wholeSprite);
        EXPECT_NEAR(frame.Area(), 200 * 100 * amount, 1);
    }
}

TEST_F(ImageTest, CornersThatDoNotFitShrinkAndStayRound) {
    Sprite sprite(Bitmap({410, 410}), {200, 200, 200, 200});
    image->SetSprite(&sprite);
    // Borders of 200 + 200 need twice the height of 200 units, so they are halved to 100 units, or
    // 50 pixels. The width would have had room for them, but must shrink alike to keep the corner
    // round.
    EXPECT_LT(Distance(DrawnFrame().Corner(2), Vec2(50, 50)), 0.01f);
}

TEST_F(ImageTest, KeepsTheAspectAndTakesTheNaturalSize) {
    Sprite sprite(Bitmap({30, 60}));
    image->SetSprite(&sprite);
    image->SetKeepsAspect(true);
    EXPECT_EQ(DrawnFrame().Bounds(), (Rect{{0, 0}, {50, 100}}));
    image->ResizeToSprite();
    EXPECT_EQ(image->GetRect()->Size(), Vec2(30, 60));
}

TEST_F(ImageTest, ATextureImageShowsPartOfACamerasTargetAndNothingWithoutOne) {
    // Leaves the texture image as the one thing that could draw.
    image->SetEnabled(false);
    const auto raw = image->GetObject()->AddComponent<TextureImage>();
    EXPECT_EQ(DrawnFrame().list.DrawCallCount(), 0);

    const auto camera = stage.Build("Eye: {components: {Camera: {}}}")->FindComponent<Camera>();
    camera->SetTargetSize(Vec2i(64, 32));
    raw->SetCamera(camera);
    raw->SetUv({{0.5f, 0}, {1, 1}});
    const DrawnFrame frame;
    EXPECT_EQ(frame.list.Passes().back().batches.at(0).state.texture, camera->Target());
    // The uv starts at half of the target's width, and 0.5 * 64 is texel 32.
    EXPECT_EQ(frame.list.Vertices().front().texel, Vec2(32, 32));
}

}  // namespace
}  // namespace duelgate::test
