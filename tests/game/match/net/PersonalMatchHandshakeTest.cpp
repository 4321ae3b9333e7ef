#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>

#include <gmock/gmock.h>

#include "game/backend/BackendStub.h"
#include "game/backend/MultiplayGameData.h"
#include "game/battle/skills/SpellData.h"
#include "game/core/Crypto.h"
#include "game/core/StorageMaster.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/net/BackendFleet.h"
#include "game/match/net/GameLiftServerManager.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/match/net/MatchLimits.h"
#include "platform/assets/Assets.h"
#include "platform/replication/Replication.h"
#include "platform/scene/Template.h"
#include "support/FreePort.h"
#include "support/RawPeer.h"
#include "support/SampleWorld.h"
#include "support/ScopedSettings.h"
#include "support/Stage.h"
#include "support/Wait.h"

namespace duelgate::test {
namespace {

using enum GameNetMsgType;
using Status = IngameNetworkLayer_PersonalMatch::EProcessStatus;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// The sides and the fleet role as the handshake sees them. A client counts as ready once its connection is ready and
/// has its player object.
struct StandInSeats : HandshakeSeats {
    struct Side {
        std::string id;
        Ref<NetConnection> connection;
        bool isDataSet = false;
    };

    std::string Id(int side) const override { return sides[side].id; }
    Ref<NetConnection> Connection(int side) const override { return sides[side].connection; }
    void Seat(int side, const std::string& userId, Ref<NetConnection> connection) override {
        sides[side].id = userId;
        sides[side].connection = connection;
    }
    bool IsDataSet(int side) const override { return sides[side].isDataSet; }
    bool IsClientReady(int side) const override {
        const Ref<NetConnection> connection = sides[side].connection;
        return connection && connection->IsReady() && connection->PlayerObject();
    }
    void SetPlayerData(const std::string&) override {}
    bool AcceptPlayerSession(Ref<NetConnection>, const ConnectMessage& message) override {
        admissions.push_back(message.connectType);
        const auto session = sessions.find(message.id);
        return session != sessions.end() && session->second == message.strData;
    }
    bool TryGetAllPlayerSessions(int limit, std::vector<FleetPlayerSession>& found) override {
        for (const auto& [id, session] : sessions) {
            if (std::ssize(found) < limit) found.push_back({id, session});
        }
        return true;
    }
    void RequestPlayerData(const std::string& userId) override { requested.push_back(userId); }
    void RemoveMatchingInfo(const std::string& userId) override { removed.push_back(userId); }
    void StartMatch() override { ++starts; }

    std::array<Side, kSideCount> sides;
    std::map<std::string, std::string> sessions{{"alice", "psess-a"}, {"bob", "psess-b"}, {"carol", "psess-c"}};
    std::vector<EInGameStart> admissions;
    std::vector<std::string> requested;
    std::vector<std::string> removed;
    int starts = 0;
};

/// A ranked match server without a socket; the test's peers are its clients.
struct Handshake {
    explicit Handshake(const std::string& managerClass = "GameNetworkManagerBase", bool isHost = false) {
        stage.OpenContent();
        stage.AddAsset("Template", "Player", "components: {NetObject: {}}");
        manager = stage.Build("Net: {components: {" + managerClass + ": {}}}")->FindComponent<GameNetworkManagerBase>();
        manager->SetPlayerTemplate(Assets::Find<Template>("Player")->Root());
        if (isHost) {
            manager->StartNetHost("127.0.0.1", ReplicationManager::kNoPort, EMatchType::PERSONAL, false, "");
        } else {
            manager->StartNetServer("127.0.0.1", ReplicationManager::kNoPort, EMatchType::PERSONAL, false, "");
        }
        auto owned = std::make_unique<StandInSeats>();
        seats = owned.get();
        manager->NetworkLayer->SetSeats(std::move(owned));
        stage.Frames(2);
    }

    IngameNetworkLayer_PersonalMatch& Layer() const { return *manager->NetworkLayer; }

    /// Connects the peer and sends its connect request; answers what came back.
    std::vector<std::string> Connect(RawPeer& peer, EInGameStart type, const std::string& id,
                                     const std::string& session) {
        manager->Serve(peer.NearEnd());
        peer.Send(C2S_ConnectRequest, ConnectMessage{type, id, session});
        stage.Frames(2);
        return peer.Take();
    }

    void BecomeReady(RawPeer& peer) {
        peer.Send(WireMessage::Ready);
        peer.Send(WireMessage::AskForPlayer);
        stage.Frames(2);
    }

    Stage stage;
    Ref<GameNetworkManagerBase> manager;
    StandInSeats* seats = nullptr;
};

const std::string kAccepted = MessageOf(S2C_ConnectResult, BooleanMessage{true});
const std::string kRefused = MessageOf(S2C_ConnectResult, BooleanMessage{false});
const std::string kPlayerSetEnd = MessageOf(S2C_PlayerSetEnd, DummyMessage());
const std::string kBreakRoom = MessageOf(S2C_BreakRoom, DummyMessage());

TEST(match_handshake, two_players_are_seated_set_and_ready_and_the_match_starts) {
    Handshake server;
    EXPECT_TRUE(GameNetworkManagerBase::isServer());
    EXPECT_FALSE(GameNetworkManagerBase::isHost());
    EXPECT_EQ(server.Layer().ProcessStatus(), Status::WaitForSetAllPlayerDatas);

    RawPeer alice, bob;
    EXPECT_THAT(server.Connect(alice, EInGameStart::NewGame, "alice", "psess-a"), ElementsAre(kAccepted));
    EXPECT_THAT(server.Connect(bob, EInGameStart::NewGame, "bob", "psess-b"), ElementsAre(kAccepted));
    EXPECT_EQ(server.seats->sides[0].id, "alice");
    EXPECT_EQ(server.seats->sides[1].id, "bob");
    EXPECT_THAT(server.seats->requested, ElementsAre("alice", "bob"));

    // A third player whom the fleet admits gets in, but takes no side and no data.
    RawPeer carol;
    EXPECT_THAT(server.Connect(carol, EInGameStart::NewGame, "carol", "psess-c"), ElementsAre(kAccepted));
    EXPECT_THAT(server.seats->requested, ElementsAre("alice", "bob"));

    alice.Send(C2S_GameDataRequest, DummyMessage());
    server.stage.Frames(2);
    EXPECT_THAT(alice.Take(), ElementsAre(MessageOf(S2C_GameDataResponse, GameDataMessage())));

    server.seats->sides[0].isDataSet = server.seats->sides[1].isDataSet = true;
    server.stage.Frames(2);
    EXPECT_THAT(alice.Take(), ElementsAre(kPlayerSetEnd));
    EXPECT_THAT(bob.Take(), ElementsAre(kPlayerSetEnd));
    EXPECT_THAT(carol.Take(), IsEmpty());
    EXPECT_EQ(server.Layer().ProcessStatus(), Status::WaitForAllClientReady);

    server.BecomeReady(alice);
    server.BecomeReady(bob);
    server.stage.Frames(2);
    EXPECT_EQ(server.seats->starts, 1);
    EXPECT_EQ(server.Layer().ProcessStatus(), Status::GameManagerReady);
    EXPECT_EQ(server.manager->PlayerCount(), 2);
}

// The second side has 45 s after the first side's data, and the second client 40 s after the first one's readiness.
// Each limit counts game time only from the first of the two.
TEST(match_handshake, the_second_side_has_45_s_for_its_data_and_40_s_for_its_client) {
    struct Case {
        bool ofReadiness;
        double secondAfter;  // Negative: never.
        bool breaks;
    };
    for (const Case& c :
         {Case{false, 44.9, false}, Case{false, -1, true}, Case{true, 39.9, false}, Case{true, -1, true}}) {
        SCOPED_TRACE(testing::Message() << "readiness " << c.ofReadiness << ", second after " << c.secondAfter);
        Handshake server;
        RawPeer alice, bob;
        server.Connect(alice, EInGameStart::NewGame, "alice", "psess-a");
        server.Connect(bob, EInGameStart::NewGame, "bob", "psess-b");
        server.stage.Run(100);  // Nothing limits the wait for the first side.
        if (c.ofReadiness) {
            server.seats->sides[0].isDataSet = server.seats->sides[1].isDataSet = true;
            server.stage.Frames(2);
            server.stage.Run(100);
            server.BecomeReady(alice);
        } else {
            server.seats->sides[0].isDataSet = true;
            server.stage.Frames(1);
        }
        alice.Take();
        bob.Take();

        const double limit = c.ofReadiness ? 40 : 45;
        if (c.secondAfter >= 0) {
            server.stage.Run(c.secondAfter);
            if (c.ofReadiness) {
                server.BecomeReady(bob);
            } else {
                server.seats->sides[1].isDataSet = true;
            }
            server.stage.Frames(2);
            EXPECT_EQ(server.Layer().ProcessStatus(),
                      c.ofReadiness ? Status::GameManagerReady : Status::WaitForAllClientReady);
            if (!c.ofReadiness) EXPECT_THAT(alice.Take(), ElementsAre(kPlayerSetEnd));
            server.stage.Run(limit);
            EXPECT_TRUE(Replication::IsServerActive());
            continue;
        }
        server.stage.Run(limit - 0.2);
        EXPECT_THAT(alice.Take(), IsEmpty());
        server.stage.Run(0.4);
        EXPECT_THAT(alice.Take(), ElementsAre(kBreakRoom));
        EXPECT_THAT(bob.Take(), ElementsAre(kBreakRoom));
        EXPECT_TRUE(server.stage.log.Contains("WaitForConnectAllPlayer, isBreakRoom"));
        server.stage.Run(9.5);
        EXPECT_TRUE(Replication::IsServerActive());
        server.stage.Run(1);
        EXPECT_FALSE(Replication::IsServerActive());
        EXPECT_FALSE(GameNetworkManagerBase::isServer());
    }
}

// A connection that was refused, or never asked, stays open, but its requests are not served.
TEST(match_handshake, a_connection_that_was_not_admitted_is_heard_but_not_served) {
    Handshake server;
    std::list<RawPeer> strangers;
    struct Case {
        EInGameStart type;
        std::string session;
        bool asksFleet;
    };
    for (const Case& c : {Case{EInGameStart::NewGame, "psess-b", true}, Case{EInGameStart::Observe, "psess-a", false},
                          Case{EInGameStart::Tutorial, "", false}, Case{EInGameStart::Reconnect, "psess-a", false}}) {
        SCOPED_TRACE(NameOf(c.type));
        server.seats->admissions.clear();
        RawPeer& stranger = strangers.emplace_back();
        EXPECT_THAT(server.Connect(stranger, c.type, "alice", c.session), ElementsAre(kRefused));
        EXPECT_EQ(server.seats->admissions.size(), c.asksFleet ? 1u : 0u);
        stranger.Send(C2S_GameDataRequest, DummyMessage());
        stranger.Send(C2S_ReconnectEnd, ReconnectEndMessage{"alice"});
        server.BecomeReady(stranger);
        EXPECT_THAT(stranger.Take(), IsEmpty());
        const Ref<NetConnection> connection = server.manager->Connections().back();
        EXPECT_FALSE(connection->IsReady());
        EXPECT_FALSE(connection->PlayerObject());
    }
    // Only the platform's own refusal of a request for a player from a connection that is not ready.
    EXPECT_THAT(server.stage.TakeProblems(), testing::Each(HasSubstr("the connection is not ready")));
    EXPECT_EQ(server.manager->Connections().size(), 4u);
    EXPECT_EQ(server.seats->sides[0].id, "");
    EXPECT_EQ(server.manager->PlayerCount(), 0);
}

// A game asks once a connection, and rarely connects again. A second request drops the connection; an address that
// asks past its rate, or an id longer than any player's, is dropped without a word and without asking the fleet role.
TEST(match_handshake, a_connection_asks_once_and_an_address_only_so_often_with_ids_of_a_players_length) {
    ScopedSettings limits("backend: {matchConnectRequestsPerMinute: 3, matchIdBytes: 16}");
    Handshake server;
    RawPeer alice;
    EXPECT_THAT(server.Connect(alice, EInGameStart::NewGame, "alice", "psess-a"), ElementsAre(kAccepted));
    alice.Send(C2S_ConnectRequest, ConnectMessage{EInGameStart::NewGame, "bob", "psess-b"});
    server.stage.Frames(2);
    EXPECT_THAT(alice.Take(), IsEmpty());
    EXPECT_THAT(server.seats->admissions, ElementsAre(EInGameStart::NewGame));
    EXPECT_EQ(server.seats->sides[1].id, "");
    EXPECT_THAT(server.manager->Connections(), IsEmpty());

    std::list<RawPeer> others;
    EXPECT_THAT(server.Connect(others.emplace_back(), EInGameStart::NewGame, std::string(17, 'x'), "psess-b"),
                IsEmpty());
    EXPECT_THAT(server.Connect(others.emplace_back(), EInGameStart::NewGame, "bob", "psess-b"), ElementsAre(kAccepted));
    // The address has asked three times within the minute.
    EXPECT_THAT(server.Connect(others.emplace_back(), EInGameStart::NewGame, "carol", "psess-c"), IsEmpty());
    EXPECT_EQ(server.seats->admissions.size(), 2u);
    server.stage.Run(61);
    EXPECT_THAT(server.Connect(others.emplace_back(), EInGameStart::NewGame, "carol", "psess-c"),
                ElementsAre(kAccepted));
    server.stage.TakeProblems();
}

/// Peers that connect from the addresses given and ask nothing until told; they go with the object.
struct ServedPeers {
    RawPeer& operator()(const std::string& address) {
        RawPeer& peer = peers.emplace_back(address);
        server.manager->Serve(peer.NearEnd());
        return peer;
    }

    Handshake& server;
    std::list<RawPeer> peers;
};

// Of the server's 16 places one address holds a few, and peers that have not been admitted never hold the last two:
// a newcomer always finds a place, and the oldest of those that never asked makes room for it.
TEST(match_handshake, one_address_holds_a_few_places_and_a_place_stays_free_for_each_side) {
    Handshake server;
    ServedPeers connect{server};
    const auto liveFrom = [&](std::string_view prefix) {
        return std::ranges::count_if(server.manager->Connections(), [&](const Ref<NetConnection>& connection) {
            return connection->Address().starts_with(prefix);
        });
    };
    for (int i = 0; i < 10; ++i) connect("6.6.6.6");
    server.stage.Frames(2);
    EXPECT_EQ(liveFrom("6.6.6.6"), 4);
    for (int i = 0; i < 30; ++i) connect(Format("7.0.0.{0}", i));
    server.stage.Frames(2);
    EXPECT_EQ(server.manager->Connections().size(), 14u);
    server.stage.Run(1);  // Each has had its second to ask.

    for (const auto& [address, id, session] :
         {std::tuple{"1.1.1.1", "alice", "psess-a"}, {"2.2.2.2", "bob", "psess-b"}}) {
        RawPeer& player = connect(address);
        player.Send(C2S_ConnectRequest, ConnectMessage{EInGameStart::NewGame, id, session});
        server.stage.Frames(2);
        EXPECT_THAT(player.Take(), ElementsAre(kAccepted));
    }
    EXPECT_EQ(server.seats->sides[1].id, "bob");
    EXPECT_EQ(server.manager->Connections().size(), 14u);
    // Admitted players are not made to make room.
    for (int i = 0; i < 30; ++i) connect(Format("8.0.0.{0}", i));
    server.stage.Frames(2);
    EXPECT_EQ(liveFrom("1.1.1.1") + liveFrom("2.2.2.2"), 2);
    server.stage.TakeProblems();
}

// Strangers with many addresses connect as fast as they can. A player's new connection has a second to ask before it
// can be dropped to make room, and one address opens only so many connections a minute.
TEST(match_handshake, a_new_connection_has_a_second_to_ask_and_an_address_connects_only_so_often) {
    Handshake server;
    ServedPeers connect{server};
    for (int i = 0; i < 14; ++i) connect(Format("7.0.0.{0}", i));
    server.stage.Frames(2);
    server.stage.Run(1.5);
    RawPeer& alice = connect("1.1.1.1");
    server.stage.Frames(2);
    for (int i = 0; i < 30; ++i) connect(Format("8.0.0.{0}", i));
    server.stage.Frames(2);
    alice.Send(C2S_ConnectRequest, ConnectMessage{EInGameStart::NewGame, "alice", "psess-a"});
    server.stage.Frames(2);
    EXPECT_THAT(alice.Take(), ElementsAre(kAccepted));

    // Those that have asked, and were refused, make room at once.
    server.stage.Run(1.5);
    for (int i = 0; i < 20; ++i) {
        connect(Format("9.0.0.{0}", i)).Send(C2S_ConnectRequest, ConnectMessage{EInGameStart::NewGame, "x", "forged"});
    }
    server.stage.Frames(2);
    RawPeer bob("2.2.2.2");
    EXPECT_THAT(server.Connect(bob, EInGameStart::NewGame, "bob", "psess-b"), ElementsAre(kAccepted));

    const auto isLiveFrom = [&](const std::string& address) {
        return std::ranges::any_of(server.manager->Connections(),
                                   [&](const Ref<NetConnection>& each) { return each->Address() == address; });
    };
    server.stage.Run(1.5);
    for (int i = 0; i < MatchLimits::Current().connectionsPerMinute; ++i) {
        RawPeer& peer = connect("6.6.6.6");
        server.stage.Frames(2);
        ASSERT_TRUE(isLiveFrom("6.6.6.6")) << i;
        peer.Disconnect();
        server.stage.Frames(2);
        server.stage.Run(1.5);
    }
    connect("6.6.6.6");
    server.stage.Frames(2);
    EXPECT_FALSE(isLiveFrom("6.6.6.6"));
    server.stage.Run(60);
    connect("6.6.6.6");
    server.stage.Frames(2);
    EXPECT_TRUE(isLiveFrom("6.6.6.6"));
    server.stage.TakeProblems();
}

TEST(match_handshake, a_reconnect_is_admitted_by_the_fleet_role_and_keeps_its_one_side) {
    Handshake server;
    RawPeer alice, again, thief, back;
    server.Connect(alice, EInGameStart::NewGame, "alice", "psess-a");

    // An app restart before the opponent came: still one side.
    EXPECT_THAT(server.Connect(again, EInGameStart::Reconnect_NewStartApp, "alice", "psess-a"), ElementsAre(kAccepted));
    EXPECT_EQ(server.seats->sides[1].id, "");
    EXPECT_THAT(server.seats->requested, ElementsAre("alice"));

    // The in-scene reconnect needs the session too, and changes no side here.
    EXPECT_THAT(server.Connect(thief, EInGameStart::Reconnect_InGameSceneStay, "alice", "psess-b"),
                ElementsAre(kRefused));
    EXPECT_THAT(server.Connect(back, EInGameStart::Reconnect_InGameSceneStay, "alice", "psess-a"),
                ElementsAre(kAccepted));
    EXPECT_THAT(server.seats->admissions,
                ElementsAre(EInGameStart::NewGame, EInGameStart::Reconnect_NewStartApp,
                            EInGameStart::Reconnect_InGameSceneStay, EInGameStart::Reconnect_InGameSceneStay));
    EXPECT_EQ(server.seats->sides[0].connection->Id(), server.manager->Connections()[0]->Id());

    // A reconnect-end is answered once the sides are set, and not before.
    back.Send(C2S_ReconnectEnd, ReconnectEndMessage{"alice"});
    server.stage.Frames(2);
    EXPECT_THAT(back.Take(), IsEmpty());
    EXPECT_TRUE(server.stage.log.Contains("OnReconnectEnd First"));

    RawPeer bob;
    server.Connect(bob, EInGameStart::NewGame, "bob", "psess-b");
    server.seats->sides[0].isDataSet = server.seats->sides[1].isDataSet = true;
    server.stage.Frames(2);
    back.Send(C2S_ReconnectEnd, ReconnectEndMessage{"alice"});
    server.stage.Frames(2);
    EXPECT_THAT(back.Take(), ElementsAre(kPlayerSetEnd));
}

// A host's own client takes the same way in, through the client handlers that the host registered too.
TEST(match_handshake, a_hosts_own_client_goes_through_the_handshake) {
    UserInfo& user = UserInfo::Instance();
    user.Id = "alice";
    user.inGameStartType = EInGameStart::NewGame;
    user.dataDic.Add("PlayerSessionId", std::string("psess-a"));
    Handshake host("GameNetworkManagerBase", true);
    EXPECT_TRUE(GameNetworkManagerBase::isServer() && GameNetworkManagerBase::isHost());
    host.stage.Frames(4);
    EXPECT_EQ(host.seats->sides[0].id, "alice");
    EXPECT_TRUE(host.stage.log.Contains("OnConnectResult True"));
    EXPECT_TRUE(host.stage.log.Contains("OnGameDataResponse NewGame"));

    RawPeer bob;
    host.Connect(bob, EInGameStart::NewGame, "bob", "psess-b");
    host.seats->sides[0].isDataSet = host.seats->sides[1].isDataSet = true;
    host.stage.Frames(3);
    EXPECT_TRUE(host.stage.log.Contains("Client On player set ready !!"));
    host.BecomeReady(bob);
    host.stage.Frames(2);
    EXPECT_EQ(host.seats->starts, 1);
    EXPECT_EQ(host.manager->PlayerCount(), 2);
    user.dataDic.Remove("PlayerSessionId");
}

/// A match server that the fleet started over HTTP against a stub backend, whose game session lists north's and
/// south's sessions and accepts each. `script` answers first, on the backend's thread, and may hold an answer or give
/// another; nothing, and the backend answers as above.
struct FleetMatch {
    using Script = std::function<std::optional<BackendStub::Reply>(const BackendStub::Request&)>;

    explicit FleetMatch(Script script) {
        backend.Respond([script = std::move(script)](const BackendStub::Request& request) {
            if (std::optional<BackendStub::Reply> reply = script(request)) return *reply;
            if (request.path.ends_with("/PollProcess")) {
                const Json session = {{"IpAddress", "127.0.0.1"},
                                      {"Port", 4000},
                                      {"GameSessionId", "gs-1"},
                                      {"MaximumPlayerSessionCount", 2},
                                      {"GameProperties", Json::Array()}};
                return BackendStub::Reply{BackendStub::Enciphered({{"GameSession", session}, {"Terminate", false}})};
            }
            if (request.path.ends_with("/DescribePlayerSessions")) {
                const Json sessions = Json::Array({Json{{"PlayerId", "north"}, {"PlayerSessionId", "psess-north"}},
                                                   Json{{"PlayerId", "south"}, {"PlayerSessionId", "psess-south"}}});
                return BackendStub::Reply{BackendStub::Enciphered({{"PlayerSessions", sessions}})};
            }
            return BackendStub::Reply{"SUCCEED"};
        });
        stage.OpenContent();
        FleetServer::UseService(std::make_shared<BackendFleet>(backend.Url("/cluster/"), "process-secret"));
        fleet = Object::Create("Fleet")->AddComponent<GameLiftServerManager>();
        fleet->BecomeFleetServer({"duelgate-match"});
        FleetProcessParameters parameters;
        parameters.onStartGameSession = [fleet = fleet](const FleetGameSession& session) {
            if (fleet) fleet->OnStartGameSession(session);
        };
        EXPECT_TRUE(FleetServer::ProcessReady(parameters).success);
        EXPECT_TRUE(stage.FramesUntil([&] { return fleet->IsActivateGameSession; }));
        server =
            stage.Build("Net: {components: {GameNetworkManagerBase: {}}}")->FindComponent<GameNetworkManagerBase>();
        server->StartNetServer("127.0.0.1", ReplicationManager::kNoPort, EMatchType::PERSONAL, false, "gs-1");
        stage.Frames(2);
    }

    /// A peer from the address that has connected and sent its request.
    RawPeer& Ask(const std::string& address, const ConnectMessage& message) {
        RawPeer& peer = peers.emplace_back(address);
        server->Serve(peer.NearEnd());
        peer.Send(C2S_ConnectRequest, message);
        return peer;
    }

    /// Runs frames, a little apart so that the fleet's answers come in, until the peer has an answer or `limit` has
    /// passed; answers what came.
    std::vector<std::string> FramesUntilAnswered(RawPeer& peer, std::chrono::milliseconds limit) {
        std::vector<std::string> answers;
        for (const auto start = std::chrono::steady_clock::now();
             answers.empty() && std::chrono::steady_clock::now() - start < limit;) {
            stage.Frame(0.01);
            for (std::string& answer : peer.Take()) answers.push_back(std::move(answer));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return answers;
    }

    BackendStub backend;
    Stage stage;
    Ref<GameLiftServerManager> fleet;
    Ref<GameNetworkManagerBase> server;
    std::list<RawPeer> peers;
};

/// Holds the backend's answers of one kind until the test lets them go, or for at most `limit`, as one that waits in
/// its frame would get them after a while, so that the test ends.
struct Hold {
    /// Waits on the backend's thread.
    void Wait(std::chrono::milliseconds limit = std::chrono::seconds(2)) {
        std::unique_lock lock(mutex);
        ++held;
        mostAtOnce = std::max(mostAtOnce, ++atOnce);
        if (!letGo.wait_for(lock, limit, [&] { return isLetGo; })) ++heldTooLong;
        --atOnce;
    }
    void LetGo() {
        {
            const std::scoped_lock lock(mutex);
            isLetGo = true;
        }
        letGo.notify_all();
    }
    int Held() {
        const std::scoped_lock lock(mutex);
        return held;
    }

    std::mutex mutex;
    std::condition_variable letGo;
    bool isLetGo = false;
    int held = 0;
    int atOnce = 0;
    int mostAtOnce = 0;
    int heldTooLong = 0;
};

// The fleet holds its answer to a check of south's session until the test lets it go, and then refuses it, as a
// reservation that has lapsed; north's it accepts at once. South's session is listed and nobody sits on it, and the
// one who holds it (a developer's placement gives out both sessions) replays it from a new address a frame, in each
// kind that reaches the fleet. The server keeps running frames and seats north meanwhile, and the fleet is asked about
// south's session once at a time.
TEST(match_handshake, a_check_of_a_listed_session_that_the_fleet_holds_stops_no_frame_and_is_asked_once_at_a_time) {
    using namespace std::chrono_literals;
    Hold hold;
    FleetMatch match([&](const BackendStub::Request& request) -> std::optional<BackendStub::Reply> {
        if (!request.path.ends_with("/AcceptPlayerSession")) return std::nullopt;
        if (request.document.Get<std::string>("PlayerSessionId") != "psess-south") return std::nullopt;
        hold.Wait();
        return BackendStub::Reply{"ERR_INVALID_PLAYER_SESSION"};
    });

    const EInGameStart kinds[] = {EInGameStart::NewGame, EInGameStart::Reconnect_NewStartApp,
                                  EInGameStart::Reconnect_InGameSceneStay};
    std::vector<RawPeer*> replays;
    RawPeer* north = nullptr;
    std::vector<std::string> northAnswers;
    const auto frameWithReplay = [&] {
        const int n = std::ssize(replays);
        replays.push_back(&match.Ask(Format("10.0.{0}.{1}", n >> 8 & 255, n & 255),
                                     ConnectMessage{kinds[n % 3], "south", "psess-south"}));
        if (n == 9) north = &match.Ask("192.0.2.1", {EInGameStart::NewGame, "north", "psess-north"});
        match.stage.Frame(0.01);
        if (north) {
            for (std::string& answer : north->Take()) northAnswers.push_back(std::move(answer));
        }
        std::this_thread::sleep_for(2ms);
    };
    // North is answered while the fleet still holds south's first check.
    for (const auto start = std::chrono::steady_clock::now();
         northAnswers.empty() && std::chrono::steady_clock::now() - start < 3s;) {
        frameWithReplay();
    }
    EXPECT_THAT(northAnswers, ElementsAre(kAccepted));
    EXPECT_EQ(hold.Held(), 1);
    hold.LetGo();

    // Once the fleet has answered, the replay that waited for it is refused, and a later one is checked anew.
    ASSERT_TRUE(WaitFor(
        [&] {
            frameWithReplay();
            return hold.Held() >= 2;
        },
        10s));
    const std::scoped_lock lock(hold.mutex);
    EXPECT_EQ(hold.heldTooLong, 0);
    EXPECT_EQ(hold.mostAtOnce, 1);
    EXPECT_THAT(replays.front()->Take(), ElementsAre(kRefused));
    match.stage.TakeProblems();
}

// The fleet holds the list of the match's sessions. North asks first, then peers from 20 addresses each send a forged
// request, one a frame, and south asks last: nobody can be told from a forger before the list comes. North keeps the
// place that it waits in, the flood leaves south one, and both are seated once the list comes.
TEST(match_handshake, a_player_who_waits_for_the_session_list_keeps_a_place_through_a_flood) {
    using namespace std::chrono_literals;
    Hold hold;
    FleetMatch match([&](const BackendStub::Request& request) -> std::optional<BackendStub::Reply> {
        if (request.path.ends_with("/DescribePlayerSessions")) hold.Wait(5s);
        return std::nullopt;
    });
    RawPeer& north = match.Ask("192.0.2.1", {EInGameStart::NewGame, "north", "psess-north"});
    ASSERT_TRUE(WaitFor(
        [&] {
            match.stage.Frame(0.01);
            return hold.Held() == 1;
        },
        5s));
    for (int n = 0; n < 20; ++n) {
        match.Ask(Format("10.1.0.{0}", n), {EInGameStart::NewGame, Format("forged-{0}", n), "psess-forged"});
        match.stage.Frame(0.01);
    }
    RawPeer& south = match.Ask("192.0.2.2", {EInGameStart::NewGame, "south", "psess-south"});
    match.stage.Frames(2);
    EXPECT_EQ(hold.Held(), 1);
    EXPECT_THAT(north.Take(), IsEmpty());

    hold.LetGo();
    EXPECT_THAT(match.FramesUntilAnswered(north, 3s), ElementsAre(kAccepted));
    EXPECT_THAT(match.FramesUntilAnswered(south, 3s), ElementsAre(kAccepted));
    EXPECT_EQ(match.fleet->CurPlayerSessionAcceptCount(), 2);
    match.stage.TakeProblems();
}

// Each load of the list fails after more than a second, as from a backend that is down. The request that waited for it
// is answered with a refusal then, as when the list cannot be had, rather than wait for the next load until its time
// to be admitted runs out without an answer.
TEST(match_handshake, a_request_that_waits_for_a_list_that_fails_to_load_is_refused) {
    using namespace std::chrono_literals;
    FleetMatch match([&](const BackendStub::Request& request) -> std::optional<BackendStub::Reply> {
        if (!request.path.ends_with("/DescribePlayerSessions")) return std::nullopt;
        std::this_thread::sleep_for(1200ms);
        return BackendStub::Reply{"ERR_SERVICE_UNAVAILABLE"};
    });
    RawPeer& north = match.Ask("192.0.2.1", {EInGameStart::NewGame, "north", "psess-north"});
    EXPECT_THAT(match.FramesUntilAnswered(north, 4s), ElementsAre(kRefused));
    EXPECT_TRUE(match.stage.log.Contains("PlayerSession(north) Not found."));
    // The wait is no failure: the refusal alone is logged as one.
    EXPECT_EQ(std::ranges::count_if(match.stage.log.Messages(),
                                    [](const std::string& line) {
                                        return line.find("AcceptPlayerSession(north) is failure.") != std::string::npos;
                                    }),
              1);
    match.stage.TakeProblems();
}

// Past `backend.matchUnlistedRequestsPerSecond` a request that names none of the match's player sessions is refused
// without a line, whatever address it comes from: a flood of forged requests within one second leaves the log as the
// first few left it, and south, who is listed, is still seated.
TEST(match_handshake, forged_requests_past_their_number_a_second_leave_no_line) {
    using namespace std::chrono_literals;
    constexpr int kHeard = 3;
    const ScopedSettings limits("backend: {matchUnlistedRequestsPerSecond: " + std::to_string(kHeard) + "}");
    FleetMatch match([](const BackendStub::Request&) { return std::nullopt; });
    RawPeer& north = match.Ask("192.0.2.1", {EInGameStart::NewGame, "north", "psess-north"});
    ASSERT_THAT(match.FramesUntilAnswered(north, 3s), ElementsAre(kAccepted));

    const auto forge = [&](int n) {
        return match.FramesUntilAnswered(
            match.Ask(Format("10.2.0.{0}", n), {EInGameStart::NewGame, Format("forged-{0}", n), "psess-forged"}), 1s);
    };
    for (int n = 0; n < kHeard; ++n) EXPECT_THAT(forge(n), ElementsAre(kRefused));
    const size_t lines = match.stage.log.Messages().size();
    for (int n = kHeard; n < 4 * kHeard; ++n) EXPECT_THAT(forge(n), ElementsAre(kRefused));
    const std::vector<std::string> after = match.stage.log.Messages();
    EXPECT_THAT(std::vector(after.begin() + static_cast<std::ptrdiff_t>(lines), after.end()), IsEmpty());

    RawPeer& south = match.Ask("192.0.2.2", {EInGameStart::NewGame, "south", "psess-south"});
    EXPECT_THAT(match.FramesUntilAnswered(south, 3s), ElementsAre(kAccepted));
    match.stage.TakeProblems();
}

// The room's data come from the backend's reply; a spell that does not read is left out, and the server goes on.
TEST(match_handshake, the_match_data_fill_the_storages_and_every_bit) {
    Handshake server;
    GameNetworkManagerBase& manager = *server.manager;
    manager.GameDataReceiveState = EGameDataReceive::None;
    server.Layer().SetAllGameData("ERR_DB");
    EXPECT_EQ(manager.GameDataReceiveState, EGameDataReceive::None);

    MultiplayGameData data;
    data.characterData.push_back({});
    data.characterData.back().unitKey = "C_T1";
    data.monsterData.push_back({});
    data.monsterData.back().unitKey = "M_T1";
    SpellData definition;
    definition.level = 2;
    data.spellData = {{"S_BAD", 1, "{not a spell"}, {"S_T1", 2, ToJson(Json(definition))}};
    server.Layer().SetAllGameData(Crypto::Encrypt(ToJson(Json(data))));

    EXPECT_EQ(manager.GameDataReceiveState, EGameDataReceive::AllData);
    const StorageMaster& storages = StorageMaster::Instance();
    EXPECT_TRUE(storages.characterStorage.ContainsKey("C_T1"));
    EXPECT_EQ(storages.characterStorage.Count(), 1);
    EXPECT_TRUE(storages.monsterStorage.ContainsKey("M_T1"));
    EXPECT_TRUE(storages.spellStorage.TryGetData("S_T1", 2));
    EXPECT_FALSE(storages.spellStorage.ContainsKey("S_BAD"));
    EXPECT_THAT(server.stage.TakeProblems(),
                testing::Contains(HasSubstr("Ingame_GetAllSpellDataArray2, {not a spell cannot be read")));
}

// With every player gone the server waits 240 s for one to come back, and then forgets the matching info and ends.
TEST(match_scene_network_manager, the_server_waits_240_s_for_a_player_to_come_back) {
    Handshake server("InGameNetworkManager");
    std::list<RawPeer> peers;
    const auto join = [&](EInGameStart type, const std::string& id, const std::string& session) {
        RawPeer& peer = peers.emplace_back();
        server.Connect(peer, type, id, session);
        server.BecomeReady(peer);
        return &peer;
    };
    RawPeer* alice = join(EInGameStart::NewGame, "alice", "psess-a");
    RawPeer* bob = join(EInGameStart::NewGame, "bob", "psess-b");
    ASSERT_EQ(server.manager->PlayerCount(), 2);

    // One leaves and comes back while the other stays: no timer.
    alice->Disconnect();
    server.stage.Frames(2);
    alice = join(EInGameStart::Reconnect_InGameSceneStay, "alice", "psess-a");
    EXPECT_FALSE(server.stage.log.Contains("Server Reconnect Timer Start"));

    // Both leave; one is back after 100 s.
    alice->Disconnect();
    bob->Disconnect();
    server.stage.Frames(2);
    EXPECT_TRUE(server.stage.log.Contains("Server Reconnect Timer Start"));
    server.stage.Run(100);
    alice = join(EInGameStart::Reconnect_InGameSceneStay, "alice", "psess-a");
    EXPECT_TRUE(server.stage.log.Contains("Server Reconnect Timer End"));
    EXPECT_FALSE(server.stage.log.Contains("Timeout"));

    // A later drop starts a new 240 s.
    server.stage.log.Clear();
    alice->Disconnect();
    server.stage.Frames(2);
    server.stage.Run(239.5);
    EXPECT_FALSE(server.stage.log.Contains("Timeout"));
    server.stage.Run(1);
    EXPECT_TRUE(server.stage.log.Contains("InGameNetworkManager : ServerReconnectTimer, Timeout."));
    EXPECT_THAT(server.seats->removed, ElementsAre("alice", "bob"));
}

TEST(match_network_manager, a_match_type_without_a_layer_starts_nothing) {
    Stage stage;
    stage.OpenContent();
    const auto manager =
        stage.Build("Net: {components: {GameNetworkManagerBase: {}}}")->FindComponent<GameNetworkManagerBase>();
    manager->StartNetServer("127.0.0.1", ReplicationManager::kNoPort, EMatchType::ADVENTURE, false, "");
    stage.Frames(3);
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr("Can't created network layer(ADVENTURE)")));
    EXPECT_TRUE(GameNetworkManagerBase::isServer());
    EXPECT_FALSE(Replication::IsServerActive());
    EXPECT_FALSE(manager->NetworkLayer);
}

// The reconnect screen starts the same client again, which appends the four channels a second time. The first time the
// server admits it and it asks for the data, ends its reconnect and becomes ready; the second time it is refused and
// stops.
TEST(match_network_manager, a_client_started_again_connects_again_with_its_request) {
    Stage stage;
    stage.OpenContent();
    UserInfo& user = UserInfo::Instance();
    user.Id = "alice";
    user.inGameStartType = EInGameStart::Reconnect_InGameSceneStay;
    user.dataDic.Add("PlayerSessionId", std::string("psess-a"));
    const auto manager =
        stage.Build("Net: {components: {GameNetworkManagerBase: {}}}")->FindComponent<GameNetworkManagerBase>();
    const int port = FreePort();
    const auto listener = ListenOnUdp("127.0.0.1", port, 2, 10);
    ASSERT_TRUE(listener);

    int peer = -1;
    // The next packets that arrive at the server, as "00 00 10 00, 00 00 11 00".
    const auto next = [&](int count = 1) {
        std::string packets;
        int arrived = 0;
        EXPECT_TRUE(WaitFor([&] {
            stage.Frame();
            while (const auto arrival = listener->Poll()) {
                if (arrival->kind == Transport::Arrival::Kind::Connected) peer = arrival->peer;
                if (arrival->kind != Transport::Arrival::Kind::Packet) continue;
                packets += (packets.empty() ? "" : ", ") + Hex(arrival->packet);
                if (++arrived == count) break;
            }
            return arrived == count;
        }));
        return packets;
    };
    const auto answer = [&](auto type, const auto& body) {
        listener->Send(peer, MessageOf(type, body), Reliability::Reliable);
        listener->Flush();
    };

    const std::string request =
        MessageOf(C2S_ConnectRequest, ConnectMessage{EInGameStart::Reconnect_InGameSceneStay, "alice", "psess-a"});
    manager->StartNetClient("127.0.0.1", port, EMatchType::PERSONAL);
    EXPECT_FALSE(GameNetworkManagerBase::isServer());
    EXPECT_EQ(next(), Hex(request));
    answer(S2C_ConnectResult, BooleanMessage{true});
    EXPECT_EQ(next(), Hex(MessageOf(C2S_GameDataRequest, DummyMessage())));
    answer(S2C_GameDataResponse, GameDataMessage());
    EXPECT_EQ(next(), Hex(MessageOf(C2S_ReconnectEnd, ReconnectEndMessage{"alice"})));
    answer(S2C_PlayerSetEnd, DummyMessage());
    EXPECT_EQ(next(2), Hex(MessageOf(WireMessage::Ready)) + ", " + Hex(MessageOf(WireMessage::AskForPlayer)));
    manager->StopNetClient();
    stage.Frames(2);

    manager->StartNetClient("127.0.0.1", port, EMatchType::PERSONAL);
    EXPECT_EQ(next(), Hex(request));
    answer(S2C_ConnectResult, BooleanMessage{false});
    EXPECT_TRUE(WaitFor([&] {
        stage.Frame();
        return !Replication::IsClientActive();
    }));
    EXPECT_TRUE(stage.log.Contains("Stop Net Client"));
    user.dataDic.Remove("PlayerSessionId");
}

// A player's hand goes by owner calls; a host's own client gets those of its own player object, and no other client
// does.
TEST(match_network_manager, a_hosts_own_client_gets_the_owner_calls_of_its_player_object) {
    SampleWorld world;
    world.manager->StartHost();
    RawPeer other;
    world.manager->Serve(other.NearEnd());
    other.Send(WireMessage::Ready);
    other.Send(WireMessage::AskForPlayer);
    world.stage.Frames(3);
    world.TakeNotes();
    other.Take();

    const auto own = world.manager->ServerConnection()->PlayerObject()->FindComponent<SamplePlayer>();
    own->CallRpcThank("hand");
    world.stage.Frames(2);
    EXPECT_THAT(world.TakeNotes(), ElementsAre(HasSubstr("thanked for hand")));
    for (const std::string& packet : other.Take()) {
        EXPECT_THAT(packet, testing::Not(HasSubstr("hand")));
    }

    const auto theirs = world.manager->Connections().back()->PlayerObject()->FindComponent<SamplePlayer>();
    theirs->CallRpcThank("theirs");
    world.stage.Frames(2);
    EXPECT_THAT(world.TakeNotes(), IsEmpty());
    bool arrived = false;
    for (const std::string& packet : other.Take()) arrived = arrived || packet.find("theirs") != std::string::npos;
    EXPECT_TRUE(arrived);

    // The computer opponent's object has no owner, so nobody hears its owner calls.
    const Ref<Object> ownerless = MakeCopy(world.manager->PlayerTemplate(), {}, kNoRotation);
    Replication::Spawn(ownerless);
    world.stage.Frames(2);
    other.Take();
    ownerless->FindComponent<SamplePlayer>()->CallRpcThank("nobody");
    world.stage.Frames(2);
    EXPECT_THAT(world.TakeNotes(), IsEmpty());
    EXPECT_THAT(other.Take(), IsEmpty());
}

}  // namespace
}  // namespace duelgate::test
