/*
 * Sends account commands to a stubbed backend and checks what each reply does to the login screen
 * or the clock. Replies are set up first, then the command is sent and its handling awaited, and
 * the outcome is read from the screen's public fields. Besides good replies, the tests feed in
 * error words, broken text and incomplete data, which must leave flags untouched, lead to a retry
 * or end in an error state.
 */
#include "game/app/ServerCheckPopUpUI.h"
#include "game/app/UIManager_Login.h"
#include "game/backend/BackendFixture.h"
#include "game/core/Crypto.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/TimeManager.h"
#include "platform/storage/Profile.h"
#include "platform/time/Clock.h"

namespace duelgate::test {
namespace {

using enum ETermsAndConditionApplyState;
using Request = BackendStub::Request;
using Reply = BackendStub::Reply;

class BackendAccount : public BackendTest {
protected:
    /// Sends one command, and handles its reply.
    void Exchange(const std::string& answer, const std::function<void()>& send) {
        // Requests pile up over a whole test, so the wait is for a total, not for one. With two
        // requests already made, Settle gets 3.
        const size_t before = backend.Requests().size();
        backend.RespondAll(answer);
        send();
        Settle(before + 1);
    }

    const Ref<UIManager_Login> login = stage.Add<UIManager_Login>("login/LoginScreen");
};

TEST_F(BackendAccount, TheValidityAnswerSetsOnlyTheFlagsItNames) {
    struct Case {
        const char* answer;
        bool validBefore, termsBefore;
        bool valid, banned, terms;
    };
    // Starting values are chosen so that a wrongly touched flag shows. BANNED leaves validAccount
    // at true, VALID and UNVALID each flip it, and the unknown Terms word ELSE leaves validTerms
    // at true.
    const Case cases[] = {
        {R"({"hasAccount":"BANNED","StartDate":"2026-01-02T00:00:00.000Z","EndDate":"2026-02-03T00:00:00.000Z",
             "Terms":"VALID"})",
         true, false, true, true, true},
        {R"({"hasAccount":"VALID","Terms":"UNVALID"})", false, true, true, false, false},
        {R"({"hasAccount":"UNVALID","Terms":"ELSE"})", true, true, false, false, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.answer);
        login->isValidRequesting = login->bannedAccount = false;
        login->validAccount = each.validBefore;
        login->validTerms = each.termsBefore;
        Exchange(each.answer, [&] { client->RequestGetValidUser("u1"); });
        // Despite its name, this flag turns true once a usable answer has been handled; it stays
        // false when the answers are unusable.
        EXPECT_TRUE(login->isValidRequesting);
        EXPECT_EQ(login->validAccount, each.valid);
        EXPECT_EQ(login->bannedAccount, each.banned);
        EXPECT_EQ(login->validTerms, each.terms);
    }
    // Only the first case carried dates, so they must have survived the two answers after it.
    EXPECT_EQ(login->bannedStartDate, DateTime(2026, 1, 2));
    EXPECT_EQ(login->bannedEndDate, DateTime(2026, 2, 3));
    // Compares the whole text, so the order of the fields and the null token count too.
    EXPECT_EQ(backend.Requests().front().document.Write(), R"({"ID":"u1","token":null})");
}

TEST_F(BackendAccount, AnUnusableValidityAnswerIsAskedAgainUntilTheTenthFailure) {
    // Five kinds of bad answer in rotation, so ten requests meet each of them twice. The last one
    // announces a ban but has no StartDate, and must not count as a ban.
    const char* const answers[] = {"ERR_DB", "<html>", R"({"hasAccount":"MAYBE","Terms":"VALID"})",
                                   R"({"Terms":"VALID"})", R"({"hasAccount":"BANNED","EndDate":"2026-02-03"})"};
    backend.Respond([&](const Request&) { return Reply{answers[backend.Requests().size() % std::size(answers)]}; });
    // Set to true beforehand, so the check at the end shows that failures do not clear it.
    login->validAccount = true;
    client->RequestGetValidUser("u1");
    ASSERT_TRUE(FramesUntil([&] { return stage.log.Contains("the login gives up"); }));
    // Keeps running after the login gave up, to show that no eleventh request follows.
    stage.Run(3);
    EXPECT_EQ(backend.Requests().size(), 10u);
    EXPECT_EQ(backend.Requests().back().document["ID"].ToText(), "u1");
    EXPECT_FALSE(login->isValidRequesting);
    EXPECT_FALSE(login->bannedAccount);
    EXPECT_FALSE(login->validTerms);
    EXPECT_TRUE(login->validAccount);
    EXPECT_TRUE(login->serverCheckPopUpObj->IsActiveInHierarchy());
    EXPECT_EQ(login->serverCheckPopUpObj->Message(), UIText("00276"));
}

TEST_F(BackendAccount, TheRetryEndsWithTheLoginScreenThatWaitedForIt) {
    backend.RespondAll("ERR_DB");
    client->RequestGetValidUser("u1");
    // The failure has to be handled first, so that a retry is pending when the screen is
    // destroyed.
    Settle();
    // A restart loads the login scene again, and its screen asks by itself.
    login->GetObject()->DestroyNow();
    const Ref<UIManager_Login> next = stage.Add<UIManager_Login>("login/LoginScreen");
    stage.Run(3);
    // The count is still one: the pending retry did not pass over to the new screen.
    EXPECT_EQ(backend.Requests().size(), 1u);

    backend.RespondAll(R"({"hasAccount":"VALID","Terms":"VALID"})");
    client->RequestGetValidUser("u1");
    // Two is the total, made up of the failed request and this one. Its answer reaches the screen
    // that exists now.
    Settle(2);
    EXPECT_TRUE(next->isValidRequesting);
}

TEST_F(BackendAccount, EveryTermsAnswerSettlesTheState) {
    const std::string ban =
        BackendStub::Enciphered({{"StartDate", "2026-01-02T00:00:00.000Z"}, {"EndDate", "2026-02-03T00:00:00.000Z"}});
    // Words are matched exactly as spelt here, SUCCED_LOW_VERSION included, and an unknown word
    // becomes SERVER_ERROR. Enciphered answers count as a ban only when they hold an object with
    // both dates: an array or a lone StartDate is a SERVER_ERROR.
    const std::pair<std::string, ETermsAndConditionApplyState> cases[] = {
        {"SUCCEED_EXIST", APPLIED},
        {"SUCCED_LOW_VERSION", NOT_APPLIED},
        {"SUCCEED_NOT_EXIST", NOT_APPLIED},
        {"ERR_NO_ACCOUNT", NO_ACCOUNT},
        {"ERR_BANNED_ACCOUNT", BANNED_ACCOUNT},
        {"ERR_INVALID_TOKEN", SERVER_ERROR},
        {"ERR_UNHEARD_OF", SERVER_ERROR},
        {BackendStub::Enciphered(Json::Array({1})), SERVER_ERROR},
        {BackendStub::Enciphered({{"StartDate", "2026-01-02T00:00:00.000Z"}}), SERVER_ERROR},
        {ban, BANNED_ACCOUNT},
    };
    for (const auto& [answer, state] : cases) {
        SCOPED_TRACE(answer);
        // Reset for each case, because neighbouring cases expect the same state and a leftover
        // value would pass unnoticed.
        login->termsAndConditionApplyState = NONE;
        Exchange(answer, [&] { client->RequestGetTermsAndConditionsState("u1"); });
        EXPECT_EQ(login->termsAndConditionApplyState, state);
        // Closed after each case, so that a pop-up raised by one answer is not still open during
        // the next.
        ForwardCanvasHelper::GetAppRestartPopUpUI()->Close();
    }
    EXPECT_EQ(login->bannedEndDate, DateTime(2026, 2, 3));

    // The set command has its own vocabulary: SUCCEED_EXIST means APPLIED when asking for the
    // state, but SERVER_ERROR here.
    for (const auto& [answer, state] :
         {std::pair{"SUCCEED", APPLIED}, std::pair{"ERR_DB", SERVER_ERROR}, std::pair{"SUCCEED_EXIST", SERVER_ERROR}}) {
        SCOPED_TRACE(answer);
        login->successUpdateApplyState = NONE;
        Exchange(answer, [&] { client->RequestSetTermsAndConditionsState("u1"); });
        EXPECT_EQ(login->successUpdateApplyState, state);
    }
    const Json acceptance = backend.Requests().back().document;
    EXPECT_EQ(acceptance["DeviceID"].ToText(), Profile::DeviceId());
    std::vector<std::string> keys;
    for (const Json::Member& member : acceptance.Members()) keys.push_back(member.key);
    // ElementsAre also fixes the order, so adding or moving a field in the request breaks this
    // check.
    EXPECT_THAT(keys, testing::ElementsAre("DeviceID", "DeviceInfo", "OS", "ID", "token"));
}

TEST_F(BackendAccount, TheBackendsTimeSetsTheClock) {
    const DateTime serverNow{2019, 1, 2, 9, 5, 3, 7};
    // The local clock is frozen two hours ahead, at 11:05 against the server's 09:05. Standing
    // still, it allows exact comparison, and the gap tells which of the two times is in use.
    Clock::Stop(serverNow.AddHours(2));
    Object::Create("Clock")->AddComponent<TimeManager>();
    // A word that ends it, and base64 that is no cipher text.
    for (const char* answer : {"ERR_MISMATCH_KEY", "QUJD"}) {
        Exchange(answer, [&] { client->RequestCurTime_UTC("u1", false); });
        // An unusable answer leaves the game on the local clock.
        EXPECT_EQ(TimeManager::nowUTC(), Clock::UtcNow());
    }
    Exchange(Crypto::Encrypt(serverNow.ToText()), [&] { client->RequestCurTime_UTC("u1", false); });
    // Only the enciphered time moves the game's clock, here back by two hours.
    EXPECT_EQ(TimeManager::nowUTC(), serverNow);
}

}  // namespace
}  // namespace duelgate::test
