/*
 * Builds a scene holding InGameNetworkManager and checks how it starts the network: as a client of
 * the matchmaking client's server, as a host on the device for the tutorial, or not at all. The
 * match record comes from the UserInfo singleton and the server address from
 * NewGameLiftClientManager, so both are set up before stage.Build, and frames are run afterwards.
 * Entries added to dataDic are removed at the end of a test because the tests share that one user
 * object.
 */
#include <gmock/gmock.h>

#include "game/lobby/data/UserInfo.h"
#include "game/match/net/GameNetMessages.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/match/net/NewGameLiftClientManager.h"
#include "platform/replication/Replication.h"
#include "platform/replication/Transport.h"
#include "support/FreePort.h"
#include "support/RawPeer.h"
#include "support/Stage.h"
#include "support/Wait.h"

namespace duelgate::test {
namespace {

using enum GameNetMsgType;

/// The first packet that arrives at a listener, while the stage runs.
std::string FirstPacket(Stage& stage, Transport& listener) {
    std::string packet;
    // Each pass runs one frame and then drains the listener, skipping arrivals that carry no
    // packet, such as a new connection. A timeout is recorded as a failure but does not stop the
    // test: the caller then gets an empty string, and its own comparison fails as well.
    EXPECT_TRUE(WaitFor([&] {
        stage.Frame();
        while (const auto arrival = listener.Poll()) {
            if (arrival->kind == Transport::Arrival::Kind::Packet) packet = arrival->packet;
        }
        return !packet.empty();
    }));
    return packet;
}

// The match scene's manager hands the match to the matchmaking client, which connects to the address it holds itself:
// the record's own address is not the one used.
TEST(match_scene_network_manager, a_matched_player_connects_to_the_matchmaking_clients_server) {
    Stage stage;
    stage.OpenContent();
    UserInfo& user = UserInfo::Instance();
    user.Id = "alice";
    user.inGameStartType = EInGameStart::NewGame;
    user.dataDic.Add("PlayerSessionId", std::string("psess-a"));
    MatchingInfo matching;
    matching.matchType = EMatchType::PERSONAL;
    matching.serverIp = "10.9.9.9";
    matching.serverPort = 1;
    user.dataDic.Add("MatchingInfo", matching);
    const int port = FreePort();
    const auto listener = ListenOnUdp("127.0.0.1", port, 2, 10);
    ASSERT_TRUE(listener);

    const Ref<NewGameLiftClientManager> matchmaking = NewGameLiftClientManager::CreateInstance();
    EXPECT_EQ(NewGameLiftClientManager::CreateInstance(), matchmaking);
    EXPECT_FALSE(matchmaking->isConnected());
    matchmaking->SetConnectedServerIp("127.0.0.1");
    matchmaking->SetConnectedServerPort(port);
    // This turns true as soon as the address is set, before any frame has run or the scene exists.
    // It therefore tells that a server is known, not that a link to it is up.
    EXPECT_TRUE(matchmaking->isConnected());
    stage.Build("Net: {components: {InGameNetworkManager: {}}}");

    EXPECT_EQ(Hex(FirstPacket(stage, *listener)),
              Hex(MessageOf(C2S_ConnectRequest, ConnectMessage{EInGameStart::NewGame, "alice", "psess-a"})));
    EXPECT_TRUE(Replication::IsClientActive());
    EXPECT_FALSE(GameNetworkManagerBase::isServer());

    // A second call while the client runs starts nothing more.
    matchmaking->ConnectToNetServer(EMatchType::PERSONAL);
    EXPECT_TRUE(stage.log.Contains("Already Started NetworkManager.."));
    GameNetworkManagerBase::Instance()->StopNetClient();
    // The client is stopped and given two frames before the user entries go. The next test depends
    // on MatchingInfo being absent from the shared dictionary.
    stage.Frames(2);
    user.dataDic.Remove("MatchingInfo");
    user.dataDic.Remove("PlayerSessionId");
}

TEST(match_scene_network_manager, without_a_matched_record_the_player_is_told_and_nothing_connects) {
    Stage stage;
    stage.OpenContent();
    // The matchmaking client is present and has a port, which leaves the absent record as the one
    // reason for not connecting. ElementsAre also requires that exactly one problem is reported.
    NewGameLiftClientManager::CreateInstance()->SetConnectedServerPort(FreePort());
    stage.Build("Net: {components: {InGameNetworkManager: {}}}");
    stage.Frames(2);
    EXPECT_THAT(stage.TakeProblems(),
                testing::ElementsAre(testing::HasSubstr("MatchingInfo not found in UserInfoDataDic.")));
    EXPECT_FALSE(Replication::IsClientActive());
}

TEST(match_scene_network_manager, without_the_matchmaking_client_the_scene_stays_unconnected) {
    Stage stage;
    stage.OpenContent();
    MatchingInfo matching;
    matching.matchType = EMatchType::PERSONAL;
    UserInfo::Instance().dataDic.Add("MatchingInfo", matching);
    // The record is there but CreateInstance is not called in this test, so an instance surviving
    // from an earlier test would break it.
    stage.Build("Net: {components: {InGameNetworkManager: {}}}");
    stage.Frames(2);
    EXPECT_TRUE(stage.log.Contains("NewGameLiftClientManager is not found."));
    EXPECT_FALSE(Replication::IsClientActive());
    UserInfo::Instance().dataDic.Remove("MatchingInfo");
}

// The in-match tutorial is hosted on the device, whatever matching record the user data still holds; the matchmaking
// client is not asked.
TEST(match_scene_network_manager, the_tutorial_is_hosted_on_the_device_whatever_the_matched_record) {
    Stage stage;
    stage.OpenContent();
    UserInfo& user = UserInfo::Instance();
    // The flag lives in the shared user object, so its old value is kept and put back at the end;
    // otherwise later tests would host instead of connecting.
    const int tutorialFlag = user.tutorialFlag;
    user.tutorialFlag = 1;  // The in-match tutorial.
    MatchingInfo matching;
    matching.matchType = EMatchType::PERSONAL;
    user.dataDic.Add("MatchingInfo", matching);
    NewGameLiftClientManager::CreateInstance()->SetConnectedServerPort(FreePort());
    stage.Build("Net: {components: {InGameNetworkManager: {}}}");
    stage.Frames(2);
    EXPECT_TRUE(stage.log.Contains("GameNetworkManagerBase : StartNetHost, IP(127.0.0.1), Port(7777)"));
    EXPECT_TRUE(stage.log.Contains("Created Network Layer(TUTORIAL)!!"));
    EXPECT_FALSE(stage.log.Contains("ConnectToNetServer"));
    stage.TakeProblems();
    user.dataDic.Remove("MatchingInfo");
    user.tutorialFlag = tutorialFlag;
}

}  // namespace
}  // namespace duelgate::test
