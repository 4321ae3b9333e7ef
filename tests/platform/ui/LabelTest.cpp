/*
 * Checks how labels measure, colour and place their text, and that they do so without needless
 * work. Costs are read from counters shared by the whole process, so tests compare them with a
 * value taken earlier instead of with zero. Drawing happens when a DrawnFrame is constructed or
 * the stage runs a frame.
 */
#include <gmock/gmock.h>

#include "DrawnFrame.h"
#include "platform/ui/Label.h"
#include "platform/ui/text/TextCounters.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

class LabelTest : public testing::Test {
protected:
    Stage stage;
    Ref<Label> label = stage
                           .Build(R"(
Root: {components: {Canvas: {}}, children: {Text: {size: [600, 100], components: {Label: {text: Gate}}}}}
)")
                           ->FindInChildren<Label>();
    const TextCounters& counters = TextCounters::Shared();
};

TEST_F(LabelTest, TextFitsItsPreferredSizeAtAnyWindowSizeWithoutRenderingAGlyph) {
    const int64_t glyphsBefore = counters.glyphsRendered;
    // An inactive label is not drawn by the frame below, yet must still measure itself.
    label->SetActive(false);
    label->SetText("Open the <size=70>golden</size> 상자");
    const float width = label->PreferredWidth();
    label->GetRect()->SetWidth(width);
    EXPECT_EQ(label->Layout().LineCount(), 1);
    EXPECT_FLOAT_EQ(label->PreferredHeight(), 84);
    // One unit too narrow pushes the last word to a second line. The first line keeps 70 * 1.2 =
    // 84, the second adds 40 * 1.2 = 48.
    EXPECT_FLOAT_EQ(label->PreferredHeight(width - 1), 84 + 48);

    Screen::SetSize({333, 777});
    stage.Frame();
    // Going to bold and back makes the label measure again at the new window size instead of
    // repeating a remembered width.
    label->SetBold(true);
    EXPECT_NE(label->PreferredWidth(), width);
    label->SetBold(false);
    EXPECT_EQ(label->PreferredWidth(), width);
    EXPECT_EQ(counters.glyphsRendered, glyphsBefore);
}

TEST_F(LabelTest, ALiteralLabelReadsNoTags) {
    label->SetText("<size=900>Mira");
    EXPECT_EQ(label->PlainText(), "Mira");
    label->SetLiteralText("<size=900>Mira");
    EXPECT_EQ(label->PlainText(), "<size=900>Mira");
}

TEST_F(LabelTest, ShadowsThenOutlinesThenLettersAllFadeWithTheLabel) {
    label->SetText("A <color=#FF0000>B</color>");
    label->SetColor({0, 0, 1, 0.5f});
    label->SetOutlineWidth(4);
    label->SetOutlineColor({0, 1, 0, 1});
    label->SetShadowOffset({0, -4});
    const Vec4 shadow(0, 0, 0, 0.25f);
    const Vec4 outline(0, 0.5f, 0, 0.5f);
    // Six quads, as the space draws none. Colours are multiplied by opacity: the tag's red takes
    // the label's 0.5 and becomes (0.5, 0, 0, 0.5). Whole layers follow each other, so no shadow
    // covers a neighbouring letter.
    EXPECT_THAT(DrawnFrame().QuadColors(),
                testing::ElementsAre(shadow, shadow, outline, outline, Vec4(0, 0, 0.5f, 0.5f), Vec4(0.5f, 0, 0, 0.5f)));
}

TEST_F(LabelTest, OnlyARealChangeCostsWork) {
    const Rect before = DrawnFrame().Bounds();
    // Taken after a first frame, which has already paid for the text. Equal values, a fade and a
    // move must then cost nothing, and 20 units move it 10 pixels.
    const int64_t work = counters.Total();
    label->SetText("Gate");
    label->SetFontSize(40);
    label->SetAlpha(0.3f);
    label->GetRect()->SetAnchoredPosition({20, 0});
    EXPECT_EQ(DrawnFrame().Bounds().min, before.min + Vec2(10, 0));
    EXPECT_EQ(counters.Total(), work);

    label->SetText("Gates");
    EXPECT_EQ(DrawnFrame().QuadColors().size(), 5u);
    // The word has no space to wrap at, so it has to break between letters.
    label->GetRect()->SetWidth(70);
    EXPECT_GT(DrawnFrame().Bounds().Height(), 1.5f * before.Height());
}

TEST_F(LabelTest, TextOffTheScreenRendersNoGlyph) {
    const int64_t glyphsBefore = counters.glyphsRendered;
    label->GetRect()->SetAnchoredPosition({0, 2000});
    EXPECT_EQ(DrawnFrame().list.DrawCallCount(), 0);
    EXPECT_EQ(counters.glyphsRendered, glyphsBefore);
}

TEST_F(LabelTest, AScaleAnimationRendersFewSizesAndComesToRestOnThePixelGrid) {
    label->SetText("H");
    label->GetRect()->SetAnchoredPosition({0, 0.7f});
    const int64_t glyphsBefore = counters.glyphsRendered;
    // The scale runs from 1 to 2.5 in 61 frames. Most of them must stretch a glyph that was
    // rendered for another size.
    for (int step = 0; step <= 60; ++step) {
        label->GetObject()->SetLocalScale(1 + static_cast<float>(step) / 40);
        EXPECT_EQ(DrawnFrame().QuadColors().size(), 1u);
    }
    EXPECT_LE(counters.glyphsRendered - glyphsBefore, 5);

    // A second frame at the final scale, so the label counts as resting. One texel row then covers
    // one pixel row, and the 0.7 unit offset is rounded to a whole pixel.
    const DrawnFrame atRest;
    const float texelRows = atRest.list.Vertices()[0].texel.y - atRest.list.Vertices()[1].texel.y;
    EXPECT_NEAR(atRest.Corner(1).y - atRest.Corner(0).y, texelRows, 0.01);
    EXPECT_NEAR(atRest.Corner(0).y, std::round(atRest.Corner(0).y), 0.01);
}

}  // namespace
}  // namespace duelgate::test
