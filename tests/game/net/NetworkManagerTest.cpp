/*
 * Checks how the network hub runs its queued steps and counts the replies it awaits. EnqueueNA
 * adds steps and InvokeNA starts them; RequestData raises the count, RecvData lowers it, and no
 * further step runs while a reply is due. The queue tests write letters to a shared trace, whose
 * text gives the order in which steps and the end handler ran. Other tests deliver replies through
 * a PacketQueue or settle which hub, target and address win.
 */
#include <gmock/gmock.h>

#include "game/net/NetworkManager.h"
#include "support/GameStage.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Hub : public testing::Test {
protected:
    Hub() {
        NetworkManager::Create(EConnectTargetServer::DevServer);
        hub = NetworkManager::Instance();
    }

    NetworkManager::Action Note(char letter) {
        return [this, letter] { trace += letter; };
    }

    GameStage stage;
    Ref<NetworkManager> hub;
    std::string trace;
};

TEST_F(Hub, AStepWaitsForItsRepliesAndLateStepsFormTheNextRun) {
    hub->onEndInvokeNA = Note('.');
    hub->EnqueueNA([&] {
        trace += 'a';
        hub->RequestData();
        // These go in while the first run is under way, so c waits for b, and the end handler
        // fires once, after both runs.
        hub->EnqueueNA(Note('c'));
        hub->InvokeNA();
    });
    hub->EnqueueNA(Note('b'));
    hub->InvokeNA();
    stage.Frames(3);
    EXPECT_EQ(trace, "a");

    hub->RecvData();
    // One reply frees the queue, which then takes one step per frame. The end handler needs a
    // frame of its own, and the hub counts as busy until it has run.
    for (const char* expected : {"ab", "abc", "abc."}) {
        EXPECT_TRUE(NetworkManager::IsRequesting());
        stage.Frame();
        EXPECT_EQ(trace, expected);
    }
    EXPECT_FALSE(NetworkManager::IsRequesting());

    // An empty run calls the end handler at once, so the unchanged trace shows that the handler is
    // dropped after one use.
    hub->InvokeNA();
    EXPECT_EQ(trace, "abc.");
    EXPECT_FALSE(NetworkManager::IsRequesting());
}

TEST_F(Hub, AnEmptyRunEndsAtOnceAndARequestOutsideTheQueueKeepsItBusy) {
    hub->onEndInvokeNA = Note('.');
    hub->InvokeNA();
    EXPECT_EQ(trace, ".");
    EXPECT_FALSE(NetworkManager::IsRequesting());

    hub->AddObjForRequestProcessing("DeckIndex", 1);
    hub->RequestData();
    EXPECT_TRUE(NetworkManager::IsRequesting());
    hub->RecvData();
    // The second reply has no request behind it: the count stays at 0 instead of falling to -1.
    hub->RecvData();
    EXPECT_EQ(hub->requestCount, 0);
    EXPECT_FALSE(NetworkManager::IsRequesting());
    EXPECT_FALSE(hub->objectsForReqeustProcessing.ContainsKey("DeckIndex"));
}

TEST_F(Hub, AResetDropsTheStepsAndTheCountButNotTheRegistry) {
    hub->onEndInvokeNA = Note('.');
    hub->AddObjForRequestProcessing("DeckIndex", 2);
    hub->EnqueueNA([&] { hub->RequestData(); });
    hub->EnqueueNA(Note('x'));
    hub->InvokeNA();
    hub->EnqueueNA(Note('y'));

    hub->InitializeNAQ();
    EXPECT_FALSE(NetworkManager::IsRequesting());
    EXPECT_TRUE(hub->objectsForReqeustProcessing.ContainsKey("DeckIndex"));
    hub->RecvData();
    EXPECT_EQ(hub->requestCount, 0);

    hub->EnqueueNA(Note('a'));
    hub->InvokeNA();
    stage.Frames(4);
    // No x or y, and no dot either: the reset drops the end handler along with the waiting steps.
    EXPECT_EQ(trace, "a");
}

TEST_F(Hub, TheRegistryLastsToTheLastReplyEvenIfAHandlerThrows) {
    hub->AddObjForRequestProcessing("DeckIndex", 1);
    hub->AddObjForRequestProcessing("DeckIndex", 2);
    hub->RequestData();
    hub->RequestData();

    PacketQueue replies;
    int deckIndex = 0;
    // The throw is caught and reported as a problem, and the reply still counts as received, or
    // the hub would stay busy. The next handler still finds the registry, which is cleared after
    // the last reply's handler has run.
    replies.Push({[](const std::string& text) { throw std::runtime_error(text); }, "a key is missing", true});
    replies.Push({[&](auto) { deckIndex = hub->objectsForReqeustProcessing.Item<int>("DeckIndex"); }, "", true});
    replies.Drain();
    EXPECT_EQ(deckIndex, 2);
    EXPECT_FALSE(NetworkManager::IsRequesting());
    EXPECT_FALSE(hub->objectsForReqeustProcessing.ContainsKey("DeckIndex"));
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr("a key is missing")));
}

TEST_F(Hub, AReplyThatNobodyWaitsForIsDroppedQuietly) {
    hub->RequestData();
    PacketQueue replies;
    replies.Push({nullptr, "SUCCEED", false});
    replies.Push({nullptr, "SUCCEED", true});
    replies.Drain();
    EXPECT_FALSE(NetworkManager::IsRequesting());
    EXPECT_THAT(stage.TakeProblems(), testing::IsEmpty());
}

TEST_F(Hub, TheFirstOneStays) {
    NetworkManager::Create(EConnectTargetServer::LocalHost);
    // The scene's component finds a hub in place, so its whole object is gone by the next frame
    // and the reference turns false.
    const Ref<Object> second = stage.Build("Hub: {components: {NetworkManager: {connectTargetServer: QAServer}}}");
    stage.Frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(NetworkManager::Instance()->connectTargetServer, EConnectTargetServer::DevServer);
}

TEST_F(Hub, TheLocalBackendStandsInForAServerThatIsNotSet) {
    const ScopedSettings settings("backend: {port: 9, servers: {liveBalancerB: 'https://b.example'}}");
    EXPECT_EQ(hub->LoadBalancerIPAddr(), "http://127.0.0.1:9/cluster/");
    EXPECT_EQ(hub->FileServerURL(), "http://127.0.0.1:9/fileserver/DEV/Android");

    hub->connectTargetServer = EConnectTargetServer::QUIBRENNA_REALServer_B;
    // The fallback goes by address, not by target: this target's balancer is set and gets a
    // closing slash, while its version address is not set and uses the local backend.
    EXPECT_EQ(hub->LoadBalancerIPAddr(), "https://b.example/");
    EXPECT_EQ(hub->ApplicationVersionIPAddr(), "http://127.0.0.1:9/main/");

    hub->connectTargetServer = static_cast<EConnectTargetServer>(-1);
    EXPECT_EQ(hub->LoginServerIPAddress(), "");
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr("EConnectTargetServer(-1) is not implemented")));
}

// Builds its own stage, because the Hub fixture already creates a hub and the scene's one would be
// discarded as the second.
TEST(HubTarget, ASettingChoosesTheTargetOverTheScene) {
    GameStage stage;
    const ScopedSettings settings("client: {target: QAServer}");
    stage.Build("Hub: {components: {NetworkManager: {connectTargetServer: DevServer}}}");
    stage.Frame();
    EXPECT_EQ(NetworkManager::Instance()->connectTargetServer, EConnectTargetServer::QAServer);
}

TEST(HubTarget, AnUnknownTargetLeavesTheScenesOwn) {
    GameStage stage;
    const ScopedSettings settings("client: {target: Moon}");
    stage.Build("Hub: {components: {NetworkManager: {connectTargetServer: LocalHost}}}");
    stage.Frame();
    EXPECT_EQ(NetworkManager::Instance()->connectTargetServer, EConnectTargetServer::LocalHost);
    EXPECT_THAT(stage.TakeProblems(), testing::IsEmpty());
}

}  // namespace
}  // namespace duelgate::test
