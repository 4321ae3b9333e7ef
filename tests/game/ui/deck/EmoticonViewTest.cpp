/*
 * Plays emoticons in a view and checks the clip chosen, the change from one emoticon to the next,
 * and an id without a clip. SetData names the emoticon, then Open starts it, and the animator's id
 * parameter and the face's sprite tell what plays.
 */
#include <gmock/gmock.h>

#include "game/ui/InterfaceStage.h"
#include "game/ui/deck/EmoticonUI.h"
#include "platform/animation/Animator.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

namespace duelgate::test {
namespace {

struct ViewStage : InterfaceStage {
    // The base is built before view, so Add can be called here.
    ViewStage() : view(Add<EmoticonUI>("common/parts/Emoticon")) {}

    float Clip() const { return view->GetObject()->FindComponent<Animator>()->Number("id"); }
    Ref<Image> Face() const { return view->GetObject()->FindChild("Face")->FindComponent<Image>(); }

    Ref<EmoticonUI> view;
};

TEST(EmoticonView, TheLastFigureOfTheIdChoosesTheClip) {
    for (const auto& [id, clip] : {std::pair{"EMC001_3", 3}, {"EMC004_1", 1}, {"EMC011_2", 2}}) {
        SCOPED_TRACE(id);
        ViewStage stage;
        stage.view->SetData(id, true);
        stage.view->Open();
        stage.Frames(2);
        EXPECT_EQ(stage.Clip(), clip);
    }
}

// The face stays blank until the new emoticon's first frame, so that nothing of the last one shows.
TEST(EmoticonView, OpeningAnotherDuringAPlayRestartsItAtOnce) {
    ViewStage stage;
    stage.view->SetData("EMC001_1", true);
    stage.view->Open();
    stage.Run(1);
    ASSERT_TRUE(stage.Face()->IsEnabled());
    stage.view->SetData("EMC002_3", true);
    stage.view->Open();
    // No frame has run since Open, so Open itself must blank the face.
    EXPECT_FALSE(stage.Face()->IsEnabled());
    stage.Frames(3);
    EXPECT_TRUE(stage.Face()->IsEnabled());
    EXPECT_EQ(stage.Clip(), 3);
    EXPECT_EQ(stage.Face()->GetSprite()->Name(), "EMC002_3");
}

TEST(EmoticonView, AnUnknownEmoticonLeavesAHiddenViewHidden) {
    ViewStage stage;
    // Hidden first, since the point is that Open does not show a view without a clip.
    stage.view->Close();
    stage.view->SetData("EMC999_1", false);
    stage.view->Open();
    stage.Frame();
    EXPECT_FALSE(stage.view->IsActive());
    EXPECT_TRUE(stage.log.Contains("AnimationClip(EMC999_1) not found"));
}

}  // namespace
}  // namespace duelgate::test
