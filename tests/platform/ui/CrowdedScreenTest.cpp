/*
 * Checks the cost of a full screen by comparing the counters of three frames: the first, one
 * without changes, and one after a single label changed. The first must show work, or the zeros of
 * the second would prove nothing.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "support/CrowdedScreen.h"

namespace duelgate::test {
namespace {

TEST(CrowdedScreen, TakesFewDrawCallsAndNoWorkWhileItStandsStill) {
    CrowdedScreen screen;
    const auto first = screen.Frame();
    EXPECT_GT(first.layoutRuns, 0);
    EXPECT_GT(first.textWork, 0);

    const auto labels = screen.root->FindAllInChildren<Label>();
    ASSERT_EQ(labels.size(), 100u);
    ASSERT_EQ(screen.root->FindAllInChildren<Button>().size(), 300u);
    ASSERT_TRUE(Canvas::Contains(screen.root, Canvas::ScreenBounds(labels.back()->GetObject()).min));

    for (const Ref<Label> label : labels) label->SetText(label->Text());
    const auto still = screen.Frame();
    // A lower bound on triangles, since an empty frame would also need few draw calls.
    EXPECT_GT(still.triangles, 3000);
    EXPECT_LE(still.drawCalls, 20);
    EXPECT_EQ(still.layoutRuns, 0);
    EXPECT_EQ(still.textWork, 0);

    labels[7]->SetText("카드 77");
    const auto changed = screen.Frame();
    EXPECT_GT(changed.layoutRuns, 0);
    EXPECT_GT(changed.textWork, 0);
    // One label of a hundred changed, so the other texts must not be worked on again.
    EXPECT_LT(changed.textWork, 10);
}

}  // namespace
}  // namespace duelgate::test
