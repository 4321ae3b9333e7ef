/*
 * Exercises the path of a request from the client to the stub and of its reply back to a handler:
 * enciphering, the token, the thread and order of handlers, the count of open requests and the
 * restart notice. The stub logs what arrived and answers on its own threads, while handlers must
 * run on the thread that steps the frames. Most tests send with Note as the handler and then read
 * heard and restartWasOpen, which grow together, one entry per reply.
 */
#include <atomic>
#include <thread>

#include "game/backend/BackendFixture.h"
#include "game/core/GameOptionManager.h"
#include "game/lobby/data/UserInfo.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

class BackendTransport : public BackendTest {
protected:
    // The notice's state is taken at the moment of the call, because some tests need to know
    // whether it opened before or after the handler heard. Entry n of restartWasOpen belongs to
    // entry n of heard.
    TextCallback Note() {
        return [this](const std::string& text) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            heard.push_back(text);
            restartWasOpen.push_back(RestartIsOpen());
        };
    }

    // Answers the first logged request with exactly this path. If there is none it records a
    // failure and returns an empty request, so the test goes on and its later checks fail as well.
    BackendStub::Request RequestTo(std::string_view path) const {
        for (const BackendStub::Request& request : backend.Requests()) {
            if (request.path == path) return request;
        }
        ADD_FAILURE() << "nothing was sent to " << path;
        return {};
    }

    // Taken while the fixture is built, which happens on the thread that runs the test body.
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> heard;
    std::vector<bool> restartWasOpen;
};

TEST_F(BackendTransport, ARequestIsEncipheredWithTheTokenAfterItsKeys) {
    client->RequestSetUserAddTime("u1", 5, false);
    Settle();
    // The token is set between the two requests: the first goes out with a null token, the second
    // with t0k.
    hub->LoginRequester()->token = "t0k";
    Json request = {{"token", "stale"}, {"ID", "u2"}};
    client->SecurePostRequest("Ingame/GetMatchingInfo", request, Note(), false);
    Settle(2);

    const BackendStub::Request first = RequestTo("/cluster/RequestSetUserAddTime");
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.envelope.Count(), 1);
    // The token is appended after the request's own keys. The second document already has one in
    // front, so there the stale value is replaced in place and the key order stays.
    EXPECT_EQ(first.document.Write(), R"({"ID":"u1","AddSecond":5,"token":null})");
    EXPECT_EQ(first.packet, first.document.WriteIndented());
    EXPECT_EQ(first.body, first.envelope.WriteIndented());
    EXPECT_EQ(RequestTo("/cluster/Ingame/GetMatchingInfo").document.Write(), R"({"token":"t0k","ID":"u2"})");
    EXPECT_THAT(heard, ElementsAre("SUCCEED"));
}

TEST_F(BackendTransport, TheExceptionReportHasNoTokenAndNoReply) {
    UserInfo::Instance().Id = "u1";
    hub->LoginRequester()->token = "t0k";
    client->ReportException("boom", "at Main");
    Settle();

    const Json report = RequestTo("/cluster/ReportException").document;
    std::vector<std::string> keys;
    for (const Json::Member& member : report.Members()) keys.push_back(member.key);
    // A token is set, yet the report does not carry it. ElementsAre checks the order of the keys
    // too.
    EXPECT_THAT(keys, ElementsAre("ID", "condition", "stackTrace", "DeviceInfo", "GraphicsInfo", "OS"));
    EXPECT_EQ(report["ID"].ToText(), "u1");
    EXPECT_EQ(report["condition"].ToText(), "boom");
    EXPECT_EQ(report["GraphicsInfo"].ToText(), "Null:Null:Null");
    EXPECT_EQ(RequestTo("/cluster/ReportException").packet, report.WriteIndented());
    // The user instance outlives the test, so its id is cleared for whichever test runs next.
    UserInfo::Instance().Id.clear();
}

TEST_F(BackendTransport, CountedRepliesRunOnTheMainThreadBeforeTheRegistryEmpties) {
    backend.Respond([](const BackendStub::Request& request) {
        // A push option without its second key.
        if (request.path.ends_with("RequestGetPushOption"))
            return BackendStub::Reply{BackendStub::Enciphered({{"NotiPush", 1}})};
        // The ID is echoed as the answer, so a handler's text tells which request it belongs to.
        return BackendStub::Reply{request.document["ID"].ToText()};
    });
    hub->AddObjForRequestProcessing("Screen", 7);
    // Adds + while the registry still has the screen and - once it is gone, so a registry emptied
    // too early would show as "a-" or "b-".
    const auto noteWithRegistry = [this](const std::string& text) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        heard.push_back(text + (hub->objectsForReqeustProcessing.ContainsKey("Screen") ? "+" : "-"));
    };
    client->RequestSetTutorialFlag("a", 1, noteWithRegistry, false, true);
    // This request gets the unreadable reply. It sits between two good ones to show that it is
    // counted off like them; otherwise the count would never reach zero.
    client->RequestGetPushOption("p", true);
    client->RequestSetTutorialFlag("b", 1, noteWithRegistry, false, true);
    // All three are counted at the time of sending, before any reply has been handled.
    EXPECT_EQ(hub->requestCount, 3);
    Settle(3);

    // The replies may arrive in either order, so just the set is compared.
    EXPECT_THAT(heard, UnorderedElementsAre("a+", "b+"));
    EXPECT_FALSE(NetworkManager::IsRequesting());
    EXPECT_FALSE(hub->objectsForReqeustProcessing.ContainsKey("Screen"));
    // NotiPush was 1 in the reply, but with NightPush missing the option is not switched on from
    // half a reply.
    EXPECT_FALSE(GameOptionManager::Instance()->IsActiveNoticePush());
    EXPECT_TRUE(stage.log.Contains("RequestGetPushOption Response is unreadable: the reply lacks \"NightPush\""));
}

TEST_F(BackendTransport, AReplyThatNobodyWaitsForIsDroppedQuietly) {
    // The handler is empty in both calls, and the last flag is tried both ways; neither may call
    // it or leave a request open.
    client->RequestSetTutorialFlag("u1", 1, {}, false, false);
    client->RequestSetTutorialFlag("u2", 1, {}, false, true);
    Settle(2);
    EXPECT_FALSE(NetworkManager::IsRequesting());
}

TEST_F(BackendTransport, RepliesThatWaitForTheSameStepAreHandledAsTheyCame) {
    // Set on the stub's thread and read on the test's, hence atomic.
    std::atomic<bool> slowAnswered = false;
    backend.Respond([&](const BackendStub::Request& request) {
        const std::string id = request.document["ID"].ToText();
        if (id == "slow") {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            slowAnswered = true;
        }
        return BackendStub::Reply{id};
    });
    client->RequestSetTutorialFlag("slow", 1, Note(), false, true);
    client->RequestSetTutorialFlag("quick", 1, Note(), false, true);
    // Both replies are in before the next step, unless the machine is very slow.
    ASSERT_TRUE(WaitFor([&] { return slowAnswered.load(); }));
    // The flag is set just before the stub returns its reply, so some time is left for that reply
    // to reach the client. No frame is stepped meanwhile, and both replies wait for the same one.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(FramesUntil([&] { return heard.size() == 2; }));
    // The slow request was sent first but answered last: handlers follow the order of arrival and
    // not of sending.
    EXPECT_THAT(heard, ElementsAre("quick", "slow"));
    EXPECT_FALSE(NetworkManager::IsRequesting());
}

TEST_F(BackendTransport, AFailedExchangeGivesAWordUncountedAndThenTheRestartNotice) {
    // The field fails covers two effects that come together, the open restart notice and a request
    // that stays counted.
    struct Case {
        const char* name;
        BackendStub::Reply answer;
        const char* heard;
        bool fails;
    };
    // A failure is an empty body, a bad status, a dropped connection or exactly the word
    // ERR_INVALID_TOKEN. With a leading blank that word is an ordinary reply, as ERR_DB is. Under
    // status 500 the body is ignored and the handler hears ERR_NO_RESPONSE.
    const Case cases[] = {
        {"empty", {""}, "ERR_NO_RESPONSE", true},
        {"token", {"ERR_INVALID_TOKEN"}, "ERR_INVALID_TOKEN", true},
        {"blank", {" ERR_INVALID_TOKEN"}, " ERR_INVALID_TOKEN", false},
        {"status", {"ERR_DB", 500}, "ERR_NO_RESPONSE", true},
        {"hang-up", {"", 200, true}, "ERR_NO_RESPONSE", true},
        {"word", {"ERR_DB"}, "ERR_DB", false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        backend.Respond([&](const BackendStub::Request&) { return each.answer; });
        client->RequestSetTutorialFlag("u1", 1, Note(), false, true);
        ASSERT_TRUE(FramesUntil([&] { return !heard.empty(); }));
        // The notice opens after the handler has heard, so one more frame is needed before looking
        // for it.
        stage.Frame();
        EXPECT_EQ(heard.front(), each.heard);
        EXPECT_FALSE(restartWasOpen.front());
        EXPECT_EQ(RestartIsOpen(), each.fails);
        EXPECT_EQ(NetworkManager::IsRequesting(), each.fails);

        // A failed round leaves the notice open and the request counted. Both are reset, and heard
        // is emptied because the next round waits for it to fill.
        ForwardCanvasHelper::GetAppRestartPopUpUI()->Close();
        hub->InitializeNAQ();
        heard.clear();
        restartWasOpen.clear();
    }
}

TEST_F(BackendTransport, ARequestThatCannotStartOpensTheNoticeBeforeItsHandlerHears) {
    // A server value outside the enum makes the request fail while it is being built, before
    // anything is sent.
    hub->connectTargetServer = static_cast<EConnectTargetServer>(-1);
    client->RequestSetTutorialFlag("u1", 1, Note(), false, true);
    // The order is the reverse of a failed exchange: the notice is open as soon as the call
    // returns, and the handler hears a frame later.
    EXPECT_TRUE(RestartIsOpen());
    EXPECT_TRUE(heard.empty());
    stage.Frame();
    EXPECT_THAT(heard, ElementsAre("ERR_NO_RESPONSE"));
    EXPECT_THAT(restartWasOpen, ElementsAre(true));
    EXPECT_TRUE(NetworkManager::IsRequesting());
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr("not implemented")));
}

}  // namespace
}  // namespace duelgate::test
