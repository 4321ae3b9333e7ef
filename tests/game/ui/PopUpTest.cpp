/*
 * Puts pop-ups, the overlays of the forward canvas and the lobby's scene tracker through openings,
 * closings and interruptions on a stage that belongs to the running test. A test places screens on
 * the stage, sends keys and taps through its hand, and moves time on with Run and Frame before it
 * looks at the result. The back key, the network manager, the overlays and the tracker's open
 * scenes are reached through singletons or static functions, so what one screen leaves there is
 * seen by the others. That is why several tests count the back key's owners or destroy a manager
 * by hand.
 */
#include <gmock/gmock.h>

#include "game/net/NetworkManager.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/deck/EmoticonUI.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/InputBroadcaster.h"
#include "game/ui/framework/InteractionPopUpUI_2.h"
#include "game/ui/framework/LoadingUI.h"
#include "game/ui/framework/LobbySceneManager.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "game/ui/framework/TooltipUI.h"
#include "game/ui/framework/UITouchPannel.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class PopUps : public testing::Test {
protected:
    // The count covers the registrations of all screens, since they share one broadcaster. An
    // expected 1 therefore proves both that the right screen registered and that no closed one was
    // left behind.
    static int BackKeyOwners() { return InputBroadcaster::Instance()->GetReturnActionCount(); }

    InterfaceStage stage;
};

TEST_F(PopUps, OneOpenedByAnothersYesKeepsItsBackKey) {
    const auto first = stage.Add<MessagePopUpUI>("ui/Question");
    const auto second = stage.Add<MessagePopUpUI>("ui/Question");
    int closings = 0;
    // The second pop-up opens inside the first one's yes action, so it takes the back key while
    // the first is still on its way out. If the first then gave up the newest registration instead
    // of its own, the Escape below would find no owner and the second would stay open.
    first->SetActions([&] { second->Open(); }, {}, [&] { ++closings; });
    first->Open();
    first->DoYes();
    EXPECT_FALSE(first->IsOpen());
    EXPECT_EQ(closings, 1);

    stage.hand.Hit(Key::Escape);
    EXPECT_FALSE(second->IsOpen());
    EXPECT_EQ(BackKeyOwners(), 0);
}

TEST_F(PopUps, OneWithoutTheBackKeyLeavesThatOfAnother) {
    const auto below = stage.Add<MessagePopUpUI>("ui/Question");
    const auto above = stage.Add<MessagePopUpUI>("ui/Question");
    below->Open();
    // Neither option is wanted for this showing. Both flags read true again further down, so what
    // was set here does not carry over to a later opening.
    above->SetOptions(false, false);
    above->Open();
    above->Open();
    EXPECT_FALSE(above->IsActive());
    EXPECT_TRUE(above->registReturnAction && above->PopUpCloseBtn()->IsActive());
    // The one owner left is the pop-up below. A count of 0 would mean that the upper one gave up a
    // registration it never made, and 2 that it registered in spite of its options.
    EXPECT_EQ(BackKeyOwners(), 1);
}

TEST_F(PopUps, TheBackKeyIsSwallowedByARequestAndByABackgroundPanel) {
    const auto popUp = stage.Add<MessagePopUpUI>("ui/Question");
    popUp->Open();
    const auto panel = stage.Place<BackgroundPannelUI>("Panel: {components: {BackgroundPannelUI: }}");
    stage.hand.Hit(Key::Escape);
    EXPECT_TRUE(popUp->IsOpen());
    // The panel has to go before the request starts, so that the next refused Escape can only be
    // due to the request.
    panel->Close();

    NetworkManager::Create(EConnectTargetServer::DevServer);
    NetworkManager::Instance()->RequestData();
    stage.hand.Hit(Key::Escape);
    EXPECT_TRUE(popUp->IsOpen());

    // With the manager gone no request is pending, and the same key now closes the same pop-up.
    // This shows that it was closable throughout and only the key was held back.
    NetworkManager::Instance()->GetObject()->DestroyNow();
    stage.hand.Hit(Key::Escape);
    EXPECT_FALSE(popUp->IsOpen());
}

TEST_F(PopUps, OneHiddenWhileClosingOpensAgain) {
    const auto popUp = stage.Add<PopUpUI>("SampleTabs");
    popUp->Open();
    stage.Run(0.5);
    popUp->Close();
    // An Open that comes while the closing still runs is ignored: the object is still active, but
    // the pop-up does not count as open.
    popUp->Open();
    EXPECT_TRUE(popUp->IsActive());
    EXPECT_FALSE(popUp->IsOpen());

    // Hiding the object cuts the closing short. If the closing still counted as running, the next
    // Open would be refused like the one above.
    popUp->SetActive(false);
    popUp->Open();
    stage.Run(1);
    EXPECT_TRUE(popUp->IsActive() && popUp->IsOpen());
}

TEST_F(PopUps, OneWhoseParentIsHiddenWhileItClosesDoesNotComeBack) {
    const auto popUp = stage.Add<PopUpUI>("SampleTabs");
    popUp->Open();
    stage.Run(0.5);
    popUp->Close();
    // Hiding the parent interrupts the closing without touching the pop-up's own active flag. The
    // pop-up must finish by itself here, or it would return with the screen, half closed and still
    // holding the back key.
    stage.screen->SetActive(false);
    stage.screen->SetActive(true);
    EXPECT_FALSE(popUp->IsActive());
    EXPECT_EQ(BackKeyOwners(), 0);

    popUp->Open();
    EXPECT_TRUE(popUp->IsOpen() && popUp->IsActiveInHierarchy());
    EXPECT_EQ(BackKeyOwners(), 1);
}

TEST_F(PopUps, OverlaysAreMadeOnceBroughtForwardAndMadeAnewAfterARelease) {
    const auto canvas = UIManagerBase::GetManager<UIManager_ForwardCanvas>();
    const auto loading = ForwardCanvasHelper::GetLoadingUI();
    ForwardCanvasHelper::GetMessagePopUpUI();
    // The message pop-up was fetched last and lies in front. Asking for the loading screen again
    // must return the same object and move it to place 1, ahead of the message.
    EXPECT_EQ(ForwardCanvasHelper::GetLoadingUI(), loading);
    EXPECT_EQ(loading->GetObject()->SiblingPlace(), 1);
    EXPECT_FALSE(canvas->AccessUIObject<LoadingUI>("NoSuchOverlay"));
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr("찾을 수 없는 UI")));

    // While one forward canvas lives, a copy of its template comes to nothing.
    EXPECT_FALSE(MakeCopy(Assets::Find<Template>("ui/ForwardCanvas")->Root()));
    // Release destroys the overlays, which empties the reference held here, and the next getter
    // builds a new loading screen.
    canvas->Release();
    EXPECT_FALSE(loading);
    EXPECT_TRUE(ForwardCanvasHelper::GetLoadingUI());
    EXPECT_EQ(canvas->GetFixedChildUI(1), "LoadingUI");
}

TEST_F(PopUps, AManagerFindsTheScreensThatWereLoadedWhenItWoke) {
    // The hidden screen is inactive when the manager wakes and must be found all the same. The
    // late one is placed afterwards, so the order of the two Place calls is what the test is
    // about.
    const auto manager = stage.Place<UIManagerBase>(R"(
        Page: {components: {PageUI_Tab: {m_tabInfos: [{btn: Tab, openUI: Hidden}]}}},
        Tab: {components: {PageUI_TabButton: }},
        Hidden: {active: false, components: {UIBase: }})");
    stage.Place<UIBase>("Late: {components: {UIBase: }}");
    EXPECT_TRUE(manager->AccessUIObject("Hidden"));
    EXPECT_FALSE(manager->AccessUIObject("Late"));
    EXPECT_THAT(stage.TakeProblems(), ElementsAre("Page에Late은 없는 UI입니다."));
}

TEST_F(PopUps, TheWaitScreenCountsFromItsLastOpeningAndYieldsToTheRestartNotice) {
    const auto wait = ForwardCanvasHelper::GetNetworkDelayUI();
    const auto restart = wait->GetObject()->FindChild("Restart");
    wait->Open();
    stage.Run(5);
    wait->Open();
    // This is 16.9 s after the first opening but 11.9 s after the second. A count that went on
    // from the first would already show the screen. The text is then checked at 13.5 s, and the
    // restart button must appear between 13.5 s and 14.1 s.
    stage.Run(11.9);
    EXPECT_FALSE(wait->isOnUI);
    stage.Run(1.6);
    EXPECT_EQ(wait->FindInChildren<Label>()->Text(), "Waiting for the server.");
    EXPECT_FALSE(restart->IsActive());
    stage.Run(0.6);
    EXPECT_TRUE(restart->IsActive());

    wait->Close();
    wait->Open();
    ForwardCanvasHelper::OpenAppRestartPopUpUI();
    stage.Frame();
    EXPECT_FALSE(wait->IsActive());
}

TEST_F(PopUps, TheTouchPanelIgnoresTouchesWhileLocked) {
    const auto panel = ForwardCanvasHelper::GetUITouchPannel();
    int closings = 0;
    // Touches are locked for 3 s. The first tap falls at the start and must not count, the label
    // has faded to about 0.83 at 2.4 s, and the tap after 3 s closes the panel, which makes one
    // closing in all.
    panel->SetData(3, [&] { ++closings; });
    panel->Open();
    stage.hand.Tap(Vec2(200));
    stage.Run(2.4);
    EXPECT_NEAR(panel->FindInChildren<Label>()->Alpha(), 1 - 0.5f / 3, 0.03f);
    stage.Run(0.6);
    stage.hand.Tap(Vec2(200));
    EXPECT_EQ(closings, 1);
}

TEST_F(PopUps, TooltipsStayOnTheScreenAndAreReused) {
    const auto host = ForwardCanvasHelper::GetTooltipUI();
    const auto shown = [&] { return host->GetObject()->FindAllInChildren<SubTooltipUI>(); };
    // Both tooltips are asked for at the very edges of a screen 540 wide. They must be pushed
    // inwards to a margin of 3 percent, so the left one starts at 16.2 and the right one ends at
    // 523.8.
    host->OpenTooltipContents(0, 300, 400, 100, "left", 1);
    host->OpenTooltipContents(540, 300, 400, 100, "right", 1);
    stage.Run(0.5);
    EXPECT_NEAR(Canvas::ScreenBounds(shown().at(0)->GetObject()).min.x, 0.03f * 540, 0.1f);
    EXPECT_NEAR(Canvas::ScreenBounds(shown().at(1)->GetObject()).max.x, 0.97f * 540, 0.1f);

    const auto first = shown().at(0);
    host->OpenNoneOverlapTooltipContents(270, 300, 400, 100, "alone", 1);
    stage.Run(1.4);
    // Only one tooltip may remain, and it must be the very object of the first one, not a third.
    // Asked for 1 s, it is still there after 1.4 s and gone after 1.6 s.
    EXPECT_THAT(shown(), ElementsAre(first));
    stage.Run(0.2);
    EXPECT_THAT(shown(), ElementsAre());
}

TEST_F(PopUps, AnEmoticonPlaysOnceAndReports) {
    const auto view = stage.Add<EmoticonUI>("common/parts/Emoticon");
    int ends = 0;
    view->SetData("EMC011_3", false, false, [&] { ++ends; });
    view->Open();
    stage.Run(1);
    EXPECT_EQ(view->FindInChildren<Image>()->GetSprite()->Name(), "EMC011_3");
    EXPECT_EQ(ends, 0);
    stage.Run(4);
    EXPECT_EQ(ends, 1);
}

TEST_F(PopUps, RegionsAreProbedOnlyWithAHub) {
    const auto canvas = UIManagerBase::GetManager<UIManager_ForwardCanvas>();
    stage.Frame();
    EXPECT_TRUE(canvas->LatencyInfos().empty());
    // The old canvas must be destroyed first, because a second one cannot be made beside it, and
    // the new one has to wake with the hub already there.
    canvas->GetObject()->DestroyNow();

    NetworkManager::Create(EConnectTargetServer::DevServer);
    const auto probing =
        MakeCopy(Assets::Find<Template>("ui/ForwardCanvas")->Root())->FindComponent<UIManager_ForwardCanvas>();
    stage.Frame();
    EXPECT_THAT(probing->GetLatencyInfosLog(),
                testing::StartsWith("# eu-central-1 >> 100/ms\n# eu-west-2 >> 100/ms\n"));
    // Regions start at 100 ms, and a measured figure arrives in its own time, so frames are drawn
    // until the fourth region has left that value and the label is written.
    EXPECT_TRUE(WaitFor([&] {
        stage.Frame();
        return probing->LatencyInfos().at(3).latencyMs != 100 && !probing->PingUITxt()->Text().empty();
    }));
}

TEST_F(PopUps, ScreensOpenByDepth) {
    const auto tracker = stage.Place<LobbySceneManager>(R"(
        Tracker: {components: {LobbySceneManager: {sceneInfos: [
            {name: Shop, gobj: Shop, depth: 1}, {name: Deck, gobj: Deck, depth: 1}, {name: Card, gobj: Card, depth: 2}]}}},
        Shop: {active: false}, Deck: {active: false}, Card: {active: false})");
    int returns = 0;
    tracker->OpenScene("Shop");
    EXPECT_TRUE(tracker->RegistOnFocusEvent("Shop", [&] { ++returns; }));
    // The run leaves Deck at depth 1 and Card at depth 2 open and Shop shut, with Shop's callback
    // run once in all. The unknown name changes nothing.
    for (const char* name : {"Deck", "Card", "Shop", "Unknown"}) tracker->OpenScene(name);
    EXPECT_EQ(returns, 1);
    EXPECT_FALSE(LobbySceneManager::isActivated("Shop"));
    EXPECT_TRUE(LobbySceneManager::isActivated("Deck") && LobbySceneManager::isActivated("Card"));
    // The tracker takes its scene objects with it and sets the static depth back to 0, which would
    // otherwise outlive it.
    tracker->SelfDestroy();
    EXPECT_FALSE(Scenes::FindObject("Deck"));
    EXPECT_EQ(LobbySceneManager::currentSceneDepth(), 0);
}

// A press that comes while a request is on its way is refused, and that is no error of the game.
TEST_F(PopUps, AScreenAskedForDuringARequestStaysShut) {
    const auto tracker = stage.Place<LobbySceneManager>(R"(
        Tracker: {components: {LobbySceneManager: {sceneInfos: [{name: Shop, gobj: Shop, depth: 1}]}}},
        Shop: {active: false})");
    NetworkManager::Create(EConnectTargetServer::DevServer);
    NetworkManager::Instance()->RequestData();
    tracker->OpenScene("Shop");
    EXPECT_FALSE(LobbySceneManager::isActivated("Shop"));
    // The reply ends the request, and the same call now succeeds, so the refusal above did not
    // come from the scene's setup.
    NetworkManager::Instance()->RecvData();
    tracker->OpenScene("Shop");
    EXPECT_TRUE(LobbySceneManager::isActivated("Shop"));
    tracker->SelfDestroy();
}

}  // namespace
}  // namespace duelgate::test
