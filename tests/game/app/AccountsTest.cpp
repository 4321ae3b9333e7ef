/*
 * Drives the account features of the lobby through their real pop-ups and managers: linking and
 * transferring an account, the guest notices, the push options, the registration form and the
 * Facebook service. Server answers arrive in two ways, either handed straight to the channel's
 * handler or returned by the fake backend to a request that a tap sends. The tests then read what
 * a player or the next start would find, which is the toast, the stored preferences and the user's
 * data. Much of that state is global, so a test sets what it depends on before it acts, and work
 * that spans frames must be run to its end before the result is read.
 */
#include <algorithm>

#include <gmock/gmock.h>

#include "game/app/FBManager.h"
#include "game/app/GPGSManager.h"
#include "game/app/GuestPopUps.h"
#include "game/app/IdPasswordPopUps.h"
#include "game/app/PushPopUpUI.h"
#include "game/app/SocialLinkPopUps.h"
#include "game/assets/AssetBundlesManager.h"
#include "game/assets/ResourceManager.h"
#include "game/backend/BackendFixture.h"
#include "game/core/Crypto.h"
#include "game/core/GameOptionManager.h"
#include "game/core/GlobalGameData.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/InputBroadcaster.h"
#include "game/ui/framework/PopUpButtons.h"
#include "game/ui/framework/StateButtons.h"
#include "platform/device/FacebookClient.h"
#include "platform/device/PlayGames.h"
#include "platform/loop/FrameLoop.h"
#include "platform/scene/Scenes.h"
#include "platform/storage/Preferences.h"
#include "platform/text/Format.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "support/ScopedSettings.h"

namespace duelgate::test {
namespace {

/// The lobby's pop-ups, the hub and a backend on the loopback.
class Accounts : public BackendTest {
protected:
    // Both loaders run to their end here, before a derived fixture's members are initialized, so
    // those members can already add pop-ups from the lobby's assets.
    Accounts() {
        UserInfo::Instance().Id = "u1";
        stage.Finish(AssetBundlesManager::Instance()->LoadLobbyAssetAsync(stage.host));
        stage.Finish(ResourceManager::Instance().LoadLobbyResourcesAsync(stage.host));
    }

    // An empty text stands for a toast that does not exist as well as for one that is hidden, so
    // comparing with "" checks that nothing is shown.
    static std::string Toast() {
        const Ref<Object> toast = Scenes::FindObject("LobbyMessageUI");
        return toast && toast->IsActiveInHierarchy() ? toast->FindInChildren<Label>()->Text() : "";
    }

    /// Hands the channel's handler an answer, as the socket thread's queue would.
    void Receive(std::string_view event, std::string text) {
        // Only the first handler with the event's name runs, on the hub's own login requester, and
        // one frame follows so that its effects on the scene are there when the test looks. An
        // unknown event fails the test but does not end it.
        for (const ReceivedEvent& row : ReceivedEvents::All()) {
            if (row.name != event) continue;
            row.onMainThread(*hub->LoginRequester(), {.event = event, .text = std::move(text), .hasArgument = true});
            stage.Frame();
            return;
        }
        ADD_FAILURE() << "no handler of " << event;
    }

    // Raises the button's event directly, without pointer input. The frame afterwards lets the
    // pop-up react before the test reads it.
    void Tap(const Ref<Object>& root, std::string_view path) {
        root->FindChild(path)->FindComponent<ClickButton>()->OnClickEvent.Raise();
        stage.Frame();
    }

    template <class T>
    Ref<T> Button(const Ref<Object>& root, std::string_view path) {
        return root->FindChild(path)->FindComponent<T>();
    }
};

// The account link's answers.

struct Stored {
    // What a link is expected to leave behind for one kind of account: the preference that is set
    // to 1, and whether the mail is stored enciphered or as it is.
    EAccountType kind;
    std::string flag;
    bool emailIsEnciphered;
};

TEST_F(Accounts, ALinkKeepsTheSocialIdEncipheredForEitherKindAndTheFacebookMailPlain) {
    // Both settings hold until the end of the test, so the two services can be signed in side by
    // side and the loop below only changes which of them the link is for.
    ScopedSettings facebook("device.facebook: {logIn: SignedIn, id: fb-5, email: fb@desktop.invalid}");
    ScopedSettings playGames("device.playGames: {signIn: SignedIn, email: g@desktop.invalid}");
    const Ref<FBManager> fb = FBManager::CreateInstance();
    fb->RequestSocialID();
    const Ref<GPGSManager> google = GPGSManager::CreateInstance();
    google->Initialize();
    google->OnTokenReceived("token");
    google->RequestSocialID();
    // Both services answer over several frames. The Google id is not given by the settings, so the
    // test first makes sure that there is one to compare with.
    ASSERT_TRUE(FramesUntil([&] { return !fb->IsRequesting() && !google->IsRequesting(); }));
    ASSERT_FALSE(google->ID().empty());

    for (const Stored& row : {Stored{EAccountType::Facebook, "FacebookLogined", false},
                              Stored{EAccountType::GooglePlay, "GooglePlayLogined", true}}) {
        SCOPED_TRACE(NameOf(row.kind));
        // Without this the second row could pass on values that the first one stored. The guest
        // mark is set again for the same reason, since each link has to clear it.
        Preferences::DeleteAll();
        UserInfo::Instance().isGuest = true;
        hub->LoginRequester()->SocialLinkAccountType = row.kind;
        Receive("LinkSocialIDResult", "SUCCEED");

        const bool isFacebook = row.kind == EAccountType::Facebook;
        EXPECT_EQ(Preferences::GetText("AccountType"), NameOf(row.kind));
        EXPECT_EQ(Crypto::Decrypt2(Preferences::GetText("SocialID")), isFacebook ? "fb-5" : google->ID());
        const std::string email = isFacebook ? "fb@desktop.invalid" : "g@desktop.invalid";
        // Comparing the stored mail with a fresh encryption works only while Encrypt gives the
        // same output for the same input.
        EXPECT_EQ(Preferences::GetText("Email"), row.emailIsEnciphered ? Crypto::Encrypt(email) : email);
        EXPECT_EQ(Preferences::GetInt(row.flag), 1);
        EXPECT_FALSE(UserInfo::Instance().isGuest);
        EXPECT_EQ(UserInfo::Instance().accountType, row.kind);
        EXPECT_EQ(Toast(), UIText("00389"));
    }
}

TEST_F(Accounts, AFirstLinkRewardSetsTheGemsAndTheRefusalsStoreNothing) {
    UserInfo::Instance().SetUserInfoData({.Cash = 300});
    hub->LoginRequester()->SocialLinkAccountType = EAccountType::Facebook;
    // The empty answer and the unknown word count as refusals too: neither may be taken for a
    // success, and none of the five shows a toast.
    for (const char* word : {"ERR_DB", "ERR_MISMATCH_KEY", "ERR_BANNED_ACCOUNT", "", "rubbish"}) {
        SCOPED_TRACE(word);
        Receive("LinkSocialIDResult", word);
        EXPECT_FALSE(Preferences::Has("AccountType"));
        EXPECT_EQ(Toast(), "");
    }
    // A reward comes as an enciphered document instead of the plain word SUCCEED. The new balance
    // is the 350 of the updated object; adding the 50 to that once more would give 400.
    Receive("LinkSocialIDResult", Crypto::Encrypt(R"({"getCash": 50, "updatedObject": {"Cash": 350}})"));
    EXPECT_EQ(UserInfo::Instance().GetCash(), 350);
    EXPECT_EQ(Preferences::GetText("AccountType"), "Facebook");
}

TEST_F(Accounts, ATransferAnswerShowsItsRefusalAndOutsideTheLobbyChangesNothing) {
    Preferences::SetText("UserID", Crypto::Encrypt("u1"));
    for (const auto& [word, text] :
         std::vector<std::pair<const char*, const char*>>{{"ERR_MISMATCH_KEY", "00223"},
                                                          {"ERR_EXPIRED", "00223"},
                                                          {"ERR_BANNED_ACCOUNT", "00375"},
                                                          {"ERR_SAME_SOCIALTYPE", "00237"}}) {
        SCOPED_TRACE(word);
        Receive("PlatformSwitchResult", word);
        EXPECT_EQ(Toast(), UIText(text));
    }
    // This answer is a success that names another account, u2. The stored id must still decipher
    // to u1, the value written at the start.
    Receive("PlatformSwitchResult", Crypto::Encrypt(R"({"ID": "u2", "Nickname": "Other"})"));
    EXPECT_EQ(Crypto::Decrypt2(Preferences::GetText("UserID")), "u1");
}

// The pop-ups.

TEST_F(Accounts, TheAlreadyLinkedQuestionWithoutActionsOnlyClosesOnCancel) {
    // Ok gets an empty action, so tapping it must neither crash nor close the pop-up. Cancel runs
    // its action once and then closes.
    const auto popUp = stage.Add<AlreadySocialLinkedPopUpUI>("lobby/popups/AlreadySocialLinkedPopUp");
    int kept = 0;
    popUp->SetData("Other", {}, [&kept] { ++kept; });
    popUp->Open();
    stage.Run(0.5);
    Tap(popUp->GetObject(), "Window/Buttons/Ok");
    EXPECT_TRUE(popUp->IsOpen());
    Tap(popUp->GetObject(), "Window/Buttons/Cancel");
    EXPECT_EQ(kept, 1);
    EXPECT_FALSE(popUp->IsOpen());

    // A second opening holds none of the first one's actions.
    popUp->SetData("Other", {}, {});
    popUp->Open();
    stage.Run(0.5);
    Tap(popUp->GetObject(), "Window/Buttons/Cancel");
    // The count stays at 1: the first opening's cancel action is gone, and the empty one in its
    // place is not called.
    EXPECT_EQ(kept, 1);
}

TEST_F(Accounts, ALinkTapWhileTheHubIsBusyDoesNothingAndAFailedSignInSaysSo) {
    ScopedSettings cancelled("device.facebook.logIn: Cancelled");
    const auto popUp = stage.Add<SocialLinkPopUp>("lobby/popups/SocialLinkPopUp");
    popUp->Open();
    stage.Run(0.5);
    // A count above zero makes the hub busy, and the tap must then not even start a Facebook
    // request. It goes back to 0 before the second tap, which would otherwise be ignored as well
    // and leave the pop-up open.
    hub->requestCount = 1;
    popUp->ConnectToFacebook();
    EXPECT_FALSE(FBManager::CreateInstance()->IsRequesting());
    hub->requestCount = 0;

    popUp->ConnectToFacebook();
    // The cancelled log-in still ends the request: the pop-up closes by itself and the toast gives
    // the reason.
    ASSERT_TRUE(FramesUntil([&] { return !popUp->IsOpen(); }));
    EXPECT_EQ(Toast(), UIText("00237"));
}

TEST_F(Accounts, TheSecondLinkPopUpOffersTheServicesThatThisDeviceHasNotLinked) {
    const auto popUp = stage.Add<LobbySocialLoginPopUpUI>("lobby/popups/LobbySocialLoginPopUp");
    const Ref<Object> root = popUp->GetObject();
    popUp->Open();
    stage.Frame();
    // Nothing is linked in this test, and both services then have the Disable state and the same
    // label. The Game Center row is not shown at all.
    for (const char* service : {"Google", "Facebook"}) {
        EXPECT_EQ(Button<SpriteButton>(root, Format("Window/Body/Services/{0}", service))->State(),
                  SpriteButton::EState::Disable);
        EXPECT_EQ(root->FindChild(Format("Window/Body/Services/{0}/Label", service))->FindComponent<Label>()->Text(),
                  UIText("00100"));
    }
    EXPECT_FALSE(root->FindChild("Window/Body/Services/GameCenter")->IsActive());
}

TEST_F(Accounts, TheGuestNoticesThatTheBackKeyCannotClose) {
    const auto notice = stage.Add<GuestLoginPopUpUI>("lobby/popups/GuestLoginPopUp");
    notice->Open();
    stage.Run(0.5);
    // Stands for the back key, which runs the action registered last. The notice has to stay open
    // after it.
    InputBroadcaster::Instance()->InvokeLastReturnAction();
    stage.Frame();
    EXPECT_TRUE(notice->IsOpen());
    notice->Reconnect();
    // The second call comes while the first is still under way and must not disturb it: the mark
    // stays set until the notice closes, and is cleared by then.
    notice->Reconnect();
    EXPECT_TRUE(notice->isReconnecting);
    stage.Run(0.5);
    EXPECT_FALSE(notice->IsOpen());
    EXPECT_FALSE(notice->isReconnecting);

    // The overlap notice leaves only by its buttons; leaving the account clears the guest mark and restarts.
    const auto overlap = stage.Add<GuestOverlappingNoticePopUpUI>("lobby/popups/GuestOverlappingNoticePopUp");
    overlap->Open();
    stage.Run(0.5);
    InputBroadcaster::Instance()->InvokeLastReturnAction();
    stage.Frame();
    EXPECT_TRUE(overlap->IsOpen());
    // Set by hand so that its removal can be seen. The restart itself shows only as a line in the
    // log.
    GlobalGameData::isLoginedToGuest = IsLoginedToGuestData{true};
    overlap->NotOverlapping();
    EXPECT_FALSE(overlap->IsOpen());
    EXPECT_FALSE(GlobalGameData::isLoginedToGuest.has_value());
    EXPECT_TRUE(stage.log.Contains("RestartApp"));
}

// The push options.

class PushOptions : public Accounts {
protected:
    // The options are stored before the pop-up opens, so that it starts with all three switches
    // on. The pop-up itself exists already, because members are initialized before this body runs.
    PushOptions() {
        backend.RespondAll("SUCCEED");
        Store(true, true);
        popUp->Open();
        stage.Run(0.5);
    }

    // Writes the options on the device only and sends no request, so it adds nothing to what Sent
    // returns.
    static void Store(bool notice, bool night) {
        GameOptionManager::Instance()->SetNoticePush(notice);
        GameOptionManager::Instance()->SetNightPush(night);
    }

    /// The (kind, value) of each request, in kind order: the requests of one tap go out together.
    std::vector<std::pair<int, bool>> Sent() const {
        std::vector<std::pair<int, bool>> sent;
        // The backend's whole history is read, not just the last tap, so the list grows with each
        // press. Sorting puts false before true within a kind and hides the order in which the
        // requests went out.
        for (const auto& request : backend.Requests())
            sent.emplace_back(request.document.Get<int>("PushType"), request.document.Get<bool>("Value"));
        std::ranges::sort(sent);
        return sent;
    }

    bool IsOn(std::string_view row) const { return Toggle(row)->isOn; }
    Ref<PopUpUI_OnOffButton> Toggle(std::string_view row) const {
        return popUp->GetObject()
            ->FindChild(Format("Window/Body/{0}/Switch", row))
            ->FindComponent<PopUpUI_OnOffButton>();
    }
    // Goes through the pointer handler, then waits for the requests and one frame more, because a
    // switch may change only once its answer is in. A failed wait ends this helper, not the test
    // that called it.
    void Press(std::string_view row) {
        Toggle(row)->OnPointerClick({});
        ASSERT_TRUE(FramesUntil([&] { return !NetworkManager::IsRequesting(); }));
        stage.Frame();
    }

    const Ref<PushPopUpUI> popUp = stage.Add<PushPopUpUI>("lobby/popups/PushPopUp");
};

TEST_F(PushOptions, AllSendsBothAndNoticeOffTakesTheNightAlong) {
    EXPECT_TRUE(IsOn("All") && IsOn("Notice") && IsOn("Night"));
    EXPECT_EQ(popUp->GetObject()->FindChild("Window/Body/Night/Switch/Label")->FindComponent<Label>()->Text(),
              UIText("00431"));
    Press("Notice");
    // One tap gives two requests: kind 1 is the notice and kind 2 the night, which cannot stay on
    // without it. The All switch goes off with them.
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, bool>>{{1, false}, {2, false}}));
    EXPECT_FALSE(IsOn("All") || IsOn("Notice") || IsOn("Night"));

    // From all off, one tap turns both kinds on. The two requests of the earlier tap are still in
    // the list, hence four entries.
    Press("All");
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, bool>>{{1, false}, {1, true}, {2, false}, {2, true}}));
    EXPECT_TRUE(IsOn("All") && IsOn("Notice") && IsOn("Night"));
}

TEST_F(PushOptions, ATapThatSendsNothingOrIsRefusedShowsTheStoredOptions) {
    Store(false, false);
    // The pop-up opened with both options on, so it has to read the stored ones again after they
    // change beneath it.
    popUp->UpdateUI();
    // The night option depends on the notice. While that is off, the tap sends nothing and the
    // switch falls back to off.
    Press("Night");
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(IsOn("Night"));

    // Here the request does go out, but the refusal means that the option is not stored, so the
    // switch shows off again.
    backend.RespondAll("ERR_DB");
    Press("Notice");
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_FALSE(IsOn("Notice"));
}

// The developer's registration.

class Registration : public Accounts {
protected:
    Registration() {
        popUp->Open();
        stage.Run(0.5);
    }

    // Setting the text also runs the form's own checks, so the marks follow each call without a
    // further step.
    void Type(std::string_view field, std::string_view text) {
        popUp->GetObject()->FindChild(Format("Window/Body/{0}", field))->FindComponent<TextField>()->SetText(text);
    }
    bool Marked(std::string_view field) const {
        return popUp->GetObject()->FindChild(Format("Window/Body/{0}/Mark", field))->IsActive();
    }

    const Ref<SignInPopUpUI> popUp = stage.Add<SignInPopUpUI>("login/SignInPanel");
};

TEST(SignInPopUpUIChecks, AWordRunAnywhereInTheTextPasses) {
    struct Case {
        std::string_view text;
        int run;
        bool passes;
    };
    // The run must be unbroken: "ab cdefgh" has six letters after the space and passes for 6,
    // while "abc de" has at most three in a row. Length counts in characters, not bytes, so two
    // Hangul syllables make a run of 2. An underscore belongs to a word; bullets and emoji do not.
    for (const Case& row : {Case{"ab cdefgh", 6, true}, Case{"abc de", 6, false}, Case{"abcdefghijklmnopqrst", 2, true},
                            Case{"a b", 2, false}, Case{"한글", 2, true}, Case{"__", 2, true}, Case{"••••••", 6, false},
                            Case{"😀😀", 2, false}}) {
        EXPECT_EQ(SignInPopUpUI::HasWordRun(row.text, row.run), row.passes) << row.text;
    }
}

TEST_F(Registration, ConfirmNamesTheFailedCheckAndAChangedPasswordMustBeRepeatedAgain) {
    Type("Nickname", "Mira");
    Type("Id", "mira01");
    Type("Password", "abc");
    Type("Repeat", "abc");
    // The repeat matches here, so only the password's weakness can stop the form, and the toast
    // says so.
    popUp->Confirm();
    EXPECT_EQ(Toast(), "비밀번호의 보안이 약합니다.");

    Type("Password", "abcdef");
    Type("Repeat", "abcdef");
    EXPECT_TRUE(Marked("Repeat"));
    // Changing the password alone takes the mark from the repeat, which still holds "abcdef". The
    // new password is strong enough, so Confirm gets past that check and stops at the repeat.
    Type("Password", "abcdefgh");
    EXPECT_FALSE(Marked("Repeat"));
    popUp->Confirm();
    EXPECT_EQ(Toast(), "비밀번호 재입력이 올바르지 않습니다.");
    EXPECT_FALSE(popUp->CheckCanSignIn());
}

// The Facebook service.

TEST_F(Accounts, AFacebookRequestRunsOnceAndAnActivationFollowsAResumeOnly) {
    ScopedSettings signedIn("device.facebook: {logIn: SignedIn, id: fb-9, email: \"\"}");
    const Ref<FBManager> fb = FBManager::CreateInstance();
    // The count is shared by the whole process, so the test compares with its value at this point
    // and not with zero. Pausing leaves it alone; resuming adds exactly one.
    const int activations = FacebookClient::ActivationCount();
    FrameLoop::SetPaused(true);
    EXPECT_EQ(FacebookClient::ActivationCount(), activations);
    FrameLoop::SetPaused(false);
    EXPECT_EQ(FacebookClient::ActivationCount(), activations + 1);

    fb->RequestSocialID();
    // Asked again while the first request is still running; the id must arrive as if there had
    // been one call.
    fb->RequestSocialID();
    ASSERT_TRUE(FramesUntil([&] { return !fb->IsRequesting(); }));
    EXPECT_EQ(fb->ID(), "fb-9");

    // Logged in already: no log-in dialog, and a cancel setting changes nothing.
    ScopedSettings cancelled("device.facebook.logIn: Cancelled");
    fb->RequestSocialID();
    ASSERT_TRUE(FramesUntil([&] { return !fb->IsRequesting(); }));
    EXPECT_EQ(fb->ID(), "fb-9");

    // The log-out drops the session, so the next request needs the log-in dialog again. Now the
    // cancel setting takes effect, and the id ends up empty instead of keeping "fb-9".
    fb->FBLogout();
    stage.Frame();
    fb->RequestSocialID();
    ASSERT_TRUE(FramesUntil([&] { return !fb->IsRequesting(); }));
    EXPECT_EQ(fb->ID(), "");
}

}  // namespace
}  // namespace duelgate::test
