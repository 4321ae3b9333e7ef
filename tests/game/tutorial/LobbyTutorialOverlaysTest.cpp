/*
 * Checks the lobby tutorial's overlays: the tips, the guide's message with its tap hint, and the
 * pointing hand. Tests of behaviour use small objects built in place, while tests of layout load
 * the lobby's own parts, let the stage run and compare rectangles on screen. A tip is chosen with
 * SetData, gets a tap-catching background from OpenBackground if a tap is to close it, and is
 * shown with Open. In screen rectangles y grows upwards, so what stands lower has the smaller y.
 */
#include <gtest/gtest.h>

#include "game/core/GameOptionManager.h"
#include "game/core/UITextManager.h"
#include "game/tutorial/HandUI.h"
#include "game/tutorial/LobbyTutorialPopUp.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "game/ui/lobby/MainLobbyBars.h"
#include "game/ui/popups/TrophyPopUps.h"
#include "platform/object/UiRect.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

/// A tip overlay of three panels with a tap-catching background.
class LobbyTutorialOverlays : public testing::Test {
protected:
    // A tip's name is "Tip" plus its place in the list counted from 1, so Tip1 is A and Tip3 is C.
    // The panels and the background start inactive, so whatever shows was switched on by the
    // overlay. A's label also has a TextSelector, a second source of words that a text given to
    // SetData must outlast.
    Ref<LobbyTutorialPopUp> MakeTips() {
        return stage.Place<LobbyTutorialPopUp>(
            "Tips: {anchor: fill, components: {LobbyTutorialPopUp: {background: Background, tips: [A, B, C]}}, "
            "children: {Background: {anchor: fill, active: false, components: {Image: {touchTarget: true}, "
            "CustomButton: {}}}, "
            "A: {active: false, children: {Words: {components: {Label: {}, TextSelector: {textNo: \"00101\", "
            "textType: Tutorial}}}}}, B: {active: false}, C: {active: false}}}");
    }

    static bool Shows(const Ref<Object>& object, std::string_view path) { return object->FindChild(path)->IsActive(); }

    InterfaceStage stage;
};

TEST_F(LobbyTutorialOverlays, TipsAreNumberedInListOrderAndAnUnknownNameKeepsTheSelection) {
    const Ref<LobbyTutorialPopUp> tips = MakeTips();
    const Ref<Object> root = tips->GetObject();

    // Nothing selected: the overlay stays hidden, with an error.
    tips->Close();
    tips->Open();
    EXPECT_FALSE(root->IsActive());
    EXPECT_FALSE(stage.TakeProblems().empty());

    // Tip2 picks the second panel, B. With three panels Tip9 matches none, so Open still shows B.
    tips->SetData("Tip2");
    tips->SetData("Tip9");  // Only a warning.
    tips->Open();
    EXPECT_TRUE(root->IsActive());
    EXPECT_TRUE(Shows(root, "B"));
    EXPECT_FALSE(Shows(root, "A"));

    // Another tip hides the one before; a text goes into the tip's first label, and stays there as the tip first
    // shows.
    tips->SetData("Tip1", "Touch it");
    tips->Open();
    EXPECT_TRUE(Shows(root, "A"));
    EXPECT_FALSE(Shows(root, "B"));
    EXPECT_EQ(root->FindChild("A/Words")->FindComponent<Label>()->Text(), "Touch it");

    // Closing keeps the selection, so opening again shows the same tip.
    tips->Close();
    EXPECT_FALSE(root->IsActive());
    tips->Open();
    EXPECT_TRUE(Shows(root, "A"));
}

TEST_F(LobbyTutorialOverlays, ATapOnTheBackgroundClosesTheTipAndForgetsIt) {
    const Ref<LobbyTutorialPopUp> tips = MakeTips();
    const Ref<Object> root = tips->GetObject();
    int closed = 0;
    tips->onCloseEvent.Add([&] { ++closed; });
    tips->SetData("Tip3");
    tips->OpenBackground();
    tips->Open();
    stage.Frame();
    stage.hand.Tap(root->FindChild("Background"));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(root->IsActive());
    EXPECT_FALSE(Shows(root, "Background"));
    // Close alone keeps the selection, but a tap on the background drops it, so a tip must be set
    // again before the next Open.
    EXPECT_FALSE(tips->CurTip());
}

TEST_F(LobbyTutorialOverlays, TheTapHintStandsBetweenTheGuidesWordsAndTheBottomBar) {
    UITextManager::Instance()->Create("English", EUITextType::Tutorial);
    const auto bar = stage.Add<MainLobbyUI_BottomPannel>("lobby/parts/BottomBar");
    const auto panel = stage.Add<LobbyTutorialUI_BackPanel>("lobby/parts/LobbyTutorialBackPanel");
    const auto message = stage.Add<LobbyTutorialUI_Message>("lobby/parts/LobbyTutorialMessage");
    for (const bool deck : {false, true}) {
        panel->Open(deck);
        message->Open();
        stage.Run(1.6);  // The hint shows after its first second.
        const Ref<Object> hint = panel->GetObject()->FindChild("Notice");
        ASSERT_TRUE(hint->IsActiveInHierarchy());
        // Being active is not enough: at alpha 0 the hint would be there but not seen.
        EXPECT_GT(hint->FindInChildren<Label>()->GetColor().a, 0);
        const Rect words = Canvas::ScreenBounds(message->GetObject()->FindChild("Bubble"));
        const Rect shown = Canvas::ScreenBounds(hint);
        EXPECT_FALSE(shown.Overlaps(Canvas::ScreenBounds(bar->GetObject()))) << "deck " << deck;
        EXPECT_FALSE(shown.Overlaps(words)) << "deck " << deck;
        // The distance from the bottom of the words down to the top of the hint must be less than
        // the hint's own height: with a hint 60 high, a gap of 20 passes and one of 80 does not.
        EXPECT_LT(words.min.y - shown.max.y, shown.Size().y) << "the hint is right under the words";
        // Both parts are closed so that the pass with the other deck value starts from hidden
        // parts as well.
        panel->Close();
        message->Close();
    }
}

TEST_F(LobbyTutorialOverlays, WordsThatPointAtATileStandAboveItWithTheHintUnderThemAndGoBackOnClosing) {
    UITextManager::Instance()->Create("English", EUITextType::Tutorial);
    const auto panel = stage.Add<LobbyTutorialUI_BackPanel>("lobby/parts/LobbyTutorialBackPanel");
    const auto message = stage.Add<LobbyTutorialUI_Message>("lobby/parts/LobbyTutorialMessage");
    // Where the lobby's slot trophy is.
    const Ref<Object> tile =
        stage.Place<UiRect>("Tile: {anchor: bottom-left, size: [500, 260], offset: [30, 250]}")->GetObject();
    // Measures anew at each call, because the message moves during the test. wordsInPlace keeps
    // the rectangle from before the move, to compare with after closing.
    const auto bounds = [&](std::string_view path) {
        return Canvas::ScreenBounds(message->GetObject()->FindChild(path));
    };
    const Rect wordsInPlace = bounds("Bubble");
    // Without this overlap the checks against the tile could hold even if nothing moved.
    ASSERT_TRUE(wordsInPlace.Overlaps(Canvas::ScreenBounds(tile))) << "the case to mend";

    // StandAbove moves the words clear of the tile and returns what LiftNotice needs to raise the
    // hint with them. Both calls come before the parts open.
    panel->LiftNotice(message->StandAbove(tile, 24));
    panel->Open(false);
    message->Open();
    stage.Run(1.6);
    const Ref<Object> hint = panel->GetObject()->FindChild("Notice");
    const Rect words = bounds("Bubble");
    const Rect shown = Canvas::ScreenBounds(hint);
    for (const auto& [name, rect] : {std::pair{"words", words}, {"guide", bounds("Guide")}, {"hint", shown}}) {
        EXPECT_FALSE(rect.Overlaps(Canvas::ScreenBounds(tile))) << name;
    }
    EXPECT_FALSE(shown.Overlaps(words));
    EXPECT_LT(words.min.y - shown.max.y, shown.Size().y) << "the hint is right under the words";

    message->Close();
    panel->Close();
    // Measured while the message is still closed: Close itself puts the words back, without
    // waiting for the next Open.
    EXPECT_EQ(bounds("Bubble"), wordsInPlace);
    panel->Open(false);
    stage.Run(1.6);
    EXPECT_LT(wordsInPlace.min.y - Canvas::ScreenBounds(hint).max.y, shown.Size().y) << "the hint is back too";
}

TEST_F(LobbyTutorialOverlays, TheFreeProductsTipLeavesTheBuyingQuestionsButtonsFree) {
    UITextManager::Instance()->Create("English", EUITextType::Tutorial);
    const auto question = stage.Add<MessagePopUpUI>("ui/Question");
    const auto tips = stage.Add<LobbyTutorialPopUp>("lobby/parts/LobbyTutorialTips");
    question->GetObject()->SetActive(true);
    tips->SetData("Tip17");
    tips->Open();
    stage.Run(1);
    const Rect tip = Canvas::ScreenBounds(tips->GetObject()->FindChild("Tip17"));
    const Rect screen = Canvas::ScreenBounds(stage.screen);
    // Cutting the tip to the screen changes nothing only if the whole tip lies inside: on a screen
    // 1080 wide, a tip from 900 to 1100 would come back as 900 to 1080 and differ.
    EXPECT_EQ(tip.Intersection(screen), tip) << "on screen";
    for (const char* button : {"Window/Buttons/Yes", "Window/Buttons/No"}) {
        EXPECT_FALSE(tip.Overlaps(Canvas::ScreenBounds(question->GetObject()->FindChild(button)))) << button;
    }
}

TEST_F(LobbyTutorialOverlays, TheSlotTrophyTipsLeaveThePopUpsTitleRewardsAndButtonsFree) {
    UITextManager::Instance()->Create("English", EUITextType::Tutorial);
    const auto popUp = stage.Add<SlotTrophyInfoPopUpUI>("lobby/popups/SlotTrophyInfoPopUp");
    const auto tips = stage.Add<LobbyTutorialPopUp>("lobby/parts/LobbyTutorialTips");
    popUp->Open();
    const Ref<Object> title = popUp->GetObject()->FindChild("Window/Title");
    title->FindComponent<Label>()->SetText("Bronze Trophy Details");
    stage.Run(1);
    // The title's band is wider than its words, which are what must stay free.
    const std::optional<Rect> drawn = title->FindComponent<Label>()->DrawnBounds();
    ASSERT_TRUE(drawn);
    const Vec2 low = Canvas::LocalToScreen(title, drawn->min);
    const Vec2 high = Canvas::LocalToScreen(title, drawn->max);
    // The minimum and maximum are taken per axis, so the rectangle stays in order even if the
    // conversion swaps the corners: (100, 300) and (400, 250) give (100, 250) to (400, 300).
    std::vector<std::pair<std::string, Rect>> parts = {{"title", {glm::min(low, high), glm::max(low, high)}}};
    for (const char* part : {"Window/Body/Ranges", "Window/Body/Wait", "Window/Body/Remain"}) {
        parts.emplace_back(part, Canvas::ScreenBounds(popUp->GetObject()->FindChild(part)));
    }
    for (const char* name : {"Tip6", "Tip7", "Tip8"}) {
        // Close keeps the last selection, so each pass has to name its own tip.
        tips->SetData(name);
        tips->OpenBackground();
        tips->Open();
        stage.Run(1);
        const Ref<Object> tip = tips->GetObject()->FindChild(name);
        const Rect words = Canvas::ScreenBounds(tip);
        // A hint can hang below its tip's rectangle, which does not grow to include it, so the
        // hint is compared on its own.
        const Rect hint = Canvas::ScreenBounds(tip->FindChild("Hint"));
        for (const auto& [part, shown] : parts) {
            EXPECT_FALSE(words.Overlaps(shown)) << name << " " << part;
            EXPECT_FALSE(hint.Overlaps(shown)) << name << " hint, " << part;
        }
        tips->Close();
    }
}

TEST_F(LobbyTutorialOverlays, ATipThatATapClosesSaysSoUnderItsWords) {
    UITextManager::Instance()->Create("English", EUITextType::Tutorial);
    const auto tips = stage.Add<LobbyTutorialPopUp>("lobby/parts/LobbyTutorialTips");
    const Ref<Object> root = tips->GetObject();

    tips->SetData("Tip2");
    tips->OpenBackground();
    tips->Open();
    stage.Frame();
    const Ref<Object> hint = root->FindChild("Tip2/Hint");
    ASSERT_TRUE(hint->IsActiveInHierarchy());
    EXPECT_EQ(hint->FindInChildren<Label>()->Text(), UIText("20801"));
    const Rect words = Canvas::ScreenBounds(root->FindChild("Tip2"));
    const Rect shown = Canvas::ScreenBounds(hint);
    EXPECT_LT(shown.max.y, words.min.y) << "under the words";
    EXPECT_GT(shown.min.y, Canvas::ScreenBounds(stage.screen).min.y) << "on screen";
    // Its words fit the pill at their full size in each language.
    for (const ELanguageType language : {ELanguageType::ENGLISH, ELanguageType::KOREAN}) {
        // The hint stays open while the language changes, and a frame passes before its label is
        // measured with the new words. Korean comes last, which is why the text checked after the
        // loop is Korean.
        GameOptionManager::Instance()->SetLanguageName(language);
        stage.Frame();
        const Ref<Label> label = hint->FindInChildren<Label>();
        EXPECT_LE(label->PreferredWidth(), label->GetRect()->Width()) << label->Text();
    }
    EXPECT_EQ(hint->FindInChildren<Label>()->Text(), "화면을 눌러 계속하세요");
    stage.hand.Tap(root->FindChild("Background"));
    EXPECT_FALSE(root->IsActive());

    // A tip that points at something to touch has no hint.
    tips->SetData("Tip1");
    // OpenBackground is not called this time, and the tap above switched the background off, so a
    // hint to tap the screen would lead nowhere. The Hint object still exists under the tip but is
    // hidden.
    tips->Open();
    stage.Frame();
    EXPECT_FALSE(root->FindChild("Tip1/Hint")->IsActiveInHierarchy());
}

TEST_F(LobbyTutorialOverlays, TheHandGoesUnderItsParentOntoTheTargetAndFollowsOnlyWhenAsked) {
    const Ref<HandUI> hand = stage.Place<HandUI>("Hand: {size: [10, 10], active: false, components: {HandUI: {}}}");
    const Ref<Object> target =
        stage.Place<UIBase>("Target: {size: [10, 10], offset: [200, 300], components: {UIBase: {}}}")->GetObject();
    const Ref<Object> parent = target->Parent();

    // The last argument says whether the hand follows. With false it keeps the place it was given,
    // so moving the target by 50 further down leaves it behind.
    hand->SetData(parent, target, Vec3(0, 1, 5), false);
    hand->Open();
    EXPECT_EQ(hand->GetObject()->Parent(), parent);
    EXPECT_EQ(hand->Offset(), Vec3(0, 1, 0));  // No lobby here: its scale is 1, and depth is dropped.
    EXPECT_EQ(hand->GetObject()->Position(), target->Position() + Vec3(0, 1, 0));

    const Vec3 before = hand->GetObject()->Position();
    target->SetPosition(target->Position() + Vec3(50, 0, 0));
    stage.Frame();
    EXPECT_EQ(hand->GetObject()->Position(), before);

    // The hand is still open, so SetData is enough to make it follow. Following happens as frames
    // pass, so the position is read after the target has moved and a frame has run.
    hand->SetData(parent, target, Vec3(0), true);
    target->SetPosition(target->Position() + Vec3(50, 0, 0));
    stage.Frame();
    EXPECT_EQ(hand->GetObject()->Position(), target->Position());

    // A target that turns on its edge is pointed at in its middle.
    const Ref<Object> edge =
        stage.Place<UIBase>("Edge: {size: [100, 40], anchor: right, components: {UIBase: {}}}")->GetObject();
    hand->SetData(parent, edge, Vec3(0), false);
    const std::array<Vec3, 4> corners = edge->GetRect()->WorldCorners();
    // Corners 0 and 2 are opposite, so halfway between them is the middle. The object is 100 wide
    // with its Position on the right edge, so before any scaling the middle lies 50 to the left of
    // it. SetData alone has moved the open hand there: no Open or frame comes between.
    EXPECT_EQ(hand->GetObject()->Position(), (corners[0] + corners[2]) * 0.5f);
    EXPECT_LT(hand->GetObject()->Position().x, edge->Position().x) << "the right edge is the pivot";

    // Closing leaves the screen that it pointed into.
    hand->Close();
    EXPECT_FALSE(hand->GetObject()->Parent());
    EXPECT_FALSE(hand->GetObject()->IsActive());
}

}  // namespace
}  // namespace duelgate::test
