/*
 * Covers what runs between the program's start and the login screen: sizing the screen, opening
 * the login scene, its pop-ups and panels, the back key and the reporting of exceptions. The size
 * and safe-area sums are called directly, single components are placed on an interface stage, and
 * whole scenes are loaded and stepped frame by frame. Much of the state is static and outlives a
 * scene, such as the resolution flag, the recorded default size and the log router. Tests
 * therefore set the flags they depend on before they place a scene, and some repeat a step to show
 * that it takes effect once.
 */
#include <gmock/gmock.h>

#include "game/app/GameStart.h"
#include "game/app/LobbyTest.h"
#include "game/app/PinCodePopUps.h"
#include "game/app/StartScenes.h"
#include "game/app/UIManager_Login.h"
#include "game/app/UpdatePopUpUI.h"
#include "game/backend/BackendFixture.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/LogRouter.h"
#include "game/core/UITextManager.h"
#include "game/net/NetworkManager.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "game/ui/framework/UIManager_ForwardCanvas.h"
#include "platform/device/DeviceScreen.h"
#include "platform/device/Screen.h"
#include "platform/loop/FrameLoop.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "support/LoadedStage.h"
#include "support/Wait.h"

namespace duelgate::test {
namespace {

// A width above 1080 is brought down to 1080 and the height follows in proportion, without its
// fraction: 1242x2688 gives 2688 * 1080 / 1242 = 2337.39, so 2337. Narrower screens are not scaled
// up, so 720x1280 stays as it is.
TEST(ScreenSetUp, AWideScreenIsDrawnAt1080WithTheHeightTruncated) {
    const struct {
        Vec2i screen, drawn;
    } cases[] = {
        {{1440, 2960}, {1080, 2220}}, {{1440, 3120}, {1080, 2340}}, {{1242, 2688}, {1080, 2337}},
        {{1080, 1920}, {1080, 1920}}, {{720, 1280}, {720, 1280}},
    };
    for (const auto& each : cases) EXPECT_EQ(ScreenSetUp::CappedResolution(each.screen), each.drawn) << each.screen.x;
}

TEST(ScreenSetUp, TheSafeAreaFitsItsContainerAndFillsTheStrips) {
    const Vec2 screen{1080, 2220};
    const auto whole = CanvasSafeArea::Compute({{0, 0}, screen}, screen, screen, screen, 2220);
    EXPECT_EQ(whole.anchorMin, Vec2(0));
    EXPECT_EQ(whole.anchorMax, Vec2(1));
    EXPECT_EQ(whole.topHeight, 0);
    EXPECT_EQ(whole.bottomHeight, 0);

    // The safe area ends at 2140 of 2220, which leaves a top strip of 80 and puts the upper anchor
    // at 2140 / 2220, about 0.964.
    const auto notched = CanvasSafeArea::Compute({{0, 0}, {1080, 2140}}, screen, screen, screen, 2220);
    EXPECT_NEAR(notched.topHeight, 80, 0.01);
    EXPECT_FLOAT_EQ(notched.anchorMax.y, 2140.0f / 2220);

    // Before any reference is recorded the screen counts as its own.
    const auto early = CanvasSafeArea::Compute({{0, 40}, {1080, 2180}}, screen, Vec2(0), screen, 2220);
    // The safe area starts at 40, so the bottom strip is 40 high although the recorded reference
    // is still zero.
    EXPECT_FLOAT_EQ(early.bottomHeight, 40);
    // A container without a size yet gets the full anchor of 1 and not the result of a division by
    // zero.
    const auto unlaid = CanvasSafeArea::Compute({{0, 40}, {1080, 2180}}, screen, screen, Vec2(0), 0);
    EXPECT_EQ(unlaid.anchorMax, Vec2(1));
}

class Start : public testing::Test {
protected:
    InterfaceStage stage;
};

TEST_F(Start, TheLogoSetsTheScreenUpOncePerProcess) {
    Screen::SetSize({1440, 2960});
    const auto logo = Object::Create("Logo")->AddComponent<LogoObject>();
    logo->ChangeResolution();
    EXPECT_EQ(DeviceScreen::RequestedResolution(), Vec2i(1080, 2220));
    EXPECT_EQ(*CanvasSafeArea::defaultWidth, 1080);
    EXPECT_EQ(*CanvasSafeArea::defaultHeight, 2220);
    EXPECT_EQ(DeviceScreen::SleepTimeout(), DeviceScreen::kNeverSleep);

    // The set-up has already run, so this size changes nothing. If it ran again, 1600x2560 would
    // ask for 1080x1728.
    Screen::SetSize({1600, 2560});
    logo->ChangeResolution();
    EXPECT_EQ(DeviceScreen::RequestedResolution(), Vec2i(1080, 2220));

    DisableSystemUI::DisableNavUI();
    // The second call must end in the same flags as the first, so the calls may neither toggle
    // them nor add up.
    DisableSystemUI::DisableNavUI();
    EXPECT_EQ(DeviceScreen::SystemUiVisibility(), 0x1706);
}

// Prepares what the login scene expects to find: a backend manager that is switched off, a hub for
// the development server and no developer login. Place() is separate from the constructor because
// the scene's start reads static flags and preferences, which a test has to set first.
class LoginSceneStart : public testing::Test {
protected:
    LoginSceneStart() {
        Object::Create("NodeJsManager")->AddComponent<NodeJSRestfulManager>()->SetEnabled(false);
        NetworkManager::Create(EConnectTargetServer::DevServer);
        GameOptionManager::Instance()->useDeveloperLogin = false;
    }

    void Place() { scene = MakeCopy(Assets::Find<Template>("LoginStart")->Root()); }
    Ref<Object> Login() const { return scene->FindChild("Login"); }

    // Members are built before the constructor's body, so the stage is there when the body creates
    // its objects.
    LoadedStage stage;
    Ref<Object> scene;
};

TEST_F(LoginSceneStart, TheFirstLoadOpensTheScreensAFrameAfterTheSetUp) {
    Screen::SetSize({1242, 2688});
    // The flag is static: true makes this the first load of a run, false a later one.
    GameStart::needScreenResolutionChanged->value = true;
    Place();
    stage.Frame();
    EXPECT_FALSE(Login()->IsActive());
    // The logo's step has not run here, so the recorded width is the screen's own 1242 and not the
    // capped 1080.
    EXPECT_EQ(*CanvasSafeArea::defaultWidth, 1242);
    EXPECT_EQ(DeviceScreen::SleepTimeout(), DeviceScreen::kNeverSleep);
    stage.Frame();
    EXPECT_TRUE(Login()->IsActive());
    EXPECT_EQ(Preferences::GetText("FirstOpen"), "Hi");
    EXPECT_FALSE(GameStart::needScreenResolutionChanged->value);
    const auto start = scene->FindChild("Start")->FindComponent<GameStart>();
    // The dependency check ends in its own time, so it is waited for and not counted in frames.
    // Collection is looked at only after that.
    EXPECT_TRUE(WaitFor([&] { return start->DependencyStatus() == AnalyticsSetUp::kAvailable; }));
    EXPECT_TRUE(AnalyticsSetUp::IsCollectionEnabled());
}

TEST_F(LoginSceneStart, ALaterLoadOpensTheScreensAtOnceAndKeepsTheFirstOpenMark) {
    GameStart::needScreenResolutionChanged->value = false;
    // Differs from the "Hi" that a first load writes, so an overwritten mark would show.
    Preferences::SetText("FirstOpen", "Earlier");
    Place();
    stage.Frame();
    EXPECT_TRUE(Login()->IsActive());
    EXPECT_EQ(Preferences::GetText("FirstOpen"), "Earlier");
    // Keeping the screen awake belongs to the set-up, which a later load skips.
    EXPECT_NE(DeviceScreen::SleepTimeout(), DeviceScreen::kNeverSleep);
}

TEST_F(Start, TheFrameTimeShowsInRedAcrossTheTopOfTheScreen) {
    const auto viewer = stage.Place<FrameViewer>(
        "Viewer: {anchor: fill, components: {FrameViewer: {label: Text}}, children: {Text: {components: {Label: "
        "{}}}}}");
    stage.Frames(30);
    const auto label = viewer->GetObject()->FindChild("Text")->FindComponent<Label>();
    EXPECT_THAT(label->Text(), testing::MatchesRegex("[0-9]+\\.[0-9] ms \\([0-9]+ fps\\)"));
    EXPECT_EQ(label->GetColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(label->GetAlignment(), Alignment::TopLeft);

    stage.Frame();
    const Rect screen = Canvas::ScreenBounds(viewer->GetObject());
    const Rect strip = Canvas::ScreenBounds(label->GetObject());
    // Sharing the right, top and left edges means that the strip spans the whole width. Its height
    // is 2 % of the screen's.
    EXPECT_EQ(strip.max, screen.max);
    EXPECT_EQ(strip.min.x, screen.min.x);
    EXPECT_NEAR(strip.Size().y, Screen::Height() * 2 / 100, 0.5);
    // Font sizes are in canvas units but the strip is measured in screen pixels, so the height is
    // converted first: at 0.5 units per pixel, 40 pixels would give size 20.
    const float unitsPerPixel = viewer->GetRect()->Size().y / screen.Size().y;
    EXPECT_EQ(label->FontSize(), std::lround(Screen::Height() * 2 / 100 * unitsPerPixel));
}

TEST_F(Start, ATransferCodeCountsDownItsTwoMinutesAndThenMayBeAskedAgain) {
    const auto popUp = stage.Add<RequestPinCodePopupUI>("lobby/popups/RequestPinCodePopUp");
    popUp->Open();
    // Stores the code, shows it and starts the clock by hand, so this test needs no backend.
    popUp->SetData("482913");
    popUp->UpdateUI();
    popUp->StartTimeCountDown();
    const auto code = popUp->GetObject()->FindChild("Window/Body/Code")->FindComponent<Label>();
    const auto remain = popUp->GetObject()->FindChild("Window/Body/Remain")->FindComponent<Label>();
    EXPECT_EQ(code->Text(), "482913");

    // 120 - 25.2 leaves 94.8 seconds, shown as 95, which is 1m 35s.
    stage.Run(25.2);
    EXPECT_EQ(remain->Text(), "1m 35s");
    // The code, its time left and the hint lie one under the other.
    const Rect hint = Canvas::ScreenBounds(popUp->GetObject()->FindChild("Window/Body/Hint"));
    EXPECT_FALSE(Canvas::ScreenBounds(remain->GetObject()).Overlaps(hint));
    EXPECT_FALSE(Canvas::ScreenBounds(code->GetObject()).Overlaps(Canvas::ScreenBounds(remain->GetObject())));
    // 25.2 + 95.5 = 120.7 seconds, just past the end: the shown code, the stored one and the time
    // left are all cleared.
    stage.Run(95.5);
    EXPECT_EQ(code->Text(), "-");
    EXPECT_EQ(popUp->PinNum(), "");
    EXPECT_EQ(remain->Text(), "");
}

TEST_F(Start, TheUpdateNoticeStaysForTheStoreAndQuitsWhenClosed) {
    const auto popUp = stage.Add<UpdatePopUpUI>("login/UpdatePopUp");
    popUp->Open();
    stage.Run(0.5);
    // Going to the store leaves the notice open and the program running. Only closing the notice
    // quits, and that is checked after half a second of frames.
    popUp->OpenURL();
    EXPECT_TRUE(popUp->IsOpen());
    EXPECT_FALSE(FrameLoop::IsQuitting());
    popUp->Close();
    stage.Run(0.5);
    EXPECT_TRUE(FrameLoop::IsQuitting());
}

TEST_F(Start, TheDevelopersPanelTearsTheChannelDownOnlyOnTheDevelopmentServer) {
    NetworkManager::Create(EConnectTargetServer::QAServer);
    // One button serves all six fields, as the test calls the panel's method directly and taps
    // nothing.
    const auto panel = stage.Place<LobbyTest>(
        "Panel: {components: {LobbyTest: {ShowMsgBtn: A, BGOnBtn: A, BGOffBtn: A, DestroySocketsBtn: A,"
        "DestroyLoginSocketBtn: A, DestroyCommunitySocketBtn: A}}, children: {A: {components: {CustomButton: {}}}}}");
    // A Ref turns false once its object is destroyed, so this one tells whether the panel has torn
    // the channel down.
    const auto channel = NetworkManager::Instance()->LoginRequester();
    panel->DestroyLoginSocket();
    stage.Frame();
    EXPECT_TRUE(channel);

    // The target changes on the same hub, so the channel taken above is still the one that the
    // panel acts on.
    NetworkManager::Instance()->connectTargetServer = EConnectTargetServer::DevServer;
    panel->DestroyLoginSocket();
    stage.Frames(2);
    EXPECT_FALSE(channel);
}

// The login scene gives the back key a keeper and itself a place among the screens from its start: with nothing to
// close, the second press on the login screen asks whether to quit.
TEST(LoginScene, TheSecondBackKeyWithNothingToCloseAsksWhetherToQuit) {
    InterfaceStage stage;
    Scenes::LoadAsync("LoginScene", SceneMode::Additive);
    stage.Frames(3);
    ASSERT_TRUE(Scenes::IsLoaded("LoginScene"));
    const Ref<MessagePopUpUI> question = ForwardCanvasHelper::GetMessagePopUpUI();
    stage.hand.Hit(Key::Escape);
    stage.Frames(2);
    EXPECT_FALSE(question->IsOpen());
    stage.hand.Hit(Key::Escape);
    stage.Frames(2);
    ASSERT_TRUE(question->IsOpen());
    // Searches all labels of the pop-up, so the check does not depend on where its layout puts the
    // message.
    const auto labels = question->GetObject()->FindAllInChildren<Label>();
    EXPECT_TRUE(std::ranges::any_of(labels, [](const Ref<Label>& label) { return label->Text() == UIText("00249"); }));
    question->DoNo();
    stage.Frames(10);
    EXPECT_FALSE(question->IsOpen());
    EXPECT_FALSE(FrameLoop::IsQuitting());
    stage.TakeProblems();
}

/// The first scene of a run, over a hub whose backend is on the loopback.
class FirstScene : public BackendTest {
protected:
    FirstScene() { Load(); }

    void Load() {
        // The settings may name a first scene other than LogoScene, which is why the logo is
        // looked for before it is removed.
        Scenes::Load(Settings::GetText("client.firstScene", "LogoScene"));
        stage.Frame();
        // The logo would go on to the login scene, and its hub with it.
        if (const Ref<Object> logo = Scenes::FindObject("Logo")) logo->DestroyNow();
    }

    // Picks the reports out of everything the backend received, in order of arrival. A report
    // counts once its request has come in, even if it gets no answer.
    std::vector<std::string> Reports() const {
        std::vector<std::string> reports;
        for (const BackendStub::Request& request : backend.Requests()) {
            if (request.path == "/cluster/ReportException") reports.push_back(request.document["condition"].ToText());
        }
        return reports;
    }
};

// The first scene brings the router, which outlives it and every later scene: each exception and assert that the main
// thread logs makes one report, nothing else does, and a report that fails makes no report of its own.
TEST_F(FirstScene, ItsRouterReportsEachExceptionOnceForTheWholeRun) {
    const Ref<LogRouter> router = LogRouter::Instance();
    ASSERT_TRUE(router);
    // Neither of these two lines may be reported. The list at the end would show them, as it holds
    // every report of the run.
    Log::Warning("a warning");
    Log::Error("an error");
    Log::Write(LogType::Exception, "boom", "at Main");
    ASSERT_TRUE(FramesUntil([&] { return !Reports().empty(); }));

    // The scene once more: its second router goes at once, and the first stays on.
    Load();
    EXPECT_EQ(LogRouter::Instance(), router);
    EXPECT_EQ(Scenes::FindAllLoaded<LogRouter>().size(), 1);

    // From here the backend hangs up on every request, so the report of "broken" fails.
    backend.Respond([](const BackendStub::Request&) { return BackendStub::Reply{.hangsUp = true}; });
    Log::Write(LogType::Assert, "broken", "at Main");
    ASSERT_TRUE(FramesUntil([&] { return Reports().size() >= 2; }));
    // Gives a report about the failed report time to arrive. Exactly two entries afterwards show
    // that none was made.
    stage.Run(1);
    EXPECT_THAT(Reports(), testing::ElementsAre("boom", "broken"));
    stage.TakeProblems();
}

}  // namespace
}  // namespace duelgate::test
