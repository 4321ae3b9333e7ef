/*
 * Drives the lobby's pop-ups through a headless stage: options, web page, language question,
 * credits and notices are opened, tapped and run forward by set times, then read back through the
 * paths of their objects. The fixtures build on one base that signs a user in and loads the
 * lobby's assets before any pop-up is added. User, options and preferences are reached through
 * shared instances or static calls, so a test sets what it depends on before it opens the pop-up.
 * Checks mix what the screen shows with what was stored, and stage.Run decides which moment of an
 * animation or countdown they see.
 */
#include <gmock/gmock.h>

#include "game/app/LobbyTermsAndConditionsPopUpUI.h"
#include "game/assets/AssetBundlesManager.h"
#include "game/assets/ResourceManager.h"
#include "game/core/GameOptionManager.h"
#include "game/core/GlobalGameData.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "game/ui/framework/StateButtons.h"
#include "game/ui/popups/CrewInfoPopUpUI.h"
#include "game/ui/popups/NoticeUIs.h"
#include "game/ui/popups/OptionPopUpUI.h"
#include "platform/loop/FrameLoop.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Template.h"
#include "platform/storage/Preferences.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextureImage.h"
#include "platform/video/VideoPlayer.h"
#include "support/ScopedSettings.h"

namespace duelgate::test {
namespace {

using testing::HasSubstr;
using testing::Not;

class LobbyPopUps : public testing::Test {
protected:
    // The stage is a member and so exists before this body runs, and a derived fixture's members
    // come after it. That order lets OptionPopUp add its pop-up in a member initializer with the
    // assets already loaded. GoogleTest builds a new fixture for each test, so a test that changes
    // the tutorial flag does not pass its value on to the next.
    LobbyPopUps() {
        UserInfo::Instance().Id = "u1";
        UserInfo::Instance().tutorialFlag = 111;
        stage.Finish(AssetBundlesManager::Instance()->LoadLobbyAssetAsync(stage.host));
        stage.Finish(ResourceManager::Instance().LoadLobbyResourcesAsync(stage.host));
    }

    // Gives an empty text both when no toast object is found and when it is hidden, so a
    // comparison with a real text also proves that the toast is visible.
    static std::string Toast() {
        const Ref<Object> toast = Scenes::FindObject("LobbyMessageUI");
        return toast && toast->IsActiveInHierarchy() ? toast->FindInChildren<Label>()->Text() : "";
    }

    // The path runs from root and must lead to an object that carries a Label itself; labels
    // further down are not searched.
    std::string TextOf(Ref<Object> root, std::string_view path) const {
        return root->FindChild(path)->FindComponent<Label>()->Text();
    }

    InterfaceStage stage;
};

class OptionPopUp : public LobbyPopUps {
protected:
    // Half a second passes before a test looks or taps, so checks see the pop-up after its
    // opening, not in its first frame. A refused opening goes through the same wait.
    void OpenOptions() {
        options->Open();
        stage.Run(0.5);
    }

    // Asks for visibility in the hierarchy, so a child whose own flag is on still counts as hidden
    // when a parent is off.
    bool Shows(std::string_view path) const { return options->GetObject()->FindChild(path)->IsActiveInHierarchy(); }
    // Row("Music") reads the label at Window/Body/Top/Music/Switch/Label; StateOf takes the same
    // row name and stops at the switch.
    std::string Row(std::string_view row) const {
        return TextOf(options->GetObject(), Format("Window/Body/Top/{0}/Switch/Label", row));
    }
    SpriteButton::EState StateOf(std::string_view row) const {
        return options->GetObject()
            ->FindChild(Format("Window/Body/Top/{0}/Switch", row))
            ->FindComponent<SpriteButton>()
            ->State();
    }

    const Ref<OptionPopUpUI> options = stage.Add<OptionPopUpUI>("lobby/popups/OptionPopUp");
};

TEST_F(OptionPopUp, OpenOnlyAfterTheTutorials) {
    // Overrides the 111 of the base fixture, with which the other tests can open the options.
    UserInfo::Instance().tutorialFlag = 20;
    OpenOptions();
    EXPECT_FALSE(options->IsOpen());
    EXPECT_EQ(Toast(), UIText("00177"));
}

TEST_F(OptionPopUp, MusicAndSoundSwitchAtOnceAndAreSaved) {
    OpenOptions();
    EXPECT_EQ(Row("Music"), "On");
    EXPECT_EQ(Row("Effects"), "On");
    stage.hand.Tap(options->GetObject()->FindChild("Window/Body/Top/Music/Switch"));
    EXPECT_FALSE(GameOptionManager::Instance()->IsOnBGM());
    EXPECT_EQ(Row("Music"), "Off");
    // The switch's state is checked beside its label because the two are separate: a row could
    // read Off and still look enabled.
    EXPECT_EQ(StateOf("Music"), SpriteButton::EState::Disable);
    stage.hand.Tap(options->GetObject()->FindChild("Window/Body/Top/Effects/Switch"));
    EXPECT_FALSE(GameOptionManager::Instance()->IsOnSoundEffect());
    EXPECT_EQ(Row("Effects"), "Off");

    // What was saved comes back in a new run's options.
    GameOptionManager::Instance()->LoadData();
    EXPECT_FALSE(GameOptionManager::Instance()->IsOnBGM());
    EXPECT_FALSE(GameOptionManager::Instance()->IsOnSoundEffect());
    EXPECT_EQ(Row("Searchable"), "Off");
}

TEST_F(OptionPopUp, ThePushLabelNamesTheNoticesAndTheNights) {
    // The night setting matters only while notices are on: 1 and 0 add "not at night" to the
    // label, whereas 0 and 1 read plainly Off and disable the switch.
    struct Case {
        int notices, nights;
        const char* label;
        SpriteButton::EState state;
    };
    for (const Case& each : {Case{1, 1, "Push notices On", SpriteButton::EState::Enable},
                             Case{1, 0, "Push notices, not at night On", SpriteButton::EState::Enable},
                             Case{0, 1, "Push notices Off", SpriteButton::EState::Disable}}) {
        // Both settings are in place before the opening, and the pop-up is closed at the end of
        // each pass, so each label comes from a fresh opening.
        GameOptionManager::Instance()->SetNoticePush(each.notices);
        GameOptionManager::Instance()->SetNightPush(each.nights);
        OpenOptions();
        EXPECT_EQ(Row("Push"), each.label);
        EXPECT_EQ(StateOf("Push"), each.state);
        options->Close();
        stage.Run(0.5);
    }
}

TEST_F(OptionPopUp, ALinkedAccountSignsOutAndIsOfferedTheLinkAgain) {
    // The stored key alone makes the account count as linked, so it has to be there before the
    // pop-up opens and picks between Link and Logout.
    Preferences::SetText("GooglePlayLogined", "1");
    OpenOptions();
    EXPECT_FALSE(Shows("Window/Body/Top/Account/Link"));
    ASSERT_TRUE(Shows("Window/Body/Top/Account/Logout"));
    stage.hand.Tap(options->GetObject()->FindChild("Window/Body/Top/Account/Logout"));
    EXPECT_FALSE(Preferences::Has("GooglePlayLogined"));
    // The toast is read before time runs on; the pop-up is given another half second to close.
    EXPECT_EQ(Toast(), UIText("00393"));
    stage.Run(0.5);
    EXPECT_FALSE(options->IsOpen());

    OpenOptions();
    EXPECT_TRUE(Shows("Window/Body/Top/Account/Link"));
    EXPECT_FALSE(Shows("Window/Body/Top/Account/Logout"));
    EXPECT_EQ(TextOf(options->GetObject(), "Window/Body/Top/Account/Link/Label"), UIText("00100"));
}

TEST_F(OptionPopUp, AFacebookLinkShowsTheLinkedStateAndItsSignOutAsksFirst) {
    Preferences::SetInt("FacebookLogined", 1);
    OpenOptions();
    EXPECT_FALSE(Shows("Window/Body/Top/Account/Link"));
    ASSERT_TRUE(Shows("Window/Body/Top/Account/Logout"));
    stage.hand.Tap(options->GetObject()->FindChild("Window/Body/Top/Account/Logout"));
    // The question is the shared message pop-up that ForwardCanvasHelper hands out, not a child of
    // the options. Until it is answered the key must stay, which the check before DoYes holds; the
    // removal belongs to the answer, not to the tap.
    const Ref<MessagePopUpUI> question = ForwardCanvasHelper::GetMessagePopUpUI();
    ASSERT_TRUE(question->IsOpen());
    EXPECT_TRUE(Preferences::Has("FacebookLogined"));
    question->DoYes();
    EXPECT_FALSE(Preferences::Has("FacebookLogined"));
    EXPECT_EQ(Toast(), UIText("00393"));
    stage.Run(0.5);
    EXPECT_FALSE(options->IsOpen());
    OpenOptions();
    EXPECT_TRUE(Shows("Window/Body/Top/Account/Link"));
}

TEST_F(OptionPopUp, KoreaHidesThePagesOfTheTermsAndElsewhereTheyShow) {
    for (const char* country : {"KR", "US"}) {
        // The settings object lives for one pass of the loop and is made before the opening, so
        // the pop-up meets the country of that pass: KR expects the bottom part hidden, US expects
        // it shown.
        const ScopedSettings settings("device: {country: " + std::string(country) + "}");
        OpenOptions();
        const bool shown = std::string_view(country) != "KR";
        EXPECT_EQ(Shows("Window/Body/Bottom"), shown) << country;
        EXPECT_TRUE(Shows("Window/Body/Top/Buttons/Coupon"));
        EXPECT_EQ(TextOf(options->GetObject(), "Window/Body/Version/Store"), "Google");
        options->Close();
        stage.Run(0.5);
    }
}

TEST(OptionsMail, BlanksTravelAsPercentTwentyNeverAsPlus) {
    // The escape works on UTF-8 bytes, so é becomes the two escapes C3 and A9. Plus, ampersand and
    // equals sign are escaped as well, since in a mailto link the last two separate fields and a
    // plus stands for itself, not for a blank.
    EXPECT_EQ(OptionPopUpUI::EscapeForMail("a b+c&d=é"), "a%20b%2Bc%26d%3D%C3%A9");
    const std::string address = OptionPopUpUI::CustomerMailAddress("help@example.invalid", "Duelgate support",
                                                                   "Tell us", "Desk Top", "Linux 6");
    EXPECT_THAT(address, testing::StartsWith("mailto:help@example.invalid?subject=Duelgate%20support&body=Tell%20us"));
    EXPECT_THAT(address, HasSubstr("DeviceModel%20%3A%20Desk%20Top"));
    EXPECT_THAT(address, Not(HasSubstr("+")));
}

TEST_F(LobbyPopUps, AWebPageThatTheDeviceCannotShowGivesItsAddressOrSaysThatItCannotBeShown) {
    const auto page = stage.Add<LobbyTermsAndConditionsPopUpUI>("lobby/popups/WebPagePopUp");
    struct Case {
        std::string address;
        bool isPage;
    };
    // A path without scheme and host is no page, and neither is a scheme followed by an empty
    // host, as in the last case. For those the pop-up hides its lead line and puts a sentence
    // where the address would stand.
    for (const Case& c : std::initializer_list<Case>{
             {"https://pages.example/terms?lang=en", true},
             {"", false},
             {"/terms?lang=en", false},
             {"https:///terms", false},
         }) {
        SCOPED_TRACE(c.address);
        const ScopedSettings settings("pages: {termsOfService: '" + c.address + "'}");
        page->OpenTermsOfServiceWebsite();
        stage.Run(0.5);
        EXPECT_EQ(page->GetObject()->FindChild("Window/Body/Lead")->IsActiveInHierarchy(), c.isPage);
        EXPECT_EQ(TextOf(page->GetObject(), "Window/Body/Address"),
                  c.isPage ? c.address : "This page cannot be shown here.");
        page->Close();
        stage.Run(0.5);
    }
}

TEST_F(LobbyPopUps, ALanguageIsChosenOnlyAfterTheQuestion) {
    const auto language = stage.Add<LanguagePopUpUI>("lobby/popups/LanguagePopUp");
    language->Open();
    stage.Run(0.5);
    stage.hand.Tap(language->GetObject()->FindChild("Window/Buttons/English"));
    const Ref<MessagePopUpUI> question = ForwardCanvasHelper::GetMessagePopUpUI();
    ASSERT_TRUE(question->IsOpen());
    EXPECT_THAT(TextOf(question->GetObject(), "Window/Body/Message"), HasSubstr("restarts"));
    question->DoNo();
    EXPECT_EQ(GameOptionManager::Instance()->languageType, ELanguageType::ENGLISH);
}

class Credits : public LobbyPopUps {
protected:
    /// The credits of the lobby, or those whose film is missing.
    Ref<CrewInfoPopUpUI> Place(bool withFilm) {
        return stage.Add<CrewInfoPopUpUI>(withFilm ? "lobby/popups/CrewInfoPopUp" : "CreditsWithoutFilm");
    }

    bool Shows(Ref<CrewInfoPopUpUI> credits, std::string_view path) const {
        return credits->GetObject()->FindChild(path)->IsActiveInHierarchy();
    }

    /// Runs frames until the object shows, and answers how long that took.
    double TimeUntilShown(Ref<CrewInfoPopUpUI> credits, std::string_view path) {
        // Time is taken from the stage's run, not counted in frames. If the object never shows,
        // the check fails after 10 seconds but the function still returns, as GoogleTest's fatal
        // assertions cannot be used in a function that returns a value; the caller's comparison
        // then fails too.
        const double start = Clock::Now();
        EXPECT_TRUE(stage.RunUntil([&] { return Shows(credits, path); }, 10)) << path;
        return Clock::Now() - start;
    }
};

TEST_F(Credits, TheFilmPlaysThenEachTeamOneByOneThenTheThanks) {
    const Ref<CrewInfoPopUpUI> credits = Place(true);
    credits->Open();
    stage.Frame();
    ASSERT_TRUE(Shows(credits, "Window/Body/Film"));
    const auto film = credits->GetObject()->FindChild("Window/Body/Film")->FindComponent<TextureImage>();
    EXPECT_TRUE(film->GetTexture());
    EXPECT_FALSE(Shows(credits, "Window/Body/Team"));

    // The film lasts three seconds; the names wait one more.
    ASSERT_TRUE(stage.RunUntil([&] { return !Shows(credits, "Window/Body/Film"); }, 4));
    EXPECT_NEAR(TimeUntilShown(credits, "Window/Body/Team"), 1, 0.1);
    // The team's frame comes up empty; its members follow at half-second steps, each measured from
    // the one before.
    EXPECT_FALSE(Shows(credits, "Window/Body/Team/Design"));
    for (const char* member : {"Design", "Programming", "Art", "Testing"}) {
        EXPECT_NEAR(TimeUntilShown(credits, Format("Window/Body/Team/{0}", member)), 0.5, Stage::kFrameSeconds + 0.01)
            << member;
    }
    // Brackets the two seconds for which the full team stays: one frame short of them it must
    // still show, and three frames later, two frames past the mark, it must be gone.
    stage.Run(2 - Stage::kFrameSeconds);
    EXPECT_TRUE(Shows(credits, "Window/Body/Team/Testing"));
    stage.Run(3 * Stage::kFrameSeconds);
    EXPECT_FALSE(Shows(credits, "Window/Body/Team"));
    // Reads the member's own flag, since Shows would be false anyway under a hidden team. The flag
    // must be off so that the next showing can bring the names in one by one again.
    EXPECT_FALSE(credits->GetObject()->FindChild("Window/Body/Team/Design")->IsActive());

    EXPECT_NEAR(TimeUntilShown(credits, "Window/Body/Libraries"), 1, 0.1);
    // Eight libraries' lines, one per half second, 2 s of all of them and a pause of 1 s.
    EXPECT_NEAR(TimeUntilShown(credits, "Window/Body/Thanks"), 4 + 2 + 1, 0.2);
    ASSERT_TRUE(stage.RunUntil([&] { return !credits->IsOpen(); }, 2.5));
}

TEST_F(Credits, AMissingFilmDoesNotHoldTheNamesBack) {
    const Ref<CrewInfoPopUpUI> credits = Place(false);
    credits->Open();
    // Only the one-second pause before the names remains; the three seconds of film drop out.
    EXPECT_NEAR(TimeUntilShown(credits, "Window/Body/Team"), 1, 0.1);
    EXPECT_FALSE(Shows(credits, "Window/Body/Film"));
    EXPECT_TRUE(stage.log.Contains("Missing.mp4 does not play"));
}

TEST_F(Credits, ClosingStopsTheCreditsAndTheNextOpeningStartsWithTheFilm) {
    const Ref<CrewInfoPopUpUI> credits = Place(true);
    credits->Open();
    stage.Run(1);
    credits->Close();
    // Closed one second into the film, the credits would have reached the team three seconds
    // later, so six seconds are enough to expose a sequence that still runs.
    stage.Run(6);
    EXPECT_FALSE(Shows(credits, "Window/Body/Team"));
    credits->Open();
    stage.Frame();
    EXPECT_TRUE(Shows(credits, "Window/Body/Film"));
    const auto player = credits->GetObject()->FindChild("Window/Body/Player")->FindComponent<VideoPlayer>();
    // A film that merely resumed would stand near one second.
    EXPECT_LT(player->Time(), 0.1);
}

class Notices : public LobbyPopUps {};

TEST_F(Notices, TheAdventureButtonShowsItsBannerOnceUntilItHasClosed) {
    const Ref<Object> lobby = MakeCopy(Assets::Find<Template>("LobbyStart")->Root(), stage.screen)->FindChild("Lobby");
    stage.Frames(2);
    const Ref<Object> banner = lobby->FindChild("SafeArea/AdventureNotice");
    // Raises the click event directly, without the pointer, and hides the toast once read, so that
    // the next press reports only a toast of its own and not a leftover.
    const auto press = [&] {
        lobby->FindChild("SafeArea/BottomBar/Adventure")->FindComponent<SpriteButton>()->OnClickEvent.Raise();
        const Ref<Object> toast = Scenes::FindObject("LobbyMessageUI");
        if (!toast || !toast->IsActive()) return std::string();
        const std::string text = toast->FindInChildren<Label>()->Text();
        toast->SetActive(false);
        return text;
    };
    EXPECT_EQ(press(), UIText("00467"));
    EXPECT_TRUE(banner->IsActive());
    stage.Run(1.5);
    EXPECT_EQ(press(), "");
    // Now 2.6 seconds after the first press but only 1.1 after the second. The banner has to be
    // gone, so the second press must not have restarted its time.
    stage.Run(1.1);
    EXPECT_FALSE(banner->IsActive());
    EXPECT_EQ(press(), UIText("00467"));
    EXPECT_TRUE(banner->IsActive());
}

TEST_F(Notices, TheNoticeCountsDownToItsEndAndItsButtonQuits) {
    // The notice's times are built from the game's own idea of today, so the end lies exactly 90
    // minutes after the start.
    const DateTime now = DateTime::TryParse(GlobalGameData::Today()).value();
    ForwardCanvasHelper::OpenXmlNoticePopUpUI("Upkeep", "Back soon.", now.ToText(), now.AddMinutes(90).ToText());
    const Ref<XmlNoticePopUpUI> notice = ForwardCanvasHelper::GetXmlNoticePopUpUI();
    ASSERT_TRUE(notice->IsOpen());
    stage.Run(0.5);
    EXPECT_EQ(TextOf(notice->GetObject(), "Window/Title"), "Upkeep");
    const std::string first = TextOf(notice->GetObject(), "Window/Body/Ends/Time");
    EXPECT_THAT(first, HasSubstr("FFFFFFFF"));
    // Just over a minute, so the text has to change even if it shows nothing finer than minutes:
    // 90 minutes have become a little under 89.
    stage.Run(61);
    const std::string later = TextOf(notice->GetObject(), "Window/Body/Ends/Time");
    EXPECT_NE(later, first);

    // One that has ended opens with no countdown.
    notice->Close();
    stage.Run(0.5);
    ForwardCanvasHelper::OpenXmlNoticePopUpUI("Old", "Over.", now.ToText(), now.AddMinutes(-1).ToText());
    stage.Run(0.5);
    // The same pop-up is reused and its label still holds the first notice's last text, which
    // shows that the ended notice wrote no time into it.
    EXPECT_EQ(TextOf(notice->GetObject(), "Window/Body/Ends/Time"), later);

    stage.hand.Tap(notice->GetObject()->FindChild("Window/Buttons/Quit"));
    EXPECT_TRUE(FrameLoop::IsQuitting());
}

}  // namespace
}  // namespace duelgate::test
