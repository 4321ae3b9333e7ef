/*
 * Walks the login screen through its start-up flow and its sign-in buttons. Start() runs the flow
 * as a routine that waits on flags of the screen; the Answer helpers set those flags and step one
 * frame so that the routine can move on. A stored account is first checked for validity, a missing
 * one is replaced by a guest, then the terms are settled and the login goes out. Later tests leave
 * the flow aside and call the screen's sign-ins, pop-ups and labels directly. Preferences carry
 * the account between steps, so many checks look there as well as at the screen.
 */
#include <gmock/gmock.h>

#include "game/app/GPGSManager.h"
#include "game/app/ServerCheckPopUpUI.h"
#include "game/app/TermsAndConditionsPopUpUI.h"
#include "game/app/UIManager_Login.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/Crypto.h"
#include "game/core/UITextManager.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/InputBroadcaster.h"
#include "game/ui/framework/LobbyMessageUI.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "game/ui/framework/StateButtons.h"
#include "platform/loop/FrameLoop.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Profile.h"
#include "platform/ui/Label.h"
#include "support/ScopedSettings.h"

namespace duelgate::test {
namespace {

using State = ETermsAndConditionApplyState;

/// The login screen of the login scene, on the development target. The backend client hands out no replies, and the
/// tests set what the backend's and the channel's answers would.
class Login : public testing::Test {
protected:
    // The settings are the first member, so the country is in place before the stage and the
    // screen are built. The language is chosen from it: US gives English, KR gives Korean.
    explicit Login(std::string_view country = "US") : settings("device.country: " + std::string(country)) {
        Object::Create("NodeJsManager")->AddComponent<NodeJSRestfulManager>()->SetEnabled(false);
        NetworkManager::Create(EConnectTargetServer::DevServer);
        // This has to be off before Start(), since with the option on the flow ends early and
        // sends nothing.
        GameOptionManager::Instance()->useDeveloperLogin = false;
        screen = stage.Add<UIManager_Login>("login/LoginScreen");
        stage.Frames(2);
    }

    // The id is stored enciphered, so a test that wrote plain text here would not give the screen
    // the account it means.
    void StoreAccount(std::string_view id) { Preferences::SetText("UserID", Crypto::Encrypt(id)); }
    std::string StoredAccount() const { return Crypto::Decrypt2(Preferences::GetText("UserID")); }

    // The handle tells a flow that still waits from one that has ended, which the flags alone do
    // not show.
    void Start() { login = screen->StartRoutine(screen->ReadyToLogin()); }

    // What the backend's and the channel's answers do to the screen.
    void AnswerValidity(bool valid, bool terms) {
        // The results are set before the frame is stepped, so the routine finds them together with
        // the flag that says the answer has come.
        screen->validAccount = valid;
        screen->validTerms = terms;
        screen->isValidRequesting = true;
        stage.Frame();
    }
    void AnswerGuest(std::string_view id) {
        // The account is stored before the join is reported, so whatever the routine does next
        // already finds the id.
        StoreAccount(id);
        screen->SucceedJoin = true;
        stage.Frame();
    }
    // This is the answer to the query whether the terms were agreed to. The helper below answers
    // the later request that stores an agreement; both use the same states but different fields.
    void AnswerTerms(State state) {
        screen->termsAndConditionApplyState = state;
        stage.Frame();
    }
    void AnswerAgreementStored(State state) {
        screen->successUpdateApplyState = state;
        stage.Frame();
    }

    Ref<TermsAndConditionsPopUpUI> Terms() const {
        return screen->AccessUIObject("TermsAndConditionsPopUp").As<TermsAndConditionsPopUpUI>();
    }
    // Both halves are needed: the routine also ends without a login, as under the developer
    // option, where the flag stays false.
    bool LoginSent() const { return screen->isValidRequesting && !login.IsRunning(); }
    // The same pop-up also shows the maintenance notice, so its text is compared as well as its
    // visibility.
    bool ConnectionFailedShows() const {
        return screen->serverCheckPopUpObj->IsActiveInHierarchy() &&
               screen->serverCheckPopUpObj->Message() == UIText("00276");
    }

    ScopedSettings settings;
    InterfaceStage stage;
    Ref<UIManager_Login> screen;
    RoutineHandle login;
};

class LoginInKorea : public Login {
protected:
    LoginInKorea() : Login("KR") {}

    void Agree() {
        // The terms do not open in the frame of the answer, hence the wait. The box must be ticked
        // before Apply, which otherwise does nothing. A failed ASSERT here leaves this helper but
        // not the test that called it.
        stage.Run(0.6);
        ASSERT_TRUE(Terms()->IsOpen());
        stage.hand.Tap(Terms()->GetObject()->FindChild("Window/Agree"));
        stage.hand.Tap(Terms()->GetObject()->FindChild("Window/Buttons/Apply"));
        stage.Run(0.5);
        ASSERT_TRUE(Terms()->IsApplied);
    }
};

TEST_F(Login, AFirstStartChoosesTheLanguageMakesAGuestAndOutsideKoreaAsksNoTerms) {
    EXPECT_EQ(Preferences::GetText("first_download"), "HI");
    EXPECT_EQ(GameOptionManager::Instance()->GetLanguageName(), "English");
    Start();
    stage.Frames(3);
    // With no stored account there is nothing to check, so no validity request is made and the
    // flow waits for a guest.
    EXPECT_FALSE(screen->isValidRequesting);

    AnswerGuest("guest-1");
    // Outside Korea NOT_APPLIED is taken as agreed: the state 1 is stored and validTerms is set
    // without the pop-up opening.
    AnswerTerms(State::NOT_APPLIED);
    EXPECT_FALSE(Terms()->IsOpen());
    EXPECT_EQ(Preferences::GetInt("TermsAndConditionsState"), 1);
    EXPECT_TRUE(screen->validTerms);
    EXPECT_TRUE(LoginSent());
}

TEST_F(Login, AStoredValidAccountWithTermsOnRecordLogsInAtOnce) {
    StoreAccount("veteran");
    Start();
    AnswerValidity(true, true);
    stage.Frame();
    // No guest was answered here; the flow sets the join flag itself for an account that is valid.
    EXPECT_TRUE(screen->SucceedJoin);
    EXPECT_TRUE(LoginSent());
    EXPECT_EQ(StoredAccount(), "veteran");
}

TEST_F(Login, AnAccountTheBackendDoesNotKnowIsForgottenForANewGuest) {
    StoreAccount("lost");
    Preferences::SetText("SocialID", "kept");
    Start();
    AnswerValidity(false, false);
    EXPECT_FALSE(Preferences::Has("UserID"));
    EXPECT_EQ(Preferences::GetText("SocialID"), "kept");
    EXPECT_FALSE(screen->SucceedJoin);
    AnswerGuest("guest-2");
    AnswerTerms(State::APPLIED);
    EXPECT_TRUE(LoginSent());
}

// The back key leaves the notice up, since closed without an answer it would leave the login waiting for good; its
// yes closes it and goes on.
TEST_F(Login, ABannedAccountIsForgottenAndItsNoticeOffersANewGuest) {
    InputBroadcaster::Instance();
    StoreAccount("cheater");
    Start();
    // The ban is filled in before the validity answer, because the frame stepped there is the one
    // in which the flow reads it.
    screen->bannedAccount = true;
    screen->bannedStartDate = DateTime(2024, 3, 5);
    screen->bannedEndDate = DateTime(2024, 4, 10);
    AnswerValidity(false, false);
    EXPECT_FALSE(Preferences::Has("UserID"));

    const auto notice = screen->MsgPopUpUp();
    ASSERT_TRUE(notice->IsOpen());
    const auto message = notice->GetObject()->FindChild("Window/Body/Message")->FindComponent<Label>();
    // The dates carry no leading zeros: 5 March 2024 becomes 2024-3-5.
    EXPECT_EQ(message->Text(), UIText("00375") + "\n\r(2024-3-5~2024-4-10)\n\r" + UIText("00244"));
    // Passes when there is no close button as well as when it is hidden.
    EXPECT_FALSE(notice->PopUpCloseBtn() && notice->PopUpCloseBtn()->GetObject()->IsActiveInHierarchy());
    stage.hand.Hit(Key::Escape);
    stage.Frames(2);
    ASSERT_TRUE(notice->IsOpen());
    stage.hand.Tap(notice->YesBtn()->GetObject());
    stage.Run(1);
    EXPECT_FALSE(notice->IsOpen());
    EXPECT_FALSE(notice->GetObject()->IsActiveInHierarchy());
    EXPECT_FALSE(screen->validAccount);
    AnswerGuest("guest-3");
    EXPECT_EQ(StoredAccount(), "guest-3");
}

TEST_F(Login, ALostStoredSignInAsksHowToGetBackInBeforeAnyNewGuest) {
    StoreAccount("veteran");
    stage.Reopen();
    stage.Reopen();
    const auto folder = Profile::DataFolder();
    // Both the preferences and their last copy are cut, so that the account cannot be restored
    // from either.
    for (const char* name : {"preferences", "preferences.last"}) ASSERT_TRUE(SaveFile(folder / name, "{cut"));
    stage.Reopen();
    ASSERT_TRUE(Preferences::WereLost());
    EXPECT_THAT(stage.TakeProblems(), testing::Each(testing::HasSubstr("has been set aside")));

    // No: the flow waits for a sign-in by hand, also after a restart, and the notice comes again until one is made.
    Start();
    stage.Frames(3);
    const auto notice = screen->MsgPopUpUp();
    ASSERT_TRUE(notice->IsOpen());
    const auto message = notice->GetObject()->FindChild("Window/Body/Message")->FindComponent<Label>();
    EXPECT_EQ(message->Text(), UIText("00760"));
    // The main button signs in; the new guest is the other.
    const auto labelOf = [](const Ref<CustomButton>& button) {
        return button->GetObject()->FindInChildren<Label>()->Text();
    };
    EXPECT_EQ(labelOf(notice->YesBtn()), UIText("00762"));
    EXPECT_EQ(labelOf(notice->NoBtn()), UIText("00761"));
    notice->DoYes();
    stage.Run(1);
    EXPECT_FALSE(notice->IsOpen());
    // Yes means signing in by hand, so the flow goes on waiting and no guest is made.
    EXPECT_FALSE(screen->SucceedJoin);
    EXPECT_TRUE(login.IsRunning());
    login.Stop();

    stage.Reopen();
    // The loss is no longer reported after this restart, yet the notice returns below. The
    // unanswered question therefore has to outlast a restart independently of WereLost().
    EXPECT_FALSE(Preferences::WereLost());
    Start();
    stage.Frames(3);
    ASSERT_TRUE(notice->IsOpen());
    notice->DoNo();
    stage.Run(1);
    AnswerGuest("guest-4");
    AnswerTerms(State::APPLIED);
    EXPECT_TRUE(LoginSent());
    EXPECT_EQ(StoredAccount(), "guest-4");

    // Signed in, the next start asks nothing.
    stage.Reopen();
    Start();
    stage.Frames(3);
    EXPECT_FALSE(notice->IsOpen());
}

TEST_F(Login, ATermsQueryThatFailsIsAskedAgainASecondLater) {
    Start();
    AnswerGuest("guest-4");
    AnswerTerms(State::SERVER_ERROR);
    // The error is copied to the second state field as well. A little over a second later the
    // query state is back at NONE, which means the flow waits for a fresh answer.
    EXPECT_EQ(screen->successUpdateApplyState, State::SERVER_ERROR);
    stage.Run(1.1);
    EXPECT_EQ(screen->termsAndConditionApplyState, State::NONE);
    AnswerTerms(State::APPLIED);
    EXPECT_TRUE(LoginSent());
}

TEST_F(Login, AnAccountThatTheTermsQueryDoesNotKnowIsReplacedByAGuest) {
    StoreAccount("gone");
    Start();
    AnswerValidity(true, false);
    // The account passed the validity check, but the terms query does not know it. The id is
    // removed and the join flag falls back to false, so the flow returns to the guest step and
    // then asks for the terms again.
    AnswerTerms(State::NO_ACCOUNT);
    stage.Frame();
    EXPECT_FALSE(Preferences::Has("UserID"));
    EXPECT_FALSE(screen->SucceedJoin);
    AnswerGuest("guest-5");
    AnswerTerms(State::APPLIED);
    EXPECT_TRUE(LoginSent());
}

TEST_F(LoginInKorea, TheTermsAreAskedAndTheLoginFollowsTheStoredAgreement) {
    EXPECT_EQ(GameOptionManager::Instance()->GetLanguageName(), "Korean");
    StoreAccount("veteran");
    Start();
    AnswerValidity(true, false);
    AnswerTerms(State::NOT_APPLIED);
    EXPECT_FALSE(Terms()->IsOpen());
    Agree();
    // Agreeing is not enough to log in: the flow holds until the backend has confirmed that the
    // agreement is stored, and even then goes on after a short delay.
    EXPECT_TRUE(login.IsRunning());
    AnswerAgreementStored(State::APPLIED);
    EXPECT_FALSE(screen->validTerms);
    stage.Run(0.6);
    EXPECT_TRUE(LoginSent());
}

TEST_F(LoginInKorea, TheTenthFailureToStoreTheAgreementEndsTheStart) {
    Start();
    AnswerGuest("guest-6");
    AnswerTerms(State::NOT_APPLIED);
    Agree();
    // A failure is retried after about a second, hence 1.1 per round. The check comes before the
    // answer, so in round ten it proves that nine failures still show nothing.
    for (int failure = 1; failure <= 10; ++failure) {
        EXPECT_FALSE(ConnectionFailedShows()) << failure;
        AnswerAgreementStored(State::SERVER_ERROR);
        stage.Run(1.1);
    }
    EXPECT_TRUE(ConnectionFailedShows());
    EXPECT_FALSE(screen->isValidRequesting);
}

TEST_F(LoginInKorea, TheTermsCloseOnlyOnceAgreed) {
    const auto terms = Terms();
    terms->Open();
    stage.Run(0.5);
    const auto agree = terms->GetObject()->FindChild("Window/Agree");
    const auto apply = terms->GetObject()->FindChild("Window/Buttons/Apply");
    // Apply without the tick does nothing. Two taps on the box tick and untick it, so the second
    // Apply has no effect either. The page view lasts while the terms are open and is gone once
    // they close.
    stage.hand.Tap(apply);
    stage.hand.Tap(agree);
    stage.hand.Tap(agree);
    stage.hand.Tap(apply);
    stage.Run(0.5);
    EXPECT_TRUE(terms->IsOpen());
    EXPECT_FALSE(terms->IsApplied);
    EXPECT_NE(terms->PageView(), nullptr);

    stage.hand.Tap(agree);
    stage.hand.Tap(apply);
    stage.Run(0.5);
    EXPECT_FALSE(terms->IsOpen());
    EXPECT_TRUE(terms->IsApplied);
    EXPECT_EQ(terms->PageView(), nullptr);
}

TEST_F(Login, TheDeveloperOptionShowsOnlyItsButtonAndSendsNothing) {
    GameOptionManager::Instance()->useDeveloperLogin = true;
    // A stored account would normally start the validity check; with the option on it is left
    // alone.
    StoreAccount("veteran");
    Start();
    stage.Frames(3);
    EXPECT_TRUE(screen->TreskelmoLoginBtnGobj->IsActive());
    EXPECT_FALSE(login.IsRunning());
    EXPECT_FALSE(screen->isValidRequesting);
}

TEST_F(Login, TheVersionLabelShowsTheStepInTheTargetsColour) {
    UIManager_Login::SetVersionLabel("1.05");
    UIManager_Login::SetProcessingStep("4.2");
    // The step follows the version after a dot, so 1.05 and 4.2 read as 1.05.4.2. The colour
    // belongs to the development target that the fixture chose.
    EXPECT_EQ(screen->VersionLabel->Text(), "App v1.05.4.2");
    EXPECT_EQ(screen->VersionLabel->GetColor(), Color(1, 0.92f, 0.016f, 1));
}

TEST_F(Login, ForgettingTheAccountKeepsTheSocialId) {
    const auto storeAll = [] {
        for (const char* key : {"AccountType", "UserID", "Email", "GooglePlayLogined", "FacebookLogined", "SocialID"})
            Preferences::SetText(key, "x");
    };
    storeAll();
    // Forgetting the account leaves the Facebook mark in place. Enabling the login buttons removes
    // that mark too, while disabling them removes nothing; the social id survives both.
    screen->RemovePlayerPrefs();
    for (const char* key : {"AccountType", "UserID", "Email", "GooglePlayLogined"}) EXPECT_FALSE(Preferences::Has(key));
    EXPECT_TRUE(Preferences::Has("FacebookLogined"));
    EXPECT_TRUE(Preferences::Has("SocialID"));

    storeAll();
    screen->EnableLoginButton(false);
    EXPECT_TRUE(Preferences::Has("UserID"));
    screen->EnableLoginButton(true);
    EXPECT_FALSE(Preferences::Has("FacebookLogined"));
    EXPECT_TRUE(Preferences::Has("SocialID"));
}

TEST_F(Login, AFacebookSignInStoresTheKindOnlyWhenTheChannelHasMadeTheAccount) {
    ScopedSettings signedIn("device.facebook.logIn: SignedIn");
    Preferences::SetText("AccountType", "Guest");
    screen->LoginToFacebook();
    // The second call comes while the first is still under way and must not upset it.
    screen->LoginToFacebook();
    const auto channel = NetworkManager::Instance()->LoginRequester();
    ASSERT_TRUE(WaitFor([&] {
        stage.Frame();
        return channel->LoginAccountType == EAccountType::Facebook;
    }));
    EXPECT_TRUE(screen->isRequesting);
    // Until the channel answers, the new kind is held by the login requester alone. Stored any
    // earlier, it would name a Facebook account that may never be made.
    EXPECT_EQ(Preferences::GetText("AccountType"), "Guest");
    EXPECT_EQ(NetworkManager::Instance()->LoginRequester()->LoginAccountType, EAccountType::Facebook);
}

TEST_F(Login, ACancelledFacebookSignInSaysSoAndFreesTheButtons) {
    ScopedSettings cancelled("device.facebook.logIn: Cancelled");
    screen->LoginToFacebook();
    ASSERT_TRUE(WaitFor([&] {
        stage.Frame();
        // The flag has to drop on a cancelled sign-in too, or the screen would go on counting as
        // busy.
        return !screen->isRequesting;
    }));
    EXPECT_TRUE(screen->lineMessageUI->IsActiveInHierarchy());
}

TEST_F(Login, AGoogleSignInKeepsTheMailEncipheredAndLeavesTheKindToTheChannelsAnswer) {
    ScopedSettings signedIn("device.playGames: {signIn: SignedIn, email: mira@example.invalid}");
    StoreAccount("guest-7");
    Preferences::SetText("AccountType", "Guest");
    GPGSManager::CreateInstance()->Initialize();
    screen->LogInToGoogle();
    ASSERT_TRUE(WaitFor([&] {
        stage.Frame();
        return screen->SucceedSocialLogin;
    }));
    // The mail is stored enciphered. The account kind and id are still those of the guest, since
    // the channel has not answered yet.
    EXPECT_EQ(Crypto::Decrypt2(Preferences::GetText("Email")), "mira@example.invalid");
    EXPECT_EQ(Preferences::GetText("AccountType"), "Guest");
    EXPECT_EQ(StoredAccount(), "guest-7");
    EXPECT_TRUE(screen->SucceedSocialLogin);
    EXPECT_EQ(NetworkManager::Instance()->LoginRequester()->LoginAccountType, EAccountType::GooglePlay);
}

TEST_F(Login, AGoogleSignInThatIsCancelledAsksAgainAndEitherAnswerEndsIt) {
    ScopedSettings cancelled("device.playGames.signIn: Cancelled");
    GPGSManager::CreateInstance()->Initialize();
    screen->LogInToGoogle();
    const auto question = screen->MsgPopUpUp();
    // The service answers from a thread of its own.
    ASSERT_TRUE(WaitFor([&] {
        stage.Frame();
        return question->IsOpen();
    }));
    EXPECT_EQ(question->GetObject()->FindChild("Window/Body/Message")->FindComponent<Label>()->Text(), UIText("00383"));
    // The request counts as open while the question shows, and answering No is what ends it and
    // sets the flag for another sign-in.
    EXPECT_TRUE(screen->isRequesting);
    question->DoNo();
    EXPECT_FALSE(screen->isRequesting);
    EXPECT_TRUE(screen->ReLoginFlag);
}

TEST_F(Login, TheMaintenanceNoticeShowsItsDatesAndEveryWayOutQuits) {
    const auto popUp = screen->serverCheckPopUpObj;
    popUp->Open();
    // Text and dates are joined as they are, so the line break has to come with the text.
    popUp->SetData("Closed for repairs.\n", "(1 ~ 2)");
    EXPECT_EQ(popUp->Message(), "Closed for repairs.\n(1 ~ 2)");
    popUp->SetData("Closed.", "");
    EXPECT_EQ(popUp->Message(), "Closed.");
    EXPECT_FALSE(FrameLoop::IsQuitting());
    stage.hand.Tap(popUp->GetObject()->FindChild("Window/Buttons/Quit"));
    EXPECT_TRUE(FrameLoop::IsQuitting());
}

// The answer may come while the download question is open: that question is answered first, and the notice stays until
// one of its own buttons is pressed, the back key being none of them.
TEST_F(Login, AFailedLogInWaitsForTheQuestionBeforeItAndStaysUntilAnswered) {
    const auto popUp = screen->MsgPopUpUp();
    const auto message = popUp->GetObject()->FindChild("Window/Body/Message")->FindComponent<Label>();
    bool downloads = false;
    screen->OpenMsgPopUp("12 MB", [&] { downloads = true; });
    // The failure arrives while the question is open and waits its turn: even after three seconds
    // the pop-up still shows the download size.
    screen->ShowLogInFailure(UIText("00390"));
    stage.Run(3);
    EXPECT_THAT(message->Text(), testing::HasSubstr("12 MB"));

    // Answering runs the question's own action first, and the same pop-up then opens again with
    // the failure.
    popUp->DoYes();
    stage.Frames(3);
    EXPECT_TRUE(downloads);
    ASSERT_TRUE(popUp->IsOpen());
    EXPECT_EQ(message->Text(), UIText("00390"));
    EXPECT_EQ(popUp->YesBtn()->GetObject()->FindInChildren<Label>()->Text(), UIText("00214"));
    EXPECT_EQ(popUp->NoBtn()->GetObject()->FindInChildren<Label>()->Text(), UIText("00283"));
    // Neither the back key's action nor ten seconds of waiting closes the notice. No is the button
    // that quits here.
    InputBroadcaster::Instance()->InvokeLastReturnAction();
    stage.Run(10);
    EXPECT_TRUE(popUp->IsOpen());
    EXPECT_EQ(message->Text(), UIText("00390"));
    popUp->DoNo();
    EXPECT_TRUE(FrameLoop::IsQuitting());
}

TEST(LoginPages, TheCustomerReportCarriesTheUserAsAKey) {
    // The user id 42 stands as the name of a query parameter and not as a value. The start of the
    // address is left unchecked.
    EXPECT_THAT(UIManager_Login::CustomerCenterAddress("GOOGLE", "42", "ko"),
                testing::EndsWith("/m_customer/report.html?gamecode=81&platform=GOOGLE&attach=Y&42=Olvantra&lang=ko"));
}

}  // namespace
}  // namespace duelgate::test
