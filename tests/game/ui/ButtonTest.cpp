/*
 * Checks buttons, tabs and small widgets by touching them with a simulated hand or calling them
 * directly, then reading back what they show. Most are built from short YAML on a fresh stage, so
 * the text of each test also holds the setup its numbers depend on. Click tests collect what the
 * listeners report in one string, which proves both which events ran and their order.
 */
#include <gmock/gmock.h>

#include "game/lobby/data/UserInfo.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/framework/CustomButton_New.h"
#include "game/ui/framework/PopUpButtons.h"
#include "game/ui/framework/SliceSliderUI.h"
#include "game/ui/framework/StateButtons.h"
#include "game/ui/framework/Tabs.h"
#include "game/ui/framework/Tweens.h"
#include "game/ui/framework/UpdatedIconUI.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

class Buttons : public testing::Test {
protected:
    // Wraps one component in a 200 × 100 object that also carries an Image and a Label. The
    // component's YAML can therefore name "." wherever it needs a picture or a text.
    template <class T>
    Ref<T> Make(const std::string& component) {
        return stage.Place<T>("Button: {size: [200, 100], components: {Image: , Label: , " + component + "}}");
    }

    InterfaceStage stage;
};

TEST_F(Buttons, GrowUnderTheFingerSoundAndRecoverWhenHiddenMeanwhile) {
    const auto button = stage.Add<CustomButton>("ui/GoldButton");
    EXPECT_TRUE(button->IsUnbound());
    stage.hand.Press(button->GetObject());
    // The button has no listener, yet it still grows and makes its sound.
    EXPECT_EQ(button->GetObject()->LocalScale(), Vec3(1.04f, 1.04f, 1));
    stage.hand.Release();
    EXPECT_EQ(Scenes::FindActive<SfxPlayer>()->SfxKey(), "SFX_5001");

    stage.hand.Press(button->GetObject());
    // No release comes before this, so hiding the button must itself undo the growth; otherwise it
    // would come back at 1.04.
    button->SetActive(false);
    EXPECT_EQ(button->GetObject()->LocalScale(), Vec3(1));
}

// The string builds up as "A", "-", "grey", "Plus". A disabled CustomButton_OnOff sends its tap to
// the disable event, a Disabled ActivatableButton still reports a click, and a locked option
// reports nothing.
TEST_F(Buttons, OnlyTheNewKindRoutesAClickByItsState) {
    std::string heard;
    const auto onOff = Make<CustomButton_OnOff>("CustomButton_OnOff: {m_ContentLabel: ., onText: A, offText: B}");
    onOff->onClickEvent.Add([&] { heard += onOff->FindComponent<Label>()->Text(); });
    onOff->onDisableEvent.Add([&] { heard += "-"; });
    stage.hand.Tap(onOff->GetObject());
    onOff->DisableButton();
    stage.hand.Tap(onOff->GetObject());
    // Disabling doesn't touch the on/off side, which still reads as active.
    EXPECT_TRUE(onOff->IsActiveButton());

    const auto greyed = Make<ActivatableButton>("ActivatableButton: {state: Disabled, targetGraphics: [.]}");
    greyed->OnClickEvent.Add([&] { heard += "grey"; });
    // The grey comes from the state given in the YAML; no state change is needed to apply it.
    EXPECT_EQ(greyed->FindComponent<Image>()->GetMaterial()->grey, 1);
    stage.hand.Tap(greyed->GetObject());

    const auto option =
        Make<PopUpUI_OnOffButton>("PopUpUI_OnOffButton: {btnImage: ., onSprite: ui/Plus, offSprite: ui/Minus}");
    // Adds the name of the picture shown at the moment of the click, so "Plus" means the listener
    // ran while the on sprite was up.
    option->OnClickEvent.Add([&] { heard += option->FindComponent<Image>()->GetSprite()->Name(); });
    stage.hand.Tap(option->GetObject());
    option->isLock = true;
    stage.hand.Tap(option->GetObject());
    EXPECT_EQ(heard, "A-greyPlus");
}

TEST_F(Buttons, ASpriteButtonTintsItsPictureWhenDisabledOnlyWithGivenColours) {
    const auto button = Make<SpriteButton>(
        "SpriteButton: {targetGraphic: ., targetText: ., enableSprite: ui/GoldKey, disableSprite: ui/GreyKey}");
    const auto image = button->FindComponent<Image>();
    button->SetButtonState(SpriteButton::EState::Disable);
    EXPECT_EQ(image->GetSprite()->Name(), "GreyKey");
    // Without colours only the sprite and the text change; the picture's own tint stays white.
    EXPECT_EQ(image->GetColor(), kWhite);
    EXPECT_EQ(button->targetText->GetColor(), button->disableColor);
    // The last colour is the one the picture takes when disabled, hence black and not white.
    button->SetButtonState(SpriteButton::EState::Disable, kWhite, kBlack);
    EXPECT_EQ(image->GetColor(), kBlack);
}

TEST_F(Buttons, APagesTabsWaitForTheTutorialsAndItReopensOnItsDefault) {
    // A sits 200 to the left of B and both are 99 wide, so a tap on B can't land on A.
    const auto page = stage.Place<PageUI_Tab>(R"(Page: {active: false,
        components: {PageUI_Tab: {m_tabInfos: [{btn: A, openUI: First}, {btn: B, openUI: Second}]}},
        children: {
          A: {size: [99, 99], offset: [-200, 0], components: {Image: , PageUI_TabButton: }},
          B: {size: [99, 99], components: {Image: , PageUI_TabButton: }},
          First: {active: false, components: {UIBase: }}, Second: {active: false, components: {UIBase: }}}})");
    page->Open();
    // The tutorial flag has not been raised yet, so the tap brings up a message and the page stays
    // on tab 0.
    stage.hand.Tap(Scenes::FindObject("B"));
    EXPECT_TRUE(Scenes::FindObject("LobbyMessageUI"));
    EXPECT_EQ(page->currentPageIndex, 0);

    UserInfo::Instance().tutorialFlag = 100;
    stage.hand.Tap(Scenes::FindObject("B"));
    // Two tabs have the indices 0 and 1, so 2 is out of range and must leave Second open.
    page->OpenPage(2);
    EXPECT_TRUE(Scenes::FindObject("Second") && !Scenes::FindObject("First"));
    page->Close();
    // Reopening goes back to the first tab and does not remember that Second was open when the
    // page closed.
    page->Open();
    EXPECT_TRUE(Scenes::FindObject("First") && !Scenes::FindObject("Second"));
}

TEST(SmallWidgets, ASliceSliderFillsFromEachSideInsideItsPadding) {
    InterfaceStage stage;
    // The padding reads left, top, right, bottom, with y upwards: the 200 × 100 frame leaves x
    // from 10 to 170 and y from 40 to 80. A quarter of that is 40 wide or 10 high, so RightToLeft
    // covers x from 130 to 170 and TopToBottom y from 70 to 80.
    const std::pair<std::string, Rect> cases[] = {{"LeftToRight", {{10, 40}, {50, 80}}},
                                                  {"RightToLeft", {{130, 40}, {170, 80}}},
                                                  {"BottomToTop", {{10, 40}, {170, 50}}},
                                                  {"TopToBottom", {{10, 70}, {170, 80}}}};
    for (const auto& [direction, expected] : cases) {
        const auto slider = stage.Place<SliceSliderUI>(
            "Frame: {size: [200, 100], children: {Bar: {components: {Image: }}}, components: "
            "{Image: , SliceSliderUI: {frame: ., bar: Bar, padding: [10, 20, 30, 40], dir: " +
            direction + "}}}");
        slider->SetFillAmount(0.25f);
        const auto bar = slider->GetObject()->Child(0)->GetRect();
        // Compares the lower left and upper right corners, so a bar of the right size on the wrong
        // side fails too.
        EXPECT_EQ((Rect{bar->OffsetMin(), bar->OffsetMin() + bar->Size()}), expected) << direction;
    }
}

TEST(SmallWidgets, ABadgeShowsOnlyWithNewsAndATweenResumes) {
    InterfaceStage stage;
    const auto badge = stage.Add<UpdatedIconUI>("ui/NoticeBadge");
    badge->UpdateIcon(3);
    EXPECT_EQ(badge->FindInChildren<Label>()->Text(), "3");
    badge->UpdateIcon(0);
    // Both must be false: a count of zero hides the badge and clears its flag.
    EXPECT_FALSE(badge->IsActive() || badge->isUpdated);

    const auto tween =
        stage.Place<MoveTo>("Bob: {size: [9, 9], components: {MoveTo: {targetRtf: ., moveAC: [[0, 0], [1, 90]]}}}");
    // Ten frames before the stop and five after it make fifteen, half of the one-second curve, so
    // y is half of 90. Counting the stopped frames would carry it past 45, and starting over would
    // leave it short.
    stage.Frames(10);
    tween->Stop();
    stage.Frames(10);
    tween->Play();
    stage.Frames(5);
    EXPECT_NEAR(tween->GetRect()->AnchoredPosition().y, 45, 0.01f);
}

}  // namespace
}  // namespace duelgate::test
