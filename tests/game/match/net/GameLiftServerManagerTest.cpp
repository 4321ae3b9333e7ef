/*
 * Checks how a match server admits connections to a fleet's game session, and how it starts,
 * activates that session and ends. FleetStandIn answers for the fleet and records what it was
 * asked, and FleetWorld joins it to a manager with a session of two seats. A sign-in goes through
 * Accept, and its effect is read from the return value, the table of connected players, the log
 * and the recorded calls. When the fleet's answer is held back, Accept returns false until the
 * same request is made again after the answer. The last tests cover the domain registration, which
 * must deliver a name before a fleet session can be activated.
 */
#include <algorithm>
#include <atomic>
#include <set>

#include <gmock/gmock.h>

#include "game/backend/BackendStub.h"
#include "game/core/Crypto.h"
#include "game/match/PlayerInfo.h"
#include "game/match/net/GameLiftServerManager.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/match/net/LogTracer.h"
#include "game/match/net/SocketIOManager_Domain.h"
#include "game/net/NetworkManager.h"
#include "platform/loop/FrameLoop.h"
#include "platform/replication/Replication.h"
#include "platform/replication/Transport.h"
#include "platform/storage/Settings.h"
#include "support/Stage.h"
#include "support/TempFolder.h"
#include "support/Wait.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// The fleet of the tests: a game session of two seats, and what the process asked of it.
class FleetStandIn final : public FleetService {
public:
    FleetOutcome InitSDK() override { return Note("InitSDK"); }
    // The parameters are kept so that a test can see which port and log folder the fleet was
    // given, also when readySucceeds is false and the call is refused.
    FleetOutcome ProcessReady(const FleetProcessParameters& given) override {
        parameters = given;
        return Note("ProcessReady", readySucceeds);
    }
    FleetOutcome ActivateGameSession() override { return Note("ActivateGameSession"); }
    FleetOutcome AcceptPlayerSession(const std::string& playerSessionId) override {
        bool known = false;
        // A session is accepted when it is listed and has not expired. Adding psess-north-0001 to
        // `expired` therefore keeps it in the listing but makes this call answer "refused".
        for (const FleetPlayerSession& session : sessions) known |= session.PlayerSessionId == playerSessionId;
        return Note("AcceptPlayerSession", known && !expired.contains(playerSessionId));
    }
    FleetOutcome GetGameSessionId(std::string& gameSessionId) override {
        gameSessionId = "gs-1";
        return Note("GetGameSessionId");
    }
    FleetOutcome DescribePlayerSessions(const std::string&, int, std::vector<FleetPlayerSession>& found) override {
        // The whole list is given whatever game session or limit was asked for, expired entries
        // included, so the manager learns of an expiry only from the accept call.
        found = sessions;
        return Note("DescribePlayerSessions");
    }
    FleetOutcome TerminateGameSession() override { return Note("TerminateGameSession"); }
    FleetOutcome ProcessEnding() override { return Note("ProcessEnding"); }

    /// With `holdsChecks`, a check is answered only by `AnswerCheck`.
    std::shared_ptr<const FleetReply> StartAcceptPlayerSession(const std::string& playerSessionId) override {
        if (!holdsChecks) return FleetService::StartAcceptPlayerSession(playerSessionId);
        // Noted under the same name as the direct call, so counting "AcceptPlayerSession" gives
        // the number of checks whether or not they are held.
        Note("AcceptPlayerSession");
        // The reply is shared: the manager polls the same object that AnswerCheck fills in later.
        // Its index in `held` is the order in which the checks were started, from 0.
        return held.emplace_back(std::make_shared<FleetReply>());
    }
    void AnswerCheck(int index, bool success) {
        // The outcome is written before isDone, so whoever sees the reply as done also finds its
        // result. An index with no started check makes `at` throw.
        held.at(index)->outcome = {success, success ? "" : "refused"};
        held.at(index)->isDone = true;
    }

    // Pairs of user id and player session id. The last four characters of the session id are what
    // the log may show, so they differ between the entries.
    std::vector<FleetPlayerSession> sessions = {{"north", "psess-north-0001"}, {"south", "psess-south-0002"}};
    /// Listed, but no longer accepted, as a reservation that timed out.
    std::set<std::string> expired;
    std::vector<std::string> calls;
    FleetProcessParameters parameters;
    bool readySucceeds = true;
    bool holdsChecks = false;
    std::vector<std::shared_ptr<FleetReply>> held;

private:
    // Records the call in order, whether it succeeds or not. The text "refused" is what the tests
    // later look for in the server's error lines.
    FleetOutcome Note(std::string call, bool success = true) {
        calls.push_back(std::move(call));
        return {success, success ? "" : "refused"};
    }
};

/// A fleet server with a game session of two seats, and connections to hand it.
struct FleetWorld {
    FleetWorld() {
        // The service has to be in place before the manager takes on the role of a fleet server,
        // as the manager makes its calls through it.
        FleetServer::UseService(fleet);
        std::tie(transport, far) = MakeTransportPair();
        const Ref<Object> object = Object::Create("Fleet");
        manager = object->AddComponent<GameLiftServerManager>();
        manager->BecomeFleetServer({"duelgate-match"});
        // The command line above holds the program's name alone, so the missing words may be
        // reported as problems. They are taken here, so that a test finds only its own.
        stage.TakeProblems();
        FleetGameSession session{"127.0.0.1", 4000, "gs-1", 2, {}};
        // The session and its active mark are set by hand, so admission can be tested without the
        // domain, the assets and a listening server that a real activation waits for.
        manager->CurGameSession = session;
        manager->IsActivateGameSession = true;
        SetMaximum(2);
    }

    void SetMaximum(int seats) {
        // Works on a copy of the current session, so its id and address stay the same and only the
        // number of seats changes.
        FleetGameSession session = manager->CurGameSession;
        session.MaximumPlayerSessionCount = seats;
        // Only the maximum matters to admission; the session's own start is tested on its own.
        manager->OnStartGameSession(session);
    }

    Ref<NetConnection> Connection() {
        // The last argument numbers the connections 1, 2, 3 and so on. The world owns them through
        // pointers, so a growing vector does not move a connection that a test still refers to. To
        // end one, reset its entry and leave the slot: erasing it would give a number out twice.
        connections.push_back(std::make_unique<NetConnection>(*transport, 0, static_cast<int>(connections.size()) + 1));
        return connections.back().get();
    }

    // True means seated. False means either refused or still waiting for the fleet, and
    // AwaitsFleet tells the two apart.
    bool Accept(Ref<NetConnection> connection, EInGameStart kind, std::string id, std::string session) {
        return manager->AcceptPlayerSession(connection, {kind, std::move(id), std::move(session)});
    }

    // Declared first, so it is built before the other members and destroyed after them.
    Stage stage;
    std::shared_ptr<FleetStandIn> fleet = std::make_shared<FleetStandIn>();
    std::unique_ptr<Transport> transport;
    std::unique_ptr<Transport> far;
    // Declared after the transport that the connections refer to, so they are destroyed before it.
    std::vector<std::unique_ptr<NetConnection>> connections;
    Ref<GameLiftServerManager> manager;
};

/// The registration of a fleet server, answered at once.
void RegisterDomain(const std::string& name) {
    const Ref<SocketIOManager_Domain> domain = Object::Create("Domain")->AddComponent<SocketIOManager_Domain>();
    domain->BecomeFleetServer({"duelgate-match"});
    // The name is enciphered because the handler deciphers what it gets. This takes the path of a
    // real reply without a request to the backend.
    domain->OnRegistDomainResult(Crypto::Encrypt(name));
}

TEST(fleet_role, a_player_is_seated_only_with_the_session_listed_under_its_own_id) {
    FleetWorld world;
    const Ref<NetConnection> north = world.Connection();
    // Both the user and the session are listed, but not together: psess-north-0001 belongs to
    // north. The log names the session by its last four characters, ****0001.
    EXPECT_FALSE(world.Accept(world.Connection(), EInGameStart::NewGame, "south", "psess-north-0001"));
    EXPECT_TRUE(world.stage.log.Contains("PlayerSession(south) does not belong to PlayerSessionId(****0001)."));
    EXPECT_FALSE(world.Accept(world.Connection(), EInGameStart::NewGame, "stranger", "psess-north-0001"));
    EXPECT_TRUE(world.stage.log.Contains("PlayerSession(stranger) Not found."));
    // Neither refusal may use up a seat, or forged requests could fill the session.
    EXPECT_EQ(world.manager->CurPlayerSessionAcceptCount(), 0);

    EXPECT_TRUE(world.Accept(north, EInGameStart::NewGame, "north", "psess-north-0001"));
    // The pair is right this time, but north already sits on another connection, which keeps its
    // record.
    EXPECT_FALSE(world.Accept(world.Connection(), EInGameStart::NewGame, "north", "psess-north-0001"));
    EXPECT_TRUE(world.stage.log.Contains("PlayerSession(ID : north) already connected."));
    EXPECT_EQ(world.manager->GetConnectedPlayerSessionData(*north)->id, "north");

    // The secret never shows in the clear.
    for (const std::string& line : world.stage.log.Messages()) EXPECT_THAT(line, testing::Not(HasSubstr("psess-")));
    EXPECT_TRUE(world.stage.log.Contains("StrData(****0001)"));
}

TEST(fleet_role, a_full_session_refuses_a_new_seat_before_asking_the_fleet_and_a_dropped_player_comes_back) {
    FleetWorld world;
    const Ref<NetConnection> north = world.Connection();
    ASSERT_TRUE(world.Accept(north, EInGameStart::NewGame, "north", "psess-north-0001"));
    ASSERT_TRUE(world.Accept(world.Connection(), EInGameStart::NewGame, "south", "psess-south-0002"));
    // Cleared after both seats are taken, so the empty list below shows that the full session was
    // refused by the server's own count.
    world.fleet->calls.clear();

    // An observer needs a seat as well: with two of two taken it is turned away like a new game.
    EXPECT_FALSE(world.Accept(world.Connection(), EInGameStart::Observe, "north", "psess-north-0001"));
    EXPECT_TRUE(world.fleet->calls.empty());
    EXPECT_TRUE(world.stage.log.Contains("AcceptPlayerSession, PlayerSessionId(****0001), Failure"));
    for (const std::string& line : world.stage.log.Messages()) EXPECT_THAT(line, testing::Not(HasSubstr("psess-")));

    world.manager->DisconnectPlayersession(north);
    EXPECT_FALSE(world.manager->GetConnectedPlayerSessionData(*north));
    // Dropping removes the connection's record but keeps the seat, so the count stays at 2
    // although south alone is connected. That is why north is still refused as a new game and has
    // to come back as a reconnect.
    EXPECT_EQ(world.manager->CurPlayerSessionAcceptCount(), 2);
    EXPECT_FALSE(world.Accept(world.Connection(), EInGameStart::NewGame, "north", "psess-north-0001"));
    // The right user and kind, but the session is south's, so the seat is not handed over.
    EXPECT_FALSE(world.Accept(world.Connection(), EInGameStart::Reconnect_NewStartApp, "north", "psess-south-0002"));

    const Ref<NetConnection> back = world.Connection();
    EXPECT_TRUE(world.Accept(back, EInGameStart::Reconnect_InGameSceneStay, "north", "psess-north-0001"));
    EXPECT_EQ(world.manager->GetConnectedPlayerSessionData(*back)->id, "north");
    EXPECT_FALSE(world.Accept(world.Connection(), EInGameStart::InGameSceneStay, "north", "psess-north-0001"));
}

// Whoever holds a session, as a developer's placement gives out both, may replay it from new addresses. Once a
// session is seated, its replays are refused from the table: each would otherwise wait in the frame for the fleet.
TEST(fleet_role, a_replayed_session_that_is_seated_is_refused_without_asking_the_fleet) {
    FleetWorld world;
    NetworkManager::Create(EConnectTargetServer::DevServer);
    const Ref<NetConnection> north = world.Connection();
    ASSERT_TRUE(world.Accept(north, EInGameStart::NewGame, "north", "psess-north-0001"));
    world.fleet->calls.clear();
    // Sixteen rounds of two kinds make 32 replays, each from a new connection, and not one may
    // cause a call.
    for (int i = 0; i < 16; ++i) {
        EXPECT_FALSE(world.Accept(world.Connection(), EInGameStart::NewGame, "north", "psess-north-0001"));
        EXPECT_FALSE(world.Accept(world.Connection(), EInGameStart::Observe, "north", "psess-north-0001"));
    }
    EXPECT_THAT(world.fleet->calls, testing::IsEmpty());
    // The matching info is what a player rejoins by. Refusing a replay must not take it from
    // north, whose own session is still good.
    EXPECT_FALSE(world.stage.log.Contains("RemoveMatchingInfo(north)"));
    EXPECT_EQ(world.manager->GetConnectedPlayerSessionData(*north)->id, "north");
    // The refused replays have taken nothing: the second seat is still free for south.
    EXPECT_TRUE(world.Accept(world.Connection(), EInGameStart::NewGame, "south", "psess-south-0002"));
}

// A frame never waits for the fleet's check of a session, and the fleet checks a session for one connection at a time:
// a replay that takes a new seat meanwhile is refused without a call, a connection that comes once the waiting one has
// gone waits for the same answer, and an answer that its connection no longer takes is not kept for another.
TEST(fleet_role, a_session_is_checked_at_the_fleet_for_one_connection_at_a_time) {
    FleetWorld world;
    world.fleet->holdsChecks = true;
    // Counts the checks begun so far, so a later number shows whether a request started a new one
    // or joined one under way.
    const auto checks = [&] { return std::ranges::count(world.fleet->calls, "AcceptPlayerSession"); };
    const Ref<NetConnection> first = world.Connection();
    // False here means that the request waits, not that it is refused, as the next line confirms.
    EXPECT_FALSE(world.Accept(first, EInGameStart::NewGame, "north", "psess-north-0001"));
    EXPECT_EQ(world.manager->AwaitsFleet(*first), FleetWait::ForTheSession);
    for (const EInGameStart kind : {EInGameStart::NewGame, EInGameStart::Observe}) {
        const Ref<NetConnection> replay = world.Connection();
        EXPECT_FALSE(world.Accept(replay, kind, "north", "psess-north-0001"));
        // None together with a false result means refused outright: the replay is not queued
        // behind the first connection.
        EXPECT_EQ(world.manager->AwaitsFleet(*replay), FleetWait::None);
    }
    EXPECT_EQ(checks(), 1);

    // Ends the first connection while its check is still open. The emptied slot stays in the
    // vector, so the next connection gets a new number.
    world.connections.front().reset();
    const Ref<NetConnection> next = world.Connection();
    EXPECT_FALSE(world.Accept(next, EInGameStart::NewGame, "north", "psess-north-0001"));
    EXPECT_EQ(world.manager->AwaitsFleet(*next), FleetWait::ForTheSession);
    world.fleet->AnswerCheck(0, true);
    // Once the answer is there nothing is awaited, yet the player is not seated until the request
    // is made again. That request uses the answer, and the count of checks stays at 1.
    EXPECT_EQ(world.manager->AwaitsFleet(*next), FleetWait::None);
    EXPECT_TRUE(world.Accept(next, EInGameStart::NewGame, "north", "psess-north-0001"));
    EXPECT_EQ(checks(), 1);

    // South's answer comes once the session has no seat left for it: its connection is refused, and the next request
    // is checked anew.
    const Ref<NetConnection> south = world.Connection();
    EXPECT_FALSE(world.Accept(south, EInGameStart::NewGame, "south", "psess-south-0002"));
    // North holds one seat, so a maximum of 1 makes the session full while south's check, number 1
    // in `held`, is still open.
    world.SetMaximum(1);
    world.fleet->AnswerCheck(1, true);
    EXPECT_FALSE(world.Accept(south, EInGameStart::NewGame, "south", "psess-south-0002"));
    world.SetMaximum(2);
    const Ref<NetConnection> again = world.Connection();
    // With the seat free again the earlier positive answer would seat south at once if it had been
    // kept. Instead a new check starts: one for north and two for south make 3.
    EXPECT_FALSE(world.Accept(again, EInGameStart::NewGame, "south", "psess-south-0002"));
    EXPECT_EQ(world.manager->AwaitsFleet(*again), FleetWait::ForTheSession);
    EXPECT_EQ(checks(), 3);
    world.stage.TakeProblems();
}

// The app starts again, or the address changes, before the server has seen the connection that waits for the check of
// its session end: the rejoin waits for that answer in its place and is seated with it, and the earlier connection,
// whatever it asked, is refused without taking the check back.
TEST(fleet_role, a_rejoin_takes_over_the_check_that_an_earlier_connection_of_its_session_waits_for) {
    // Two earlier kinds times two rejoin kinds give four runs, each in a world of its own so that
    // no seat or check carries over.
    for (const EInGameStart earlier : {EInGameStart::NewGame, EInGameStart::Reconnect_NewStartApp}) {
        for (const EInGameStart rejoin :
             {EInGameStart::Reconnect_NewStartApp, EInGameStart::Reconnect_InGameSceneStay}) {
            FleetWorld world;
            world.fleet->holdsChecks = true;
            const Ref<NetConnection> first = world.Connection();
            EXPECT_FALSE(world.Accept(first, earlier, "north", "psess-north-0001"));
            const Ref<NetConnection> again = world.Connection();
            EXPECT_FALSE(world.Accept(again, rejoin, "north", "psess-north-0001"));
            EXPECT_EQ(world.manager->AwaitsFleet(*again), FleetWait::ForTheSession);
            // The wait moves over at the moment the rejoin asks, before the fleet has answered.
            EXPECT_EQ(world.manager->AwaitsFleet(*first), FleetWait::None);
            // Asking again must not win the check back, or the two connections could take it from
            // each other in turn.
            EXPECT_FALSE(world.Accept(first, earlier, "north", "psess-north-0001"));
            EXPECT_EQ(world.manager->AwaitsFleet(*first), FleetWait::None);

            world.fleet->AnswerCheck(0, true);
            EXPECT_TRUE(world.Accept(again, rejoin, "north", "psess-north-0001"));
            // One check served both connections: it was passed on, not started a second time.
            EXPECT_EQ(std::ranges::count(world.fleet->calls, "AcceptPlayerSession"), 1);
            ASSERT_NE(world.manager->GetConnectedPlayerSessionData(*again), nullptr);
            EXPECT_EQ(world.manager->GetConnectedPlayerSessionData(*first), nullptr);
            world.stage.TakeProblems();
        }
    }
}

TEST(fleet_role, a_refused_reconnect_leaves_the_live_connection_its_record_and_its_side) {
    FleetWorld world;
    // The sides are looked up through static functions, so they are released at the start and
    // again at the end to keep this side apart from those of other tests.
    PlayerInfo::Release();
    const Ref<PlayerInfo> side =
        world.stage.Build("North: {components: {PlayerInfo: {fieldType: NORTH}}}")->FindComponent<PlayerInfo>();
    // The side carries the same user id as the sign-in, which ties the connection's record to it.
    side->id = "north";
    side->isConnected = true;
    const Ref<NetConnection> live = world.Connection();
    ASSERT_TRUE(world.Accept(live, EInGameStart::NewGame, "north", "psess-north-0001"));
    side->playerNetConn = live;

    // The seat's own session, but the side is still connected: the live connection keeps both.
    const Ref<NetConnection> second = world.Connection();
    // Kind, user and session are all right, so the side's isConnected is the one thing that stands
    // against this attempt.
    EXPECT_FALSE(world.Accept(second, EInGameStart::Reconnect_InGameSceneStay, "north", "psess-north-0001"));
    EXPECT_TRUE(world.stage.log.Contains("PlayerSession(ID : north) already connected(isConnected)."));
    ASSERT_TRUE(world.manager->GetConnectedPlayerSessionData(*live));
    EXPECT_EQ(world.manager->GetConnectedPlayerSessionData(*live)->id, "north");
    EXPECT_FALSE(world.manager->GetConnectedPlayerSessionData(*second));
    EXPECT_EQ(side->playerNetConn, live);

    // Once the side has dropped, the same attempt is seated and bound to the side.
    side->isConnected = false;
    EXPECT_TRUE(world.Accept(second, EInGameStart::Reconnect_NewStartApp, "north", "psess-north-0001"));
    EXPECT_EQ(world.manager->GetConnectedPlayerSessionData(*second)->id, "north");
    EXPECT_FALSE(world.manager->GetConnectedPlayerSessionData(*live));
    EXPECT_EQ(side->playerNetConn, second);
    PlayerInfo::Release();
}

TEST(fleet_role, a_session_that_the_fleet_refuses_is_refused_and_an_observer_leaves_on_dropping) {
    FleetWorld world;
    // The third seat is for the watcher, so that neither of the two requests fails because the
    // session is full.
    world.SetMaximum(3);
    world.fleet->sessions.push_back({"watcher", "psess-watch-0003"});
    world.fleet->expired = {"psess-north-0001"};
    // North is listed, so the request gets as far as the fleet, and the refusal logged is the
    // fleet's own.
    EXPECT_FALSE(world.Accept(world.Connection(), EInGameStart::NewGame, "north", "psess-north-0001"));
    EXPECT_TRUE(world.stage.log.Contains("GameLiftServerManager : AcceptPlayerSession, Error(refused)"));

    const Ref<NetConnection> watcher = world.Connection();
    EXPECT_TRUE(world.Accept(watcher, EInGameStart::Observe, "watcher", "psess-watch-0003"));
    EXPECT_EQ(world.manager->GetConnectedPlayerSessionData(*watcher)->playerType, EPlayerType::Observer);
    world.manager->DisconnectPlayersession(watcher);
    // An observer's seat is given up when it drops, unlike a player's, which is kept for a
    // reconnect: the count goes from 1 to 0.
    EXPECT_EQ(world.manager->CurPlayerSessionAcceptCount(), 0);
    // A second drop of the same connection finds no record and is merely logged.
    world.manager->DisconnectPlayersession(watcher);
    EXPECT_TRUE(world.stage.log.Contains("not found."));
}

// A player session that the fleet no longer accepts loses its rejoin record, but only under the user id that the game
// session lists it for: a stranger who names it erases nobody's, and is refused before the fleet is asked.
TEST(fleet_role, a_refused_session_removes_the_matching_info_only_of_the_player_it_belongs_to) {
    struct Case {
        std::string id;
        std::string session;
        bool removes;
    };
    // Only the first case has a listed pair, so it alone reaches the fleet, is refused there and
    // loses its record. The other three are stopped at the list: a wrong owner, an unknown user
    // and an unknown session.
    for (const Case& c : {Case{"north", "psess-north-0001", true}, Case{"south", "psess-north-0001", false},
                          Case{"stranger", "psess-north-0001", false}, Case{"south", "forged", false}}) {
        SCOPED_TRACE(c.id + " with " + c.session);
        FleetWorld world;
        NetworkManager::Create(EConnectTargetServer::DevServer);
        world.fleet->expired = {"psess-north-0001"};
        EXPECT_FALSE(world.Accept(world.Connection(), EInGameStart::NewGame, c.id, c.session));
        EXPECT_EQ(world.stage.log.Contains("AcceptPlayerSession, Error(refused)"), c.removes);
        EXPECT_EQ(std::ranges::count(world.fleet->calls, "AcceptPlayerSession"), c.removes ? 1 : 0);
        // The flag decides the fleet's error, the number of calls and the removal together, as the
        // removal may follow only from a refusal by the fleet.
        EXPECT_EQ(world.stage.log.Contains("AcceptPlayerSession, RemoveMatchingInfo(" + c.id + ")"), c.removes);
        EXPECT_EQ(world.manager->CurPlayerSessionAcceptCount(), 0);
    }
}

// Anyone who reaches the port may send connect requests of every kind. Those that name no player session of the game
// session, new games and reconnects alike, are refused from the list that the server already holds: the fleet is
// asked for the list once, and never for them, so a flood makes neither the backend work nor the frame wait. Past a
// number a second they leave no log line either, and no line carries more than a glimpse of an id.
TEST(fleet_role, requests_that_name_no_listed_session_never_reach_the_fleet_and_log_a_bounded_glimpse) {
    FleetWorld world;
    // The id is far longer than a log line may be, so a line that carried it whole would break the
    // limit of 300 below.
    const std::string longId(32767, 'x');
    // A thousand rounds of three kinds make 3000 requests. The user id alternates between a listed
    // one and the long one, and no session id occurs in more than one round.
    for (int i = 0; i < 1000; ++i) {
        for (const EInGameStart kind :
             {EInGameStart::NewGame, EInGameStart::Reconnect_NewStartApp, EInGameStart::Reconnect_InGameSceneStay}) {
            EXPECT_FALSE(world.Accept(world.Connection(), kind, i % 2 ? longId : "north", Format("forged-{0}", i)));
        }
    }
    EXPECT_EQ(std::ranges::count(world.fleet->calls, "AcceptPlayerSession"), 0);
    // One listing serves the whole flood, so an unknown session must not make the server fetch the
    // list again.
    EXPECT_EQ(std::ranges::count(world.fleet->calls, "DescribePlayerSessions"), 1);
    size_t loggedBytes = 0;
    for (const std::string& line : world.stage.log.Messages()) {
        EXPECT_LT(line.size(), 300u);
        loggedBytes += line.size();
    }
    // Spread over 3000 requests this leaves about 33 bytes for each, less than a refusal line
    // needs, so the total holds only if most of them leave no line.
    EXPECT_LT(loggedBytes, 100'000u);

    // The players themselves are still seated, each once.
    EXPECT_TRUE(world.Accept(world.Connection(), EInGameStart::NewGame, "north", "psess-north-0001"));
    EXPECT_TRUE(world.Accept(world.Connection(), EInGameStart::NewGame, "south", "psess-south-0002"));
    // Two calls in total, one for each real player, and none for the 3000 requests before them.
    EXPECT_EQ(std::ranges::count(world.fleet->calls, "AcceptPlayerSession"), 2);
}

TEST(fleet_role, a_local_match_is_seated_without_the_fleet_even_once_the_woken_object_is_gone) {
    Stage stage;
    const Ref<Object> scene = Object::Create("Scene");
    scene->AddComponent<GameLiftServerManager>();
    stage.Frame();
    // The reference turns null when its object is destroyed. Waiting for that makes sure that the
    // instance used below does not depend on the scene's object.
    EXPECT_TRUE(stage.RunUntil([&] { return !scene; }));

    auto [transport, far] = MakeTransportPair();
    NetConnection connection(*transport, 0, 0);
    ASSERT_TRUE(GameLiftServerManager::Instance());
    // A tutorial has no player session to name, so the empty one must not lead to a refusal.
    EXPECT_TRUE(
        GameLiftServerManager::Instance()->AcceptPlayerSession(&connection, {EInGameStart::Tutorial, "me", ""}));
    stage.Frame();
    // Read after a frame has passed, so the seat is shown to last and not just to be granted.
    EXPECT_EQ(GameLiftServerManager::Instance()->GetConnectedPlayerSessionData(connection)->id, "me");
}

TEST(fleet_role, the_match_type_comes_from_the_last_recognised_property) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> properties;
        EMatchType expected;
    };
    // With no properties the type is PERSONAL. FriendMatch followed by PersonalMatchAI gives
    // PERSONAL_AI, since the later one wins, and a property under another name leaves FRIENDSHIP
    // in place.
    for (const Case& c :
         {Case{{}, EMatchType::PERSONAL}, Case{{{"MatchType", "PersonalMatch"}}, EMatchType::PERSONAL},
          Case{{{"MatchType", "FriendMatch"}, {"MatchType", "PersonalMatchAI"}}, EMatchType::PERSONAL_AI},
          Case{{{"MatchType", "FriendMatch"}, {"Other", "PsersonalMatch"}}, EMatchType::FRIENDSHIP}}) {
        FleetWorld world;
        world.manager->OnStartGameSession({"127.0.0.1", 4000, "gs-1", 2, c.properties});
        EXPECT_EQ(world.manager->CurMatchType, c.expected);
        world.stage.TakeProblems();
    }
}

TEST(fleet_role, a_terminate_request_ends_an_idle_server_too) {
    FleetWorld world;
    world.fleet->calls.clear();
    world.manager->OnProcessTerminate();
    // The order counts: the game session is ended before the process reports its own end. No match
    // server is running here, so the ending cannot rely on one being stopped.
    EXPECT_THAT(world.fleet->calls, ElementsAre("TerminateGameSession", "ProcessEnding"));
    EXPECT_FALSE(world.manager->IsActivateGameSession);
    EXPECT_TRUE(FrameLoop::IsQuitting());
}

TEST(fleet_role, a_terminate_request_stops_a_running_match_server_which_then_ends_the_process) {
    FleetWorld world;
    world.stage.OpenContent();
    const Ref<GameNetworkManagerBase> network =
        world.stage.Build("Net: {components: {GameNetworkManagerBase: {}}}")->FindComponent<GameNetworkManagerBase>();
    network->StartNetServer("127.0.0.1", ReplicationManager::kNoPort, EMatchType::PERSONAL, false, "");
    // The server has to be up before the request, or this would repeat the idle case above.
    ASSERT_TRUE(world.stage.RunUntil([] { return Replication::IsServerActive(); }));
    world.fleet->calls.clear();

    world.manager->OnProcessTerminate();
    EXPECT_TRUE(world.stage.log.Contains("Stop Net Server"));
    EXPECT_FALSE(Replication::IsServerActive());
    // The stopping server and the request both lead to the end of the process, yet the two calls
    // are made once each and in the same order as for an idle server.
    EXPECT_THAT(world.fleet->calls, ElementsAre("TerminateGameSession", "ProcessEnding"));
    EXPECT_TRUE(FrameLoop::IsQuitting());
}

// Elements 3 to 6: the port, the log number, the backend target and the setting name; a missing or unusable one takes
// its default, with its line.
TEST(fleet_role, the_command_line_sets_the_port_and_the_log_folder_that_the_fleet_is_given) {
    struct Case {
        std::vector<std::string> words;
        int port;
        const char* folder;
        EConnectTargetServer target;
        std::vector<std::string> lines;
    };
    // A missing port and an unusable one differ: the first gives -1, the second kDefaultPort.
    // 4000x counts as unusable as a whole, so its leading digits are not taken as 4000. An
    // unusable log number falls back to 0, and an unknown target to the dev server.
    const std::vector<Case> cases = {
        {{"duelgate-match"},
         -1,
         "logs0",
         EConnectTargetServer::DevServer,
         {"port not found, default Port = -1", "logNo not found, default LogNo = 0",
          "TargetServer not found(Default is DevServer)", "GameSettingDataName not found"}},
        {{"duelgate-match", "", "", "4000x", "7", "NOWHERE"},
         GameLiftServerManager::kDefaultPort,
         "logs7",
         EConnectTargetServer::DevServer,
         {"can't parse to int(port), default Port = 3390", "Set Server LogNo(7)",
          "TargetServer(NOWHERE) is not implemented!(Default is DEVServer)", "GameSettingDataName not found"}},
        {{"duelgate-match", "", "", "4100", "x", "QA", "ranked"},
         4100,
         "logs0",
         EConnectTargetServer::QAServer,
         {"Set Server Port(4100)", "can't parse to int(logNo), default logNo = 0", "Set TargetServer(QAServer)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder + std::string(" ") + std::to_string(c.port));
        TempFolder folder;
        // The log folder is created under the working directory, so each case moves into a
        // temporary folder and compares against a path there.
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());
        {
            Stage stage;
            const auto fleet = std::make_shared<FleetStandIn>();
            // The refused ready call lets one run cover both the parameters that were passed and
            // the way the process ends without a fleet.
            fleet->readySucceeds = false;
            FleetServer::UseService(fleet);
            const Ref<GameLiftServerManager> manager = Object::Create("Fleet")->AddComponent<GameLiftServerManager>();
            // The words have to be read before Initialize, as the port and log folder they set go
            // into the ready call.
            manager->BecomeFleetServer(c.words);
            manager->Initialize();
            stage.Run(1.5);
            EXPECT_EQ(manager->listeningPort(), c.port);
            EXPECT_EQ(manager->TargetServer(), c.target);
            EXPECT_THAT(fleet->calls, ElementsAre("InitSDK", "ProcessReady"));
            EXPECT_EQ(fleet->parameters.port, c.port);
            EXPECT_THAT(fleet->parameters.logPaths, ElementsAre((folder.Path() / c.folder).string()));
            EXPECT_TRUE(std::filesystem::is_directory(folder / c.folder));
            EXPECT_TRUE(stage.log.Contains("ProcessReady failure : refused"));
            for (const std::string& line : c.lines)
                EXPECT_TRUE(stage.log.Contains("GameLiftServerManager : " + line)) << line;
            // The setting name is the seventh word, so the line is due for six words or fewer.
            // Only the third case, with seven, goes without it.
            EXPECT_EQ(stage.log.Contains("GameSettingDataName not found"), c.words.size() <= 6);
            // Without a fleet that took its ready call the process ends.
            EXPECT_THAT(stage.TakeProblems(),
                        ElementsAre("GameLiftServerManager : the match server could not start (ProcessReady failed), "
                                    "and ends."));
            EXPECT_TRUE(FrameLoop::IsQuitting());
        }
        // Done after the inner block has destroyed the stage and the manager, and before the
        // temporary folder goes out of scope, so the process does not stay in a folder that
        // belongs to this case.
        std::filesystem::current_path(previous);
        // The log number is static and the second case sets it to 7, so it is put back for the
        // tests that follow.
        LogTracer::id("0");
    }
}

TEST(fleet_role, a_domain_that_never_leads_to_the_session_ends_the_server_after_ten_tries) {
    FleetWorld world;
    RegisterDomain("localhost");
    world.fleet->calls.clear();

    world.manager->OnStartGameSession({"10.9.9.9", 4000, "gs-1", 2, {}});
    ASSERT_TRUE(world.stage.RunUntil(
        [&] { return world.stage.log.Contains("Activate Gamesession Failure(Update Domain Failure)"); }, 300));
    // The failure is logged before the fleet hears of it. The two ending calls come a few seconds
    // later, within the 5.5 s that are run next.
    EXPECT_TRUE(world.fleet->calls.empty());
    world.stage.Run(5.5);
    EXPECT_THAT(world.fleet->calls, ElementsAre("TerminateGameSession", "ProcessEnding"));
    // A try leaves one of two lines, depending on whether the name resolved to no address or to a
    // different one. Both are counted, so the sum is the number of tries either way.
    int tries = 0;
    for (const std::string& line : world.stage.log.Messages())
        tries += line == "Address length is zero" || line.starts_with("127.0.0.1 = 10.9.9.9");
    EXPECT_EQ(tries, 10);
}

TEST(fleet_role, a_session_is_not_activated_before_the_assets_are_loaded_and_the_server_listens) {
    FleetWorld world;
    RegisterDomain("localhost");
    world.fleet->calls.clear();

    // This time the session's address is the one that localhost resolves to, so the domain check
    // passes and cannot be what holds the activation back.
    world.manager->OnStartGameSession({"127.0.0.1", 4000, "gs-1", 2, {}});
    ASSERT_TRUE(
        world.stage.FramesUntil([&] { return world.stage.log.Contains("Checked Updat Domain Name Address."); }));
    // Leaves time for an early activation to show up. No content is opened and no match server
    // started here, so the session has to stay inactive.
    world.stage.Run(3);
    EXPECT_TRUE(world.fleet->calls.empty());
    EXPECT_FALSE(world.stage.log.Contains("Complete Activate Gamesession"));
}

TEST(domain_registration, only_a_reply_that_deciphers_to_a_name_registers) {
    Stage stage;
    const Ref<SocketIOManager_Domain> domain = Object::Create("Domain")->AddComponent<SocketIOManager_Domain>();
    for (const std::string reply :
         {"ERR_NO_RESPONSE", "ERR_INVALID_ACCESS", "ERR_FAILED", "ERR_SOMETHING_ELSE", "not a cipher"}) {
        // A good name is registered before each bad reply, so the checks show that a bad reply
        // clears the earlier name and does not just fail to set a new one.
        domain->OnRegistDomainResult(Crypto::Encrypt("match-1.local"));
        domain->OnRegistDomainResult(reply);
        EXPECT_FALSE(domain->IsRegistedDomain()) << reply;
        EXPECT_EQ(domain->DomainName(), "") << reply;
    }
    // After all the refusals a proper reply still registers, so a failure is not final.
    domain->OnRegistDomainResult(Crypto::Encrypt("match-1.local"));
    EXPECT_TRUE(domain->IsRegistedDomain());
    EXPECT_EQ(domain->DomainName(), "match-1.local");
    EXPECT_TRUE(stage.log.Contains("Regist Domain Success(match-1.local)"));
}

// The loop asks again every 5 s until a reply deciphers to a name, and then stops.
TEST(domain_registration, refusals_and_replies_that_do_not_decipher_are_asked_again) {
    Stage stage;
    BackendStub backend;
    // Atomic, so that the count also holds if the backend answers on a thread other than the
    // test's.
    std::atomic<int> asked = 0;
    backend.Respond([&](const BackendStub::Request&) {
        // The count is raised after it is read, so requests 0 and 1 are turned down and request 2
        // gets the name.
        switch (asked++) {
            case 0: return BackendStub::Reply{"ERR_FAILED"};
            case 1: return BackendStub::Reply{"ERR_SOMETHING_ELSE"};
            default: return BackendStub::Reply{Crypto::Encrypt("match-1.local")};
        }
    });
    const Ref<SocketIOManager_Domain> domain = Object::Create("Domain")->AddComponent<SocketIOManager_Domain>();
    domain->BecomeFleetServer({"duelgate-match", "", "", "4000", "1", "DEV"});
    ASSERT_TRUE(WaitFor([&] {
        stage.Frame();
        return domain->IsRegistedDomain();
    }));
    EXPECT_EQ(domain->DomainName(), "match-1.local");
    // Eleven seconds cover two more rounds of 5 s. A loop that did not stop would bring the count
    // from 3 to at least 5.
    stage.Run(11);
    const std::vector<BackendStub::Request> requests = backend.Requests();
    ASSERT_EQ(requests.size(), 3u);
    for (const BackendStub::Request& request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_THAT(request.path, testing::EndsWith("/RegistDomain"));
        EXPECT_EQ(request.document.Get<std::string>("guid"), Settings::GetText("backend.matchServerGuid"));
    }
}

TEST(domain_registration, the_address_follows_the_target_word_and_falls_back_to_dev) {
    struct Case {
        // The sixth word names the target. `problem` is null where that word is recognised and
        // nothing may be reported.
        std::vector<std::string> words;
        const char* problem;
    };
    for (const Case& c : {Case{{"duelgate-match"}, "TargetServer not found.(Default is DEVServer)"},
                          Case{{"m", "", "", "1", "2", "ELSEWHERE"}, "TargetServer(ELSEWHERE) not implemented."},
                          Case{{"m", "", "", "1", "2", "DEV"}, nullptr}}) {
        Stage stage;
        const Ref<SocketIOManager_Domain> domain = Object::Create("Domain")->AddComponent<SocketIOManager_Domain>();
        domain->BecomeFleetServer(c.words);
        // All three cases end at a local address, so the address alone does not show a fallback.
        // What sets them apart is the problem checked below.
        EXPECT_THAT(domain->IPAddr(), testing::StartsWith("http://127.0.0.1:"));
        const std::vector<std::string> problems = stage.TakeProblems();
        if (c.problem) {
            EXPECT_THAT(problems, ElementsAre(HasSubstr(c.problem)));
        } else {
            EXPECT_THAT(problems, testing::IsEmpty());
        }
    }
}

}  // namespace
}  // namespace duelgate::test
