// The hub and the channel against the real Socket.IO server, which does what node/scripted.js is told.
#include <cstdlib>

#include <gmock/gmock.h>

#include "game/app/ServerCheckPopUpUI.h"
#include "game/app/UIManager_Login.h"
#include "game/assets/NewGameUpdater.h"
#include "game/core/Crypto.h"
#include "game/core/GameOptionManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/InteractionPopUpUI_2.h"
#include "game/ui/framework/LobbyMessageUI.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Label.h"
#include "support/Folders.h"
#include "support/Process.h"

namespace duelgate::test {
namespace {

// Enciphers with the game's own Crypto, in the form in which the channel expects its answers.
std::string Sealed(const Json& document) {
    return Crypto::Encrypt(document.Write());
}

// Sets TZ for one scope and puts the former value back, so that later tests in the same process
// keep their zone.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        // Copied before setenv, which may invalidate the pointer from getenv. The optional tells a
        // variable that was unset, and must be unset again, from one that had a value.
        if (const char* old = std::getenv("TZ")) before = old;
        setenv("TZ", zone, 1);
    }
    ~ScopedTimeZone() { before ? setenv("TZ", before->c_str(), 1) : unsetenv("TZ"); }

private:
    std::optional<std::string> before;
};

// Runs the game's hub and channel on a stage whose time moves on just when a test runs frames,
// while a node process plays the server. Tests steer that process with Order and Receive, and read
// what reached it with Sent.
class Channel : public testing::Test {
protected:
    void SetUp() override {
        // The port is known once the server has printed its "port " line, so this waits for it and
        // stores the setting before the hub is created.
        Settings::Set("backend.port", After("port "));
        NetworkManager::Create(EConnectTargetServer::DevServer);
        hub = NetworkManager::Instance();
        channel = hub->LoginRequester();
    }

    // Runs a frame before each look at the condition, since the game's routines advance with the
    // frames; false means that WaitFor gave up.
    bool RunUntil(const std::function<bool()>& condition) {
        return WaitFor([&] {
            stage.Frame();
            return condition();
        });
    }

    void Connect() {
        channel->Connect();
        ASSERT_TRUE(RunUntil([&] { return channel->IsConnected(); }));
    }

    // Waits for the server's "done", so that the order has taken effect before the test goes on.
    void Order(std::string_view line) {
        server.WriteLine(line);
        After("done");
    }

    /// Delivers an event in one frame, so that no watch runs out meanwhile: the socket thread logs the mark after it.
    void Receive(std::string_view event, std::string_view text) {
        // A new number each time, as an old mark still in the log would end the wait at once. The
        // brackets keep mark 1 from being found in mark 12.
        const std::string mark = Format("<{0}>", ++marks);
        Order(Format("emit {0} {1}", event, text));
        Order("emit UpdateStatusResult " + mark);
        // WaitFor and not RunUntil: frames run here would use up the time of the watches under
        // test.
        ASSERT_TRUE(WaitFor([&] { return stage.log.Contains(mark); }));
        stage.Frame();
    }

    /// The deciphered argument of the next such event or POST that reaches the server.
    std::string Sent(std::string_view name) { return Crypto::Decrypt2(After(Format("got {0} ", name))); }

    // The token comes by the event, but the id is set by hand because the answer does not carry
    // it. Later messages are expected to name both.
    void LogIn() {
        Receive("LogInToGUIDResult", Sealed({{"token", "secret-token"}, {"guid", "g1"}}));
        UserInfo::Instance().Id = "ann";
    }

    // Also waits for the connection, so even an unreadable answer must not keep the channel from
    // connecting.
    void CheckVersion(std::string_view answer) {
        Order(Format("answer {0}", answer));
        const RoutineHandle check = hub->StartRoutine(hub->Ready(0));
        ASSERT_TRUE(RunUntil([&] { return !check.IsRunning() && channel->IsConnected(); }));
    }

    // True if an active label holds exactly the text of that number. A null overlay gives false,
    // so a search that found nothing can be passed straight in.
    static bool Shows(Ref<Component> overlay, std::string_view textNo) {
        return overlay && overlay->IsActiveInHierarchy() &&
               std::ranges::any_of(overlay->GetObject()->FindAllInChildren<Label>(Inactive::Skip),
                                   [&](Ref<Label> label) { return label->Text() == UIText(textNo); });
    }
    static bool Toasts(std::string_view textNo) { return Shows(Scenes::FindActive<LobbyMessageUI>(), textNo); }

    // Started as a member, hence before SetUp reads its port; declared first, it is destroyed last
    // and outlives the stage.
    Process server{"node", {SourceFolder() / "tests/peers/node/scripted.js"}};
    InterfaceStage stage;
    Ref<NetworkManager> hub;
    Ref<SocketIOManager_Login> channel;

private:
    // Expects the label at the start of the line: "port 4711" gives "4711" for "port ". It throws,
    // so a silent server ends the test with the server's own errors in the message.
    std::string After(std::string_view label) {
        const auto line = server.ReadLineWith(label);
        if (!line) throw std::runtime_error(Format("no \"{0}\" from the server: {1}", label, server.Errors()));
        return line->substr(label.size());
    }

    int marks = 0;
};

// Among the bad answers is one that deciphers and parses but has the word "soon" for a version.
// Its IsBlock of false must not count either: the answer is taken as a whole or not at all.
TEST_F(Channel, OnlyAReadableVersionAnswerLiftsTheBlock) {
    // POSIX zone strings count westwards, so KST-9 is nine hours ahead of UTC.
    const ScopedTimeZone zone("KST-9");
    for (const std::string& answer : {std::string(), std::string("ERR_DB"), Crypto::Encrypt("<html>"),
                                      Sealed({{"Verison", "soon"}, {"IsBlock", false}})}) {
        CheckVersion(answer);
        EXPECT_TRUE(hub->IsBlock) << answer;
        EXPECT_EQ(hub->applicationVersion, 0) << answer;
    }

    // The version may come as text, as here, or as a number, as in the next answer.
    CheckVersion(Sealed({{"Verison", "1.5"},
                         {"IsBlock", true},
                         {"StartDate", "2026-03-01T20:00:00.000Z"},
                         {"EndDate", "2026-03-01T22:30:00.000Z"},
                         {"Body", "Back soon"}}));
    EXPECT_EQ(hub->applicationVersion, 1.5);
    // 22:30 UTC plus nine hours is 07:30 on the next day, so the date has been moved to local time
    // although the text still ends in Z.
    EXPECT_EQ(Json(hub->EndDate).ToText(), "2026-03-02T07:30:00.000Z");

    CheckVersion(Sealed({{"Verison", 2}, {"IsBlock", false}, {"Body", ""}}));
    EXPECT_FALSE(hub->IsBlock);
    // The second answer lifts the block but does not replace the notice from the first.
    EXPECT_EQ(hub->Body, "Back soon");

    hub->StartRoutine(hub->RequestApplicationVersion());
    stage.Frames(2);
    // Sent reads POSTs as well; their name is the path.
    EXPECT_EQ(Sent("/main/RequestApplicationVersion"), R"({"targetLanguage":1,"targetOS":1})");
}

TEST_F(Channel, AFailedAttemptIsRepeatedAndWaitingSendsGoOut) {
    Order("refuse 2");
    // Asked before there is any connection, so the message has to wait in the channel and go out
    // after the refused attempts.
    channel->RequestUpdateStatus("ann", EUserStatusType::FRIENDSHIP);
    Connect();
    stage.Frame();
    EXPECT_EQ(Sent("RequestUpdateStatus"), R"({"ID":"ann","Status":3,"Version":"1.0"})");
}

TEST_F(Channel, AfterADropItWaitsForTheBackendAndLogsBackInWithTheToken) {
    Connect();
    LogIn();
    // With no OK from the backend, the channel must keep trying without connecting. The order
    // "answer OK" further down is what lets it back in.
    Order("answer");
    Order("drop");
    ASSERT_TRUE(RunUntil([&] { return stage.log.Contains("Trying Reconnect Result : ERR_FAILED"); }));
    EXPECT_FALSE(channel->IsConnected());

    Order("answer OK");
    ASSERT_TRUE(RunUntil([&] { return channel->IsConnected(); }));
    stage.Run(0.6);
    EXPECT_EQ(Sent("RequestReconnect"), R"({"ID":"ann","token":"secret-token"})");
    // RegistUser is expected after this success, which completes the sequence: connect, reconnect
    // with the token, register.
    Receive("ReconnectResult", "SUCCEED");
    stage.Run(0.6);
    EXPECT_EQ(Sent("RegistUser"), R"({"ID":"ann","Version":"1.0"})");
}

TEST_F(Channel, ALogInElsewhereEndsInTheRestartNotice) {
    Connect();
    Order("emit otherConnectLogout");
    ASSERT_TRUE(RunUntil([&] { return Shows(Scenes::FindActive<InteractionPopUpUI_2>(), "00373"); }));
    // Three more seconds in which a dropped channel would try to reconnect; after a log-in
    // elsewhere it must not, or the two devices would keep throwing each other out.
    stage.Run(3);
    EXPECT_FALSE(channel->IsConnected());
    EXPECT_FALSE(stage.log.Contains("Trying reconnect"));
}

TEST_F(Channel, ARestartLogsOutAndForgetsTheSession) {
    Connect();
    LogIn();
    hub->RequestData();
    NetworkManager::RestartApp();
    EXPECT_EQ(Sent("RequestLogOut"), "");
    // The restart destroys the channel, so the fixture's reference turns empty. The hub then hands
    // out another one, which has no valid token.
    EXPECT_FALSE(channel);
    EXPECT_FALSE(NetworkManager::IsRequesting());
    EXPECT_FALSE(hub->LoginRequester()->isValidToken());
}

TEST_F(Channel, WithoutALoginScreenEveryTimeOutIsTold) {
    Connect();
    // The time-out falls between 9.5 and 10.5 seconds. Each toast must also have gone before the
    // next round's first check. Four rounds go one past the third time-out, at which a start with
    // a log-in screen gives up.
    for (int attempt = 1; attempt <= 4; ++attempt) {
        channel->RequestSignInToSocialID("fb1", "ann@example.com", "Facebook");
        stage.Run(9.5);
        EXPECT_FALSE(Toasts("00019")) << attempt;
        stage.Run(1);
        EXPECT_TRUE(Toasts("00019")) << attempt;
    }
}

TEST_F(Channel, TheUpdaterHoldsAWhiteListedPlayerAtMaintenanceForSixtyPollsOfTheLogIn) {
    Connect();
    // The developers' login asks the channel nothing, and the updater waits for no account check.
    GameOptionManager::CreateInstance()->useDeveloperLogin = true;
    hub->IsBlock = true;
    const Ref<UIManager_Login> screen = stage.Add<UIManager_Login>("login/LoginScreen");
    screen->IsWhiteUser = true;
    // The holder is inactive while the updater is added, so that its fields are set before
    // activation sets it going.
    const auto start = [&] {
        const Ref<Object> holder = Object::Create("Updater");
        holder->SetActive(false);
        const Ref<NewGameUpdater> updater = holder->AddComponent<NewGameUpdater>();
        updater->serverCheckPopUpObj = screen->serverCheckPopUpObj;
        updater->isUpdate = false;
        holder->SetActive(true);
        return holder;
    };
    const Ref<ServerCheckPopUpUI> popUp = screen->serverCheckPopUpObj;

    // A log-in that comes during the 60th wait comes too late.
    const Ref<Object> late = start();
    // The updater polls once a second: at 59.5 seconds it has logged the 59th wait and not yet
    // given up. The log-in set now is half a second too late, and at 60.5 the maintenance notice
    // is up.
    stage.Run(59.5);
    EXPECT_TRUE(stage.log.Contains("Wait For Checking IsBlock..59"));
    EXPECT_FALSE(popUp->IsActiveInHierarchy());
    channel->isLogined = true;
    stage.Run(1);
    EXPECT_TRUE(popUp->IsActiveInHierarchy());
    EXPECT_EQ(popUp->Message(), UIText("00276"));
    EXPECT_FALSE(stage.log.Contains("Success Check IsBlock"));
    // Removed so that it cannot act beside the second updater. The log is kept, but the success
    // line was just shown to be absent, so finding it later proves the second run.
    late->DestroyNow();

    // One within the 60 polls lets the white-listed player pass.
    popUp->GetObject()->SetActive(false);
    // Left true, it would let the second updater pass at its first poll.
    channel->isLogined = false;
    start();
    stage.Run(30);
    channel->isLogined = true;
    stage.Run(1);
    EXPECT_TRUE(stage.log.Contains("Success Check IsBlock"));
    EXPECT_TRUE(stage.log.Contains("Server v."));
    EXPECT_FALSE(popUp->IsActiveInHierarchy());
}

TEST_F(Channel, ARefusedGuestSignUpAsksToRestartAndAnUnansweredOneFreesTheButtonsOrEndsTheStart) {
    Connect();
    // Disabled, the screen does nothing of its own: only the channel's answers move it.
    const Ref<Object> login = MakeInactiveCopy(Assets::Find<Template>("login/LoginScreen")->Root());
    const Ref<UIManager_Login> screen = login->FindComponent<UIManager_Login>();
    screen->SetEnabled(false);
    login->SetActive(true);
    const Ref<Object> serverCheck = screen->serverCheckPopUpObj->GetObject();
    // Stands in for the guest question. The request below takes no reference to it, so the channel
    // has to find it in the scene.
    const auto question = [] {
        const Ref<Object> popUp = Object::Create("GuestLoginCheckPopUp");
        popUp->AddComponent<UIBase>();
        return popUp;
    };

    // Asked by the guest button, the question stays open until the answer. The backend's refusal asks to restart,
    // which signs up again; unanswered, the automatic sign-up has no second try.
    struct Case {
        // Whether the guest button asked, and whether the backend answered. Any answer brings the
        // notice and any silence the toast; the start ends just when neither holds.
        bool asked, answered;
    };
    const Ref<MessagePopUpUI> notice = screen->MsgPopUpUp();
    for (const auto [asked, answered] : {Case{true, true}, {false, true}, {true, false}, {false, false}}) {
        serverCheck->SetActive(false);
        const Ref<Object> popUp = asked ? question() : Ref<Object>();
        screen->isRequesting = true;
        channel->RequestSignInToGuest();
        // Waits until the request has reached the server, so that the answer cannot overtake it.
        Sent("RequestSignInToGuest");
        // 10.3 seconds is just past the time-out.
        answered ? Receive("SignInToGuestResult", "ERR_DB") : stage.Run(10.3);
        stage.Frames(2);
        EXPECT_FALSE(screen->isRequesting) << asked << answered;
        EXPECT_EQ(serverCheck->IsActiveInHierarchy(), !asked && !answered) << asked << answered;
        EXPECT_EQ(Shows(notice, "00390"), answered) << asked;
        if (popUp) EXPECT_FALSE(popUp->IsActiveInHierarchy()) << answered;
        EXPECT_EQ(Toasts("00019"), !answered) << asked;
        // Left open, the notice from the second case would still show in the third, which expects
        // none.
        notice->Close();
        stage.Run(1);
    }

    // The third time-out gives up whatever was asked, and the log-in is not sent again.
    serverCheck->SetActive(false);
    // Stored enciphered, the form in which the game keeps the id. Two sign-ups above went
    // unanswered, so the silence after this log-in makes the third time-out.
    Preferences::SetText("UserID", Crypto::Encrypt("ann"));
    channel->RequestLogInToGUID("ann");
    Sent("RequestLogInToGUID");
    stage.Run(10.3);
    EXPECT_TRUE(serverCheck->IsActiveInHierarchy());
    EXPECT_FALSE(Toasts("00018"));
    // Cleared so that a watch found in the next 11 seconds, longer than a time-out, could only
    // belong to a repeated request.
    stage.log.Clear();
    stage.Run(11);
    EXPECT_FALSE(stage.log.Contains("CRequestTimeoutCheck"));
}

TEST_F(Channel, AnUnansweredLogInIsRepeatedWithTheZonesWholeHours) {
    Connect();
    Preferences::SetText("UserID", Crypto::Encrypt("ann"));
    channel->RequestLogInToGUID("ann");
    // Takes the first request off the server's output, so that the next one read is the repeat.
    Sent("RequestLogInToGUID");
    // NST3:30 is three and a half hours behind UTC and is sent as -3, cut towards zero and not
    // rounded down to -4. The zone changes between the attempts, so the offset must be worked out
    // anew for the repeat.
    for (const auto& [name, hours] : {std::pair("KST-9", 9), {"NST3:30", -3}}) {
        const ScopedTimeZone zone(name);
        stage.Run(10.3);
        EXPECT_TRUE(Toasts("00018"));
        EXPECT_EQ(Sent("RequestLogInToGUID"),
                  ToJson({{"ID", "ann"}, {"utcOffset", hours}, {"DeviceID", Profile::DeviceId()}}));
    }

    // An answer ends the repetition: a further 11 seconds bring no failed watch.
    LogIn();
    stage.log.Clear();
    stage.Run(11);
    EXPECT_FALSE(stage.log.Contains("CRequestTimeoutCheck Failed"));
}

// A password log-in names the device, so that the backend lets a device that has logged in before past a stranger's
// wrong passwords.
TEST_F(Channel, APasswordLogInNamesItsDevice) {
    Connect();
    channel->RequestLogInToIDPW("mira2026", "Lantern42lantern");
    EXPECT_EQ(Sent("RequestLogInToIDPW"),
              ToJson({{"ID", "mira2026"}, {"Password", "Lantern42lantern"}, {"DeviceID", Profile::DeviceId()}}));
}

TEST_F(Channel, OnlyAnEncipheredIdReplacesTheStoredAccount) {
    Connect();
    // Facebook is set for both rounds, yet the guest's answer must store Guest: that kind comes
    // from the event and not from this field.
    channel->LoginAccountType = EAccountType::Facebook;
    for (const auto& [event, kind] :
         {std::pair("SignInToGuestResult", "Guest"), {"SignInToSocialIDResult", "Facebook"}}) {
        Preferences::SetText("UserID", "old id");
        Preferences::SetText("AccountType", "old kind");
        for (const std::string& refusal : {std::string("ERR_DB"), {"ERR_OVERLOADED"}, {}, Crypto::Encrypt("")})
            Receive(event, refusal);
        EXPECT_EQ(Preferences::GetText("UserID"), "old id") << event;
        EXPECT_EQ(Preferences::GetText("AccountType"), "old kind") << event;

        Receive(event, Crypto::Encrypt("bob"));
        // The id is stored as it came, still enciphered.
        EXPECT_EQ(Preferences::GetText("UserID"), Crypto::Encrypt("bob"));
        EXPECT_EQ(Preferences::GetText("AccountType"), kind);
    }
}

TEST_F(Channel, OnlyAnAnswerWithATokenIsALogInAndItIsNeverLogged) {
    Connect();
    const std::string good = Sealed({{"token", "secret-token"}, {"guid", "g1"}});
    for (const char* event : {"LogInToGUIDResult", "LoginToIDPWResult"}) {
        // A known token, so that a refusal that overwrites or clears it shows.
        channel->token = "old";
        // An error text, one that cannot be deciphered, a document without a token, and an array
        // in place of an object.
        for (const std::string& refusal :
             {std::string("ERR_OVERLOADED"), {"%%"}, Sealed({{"guid", "g1"}}), Sealed(Json::Array({1}))})
            Receive(event, refusal);
        EXPECT_EQ(channel->token, "old") << event;
        EXPECT_FALSE(channel->isLogined) << event;

        Receive(event, good);
        EXPECT_EQ(channel->token, "secret-token") << event;
        EXPECT_TRUE(channel->isLogined) << event;
        // Ends the session, so that the second event also starts from isLogined being false.
        Receive("LogOutResult", "SUCCEED");
    }
    EXPECT_TRUE(stage.log.Contains("LogInToGUIDResult : ERR_OVERLOADED"));
    // Refusals are logged word for word, but a good answer must appear neither sealed nor
    // deciphered, as either would give the token to whoever reads the log.
    EXPECT_FALSE(stage.log.Contains(good) || stage.log.Contains("secret-token"));
}

TEST_F(Channel, AMatchServerKeepsItsTokenThroughARefusal) {
    Connect();
    channel->RequestGameliftServerConnect("");
    EXPECT_EQ(Sent("RequestGameliftServerConnect"), R"({"GameSessionId":"local-game-session"})");
    // The second argument adds the Process field; the call above, without it, sends none.
    channel->RequestGameliftServerConnect("fleet-session-1", "process-secret");
    EXPECT_EQ(Sent("RequestGameliftServerConnect"),
              R"({"GameSessionId":"fleet-session-1","Process":"process-secret"})");
    for (const std::string event : {"ServerConnectResult", "GameliftServerConnectResult"}) {
        // The token names its event, so the second round cannot pass on what the first one left
        // behind.
        Receive(event, Crypto::Encrypt("token of " + event));
        Receive(event, "ERR_OVERLOADED");
        EXPECT_EQ(channel->token, "token of " + event);
        EXPECT_TRUE(stage.log.Contains(event + " failed"));
    }
    EXPECT_FALSE(stage.log.Contains("token of"));
}

TEST_F(Channel, NoticesInThePlayersLanguageWaitForTheLobby) {
    Connect();
    // For each event, a plain error and a text that cannot be deciphered. None may queue a notice,
    // which the final comparison proves.
    for (const char* event : {"Push_Notify", "PushBroadcastNotificationMessage", "ReceiveSeasonReward",
                              "PushUnavailableCardList", "BannnedAccountInfo"}) {
        Receive(event, "ERR_DB");
        Receive(event, "%%");
    }
    // The same notice in two languages: the one in the player's language is queued with its own
    // duration, the other is dropped.
    Receive("PushBroadcastNotificationMessage", Sealed(std::vector<NotificationMessage>{
                                                    {ELanguageType::KOREAN, "안녕", 4},
                                                    {ELanguageType::ENGLISH, "Hello", 5},
                                                }));
    Receive("Push_Notify", Crypto::Encrypt("A gift"));

    std::string queued;
    // Taking the notices off until none is left shows their order as well. The plain push carries
    // no duration and gets 2.
    while (const auto notice = UserInfo::Instance().TryGetNoticeData())
        queued += Format("{0} for {1};", notice->content, notice->duration);
    EXPECT_EQ(queued, "Hello for 5;A gift for 2;");
}

}  // namespace
}  // namespace duelgate::test
