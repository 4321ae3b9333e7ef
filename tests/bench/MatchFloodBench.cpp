#include <algorithm>
#include <chrono>
#include <list>
#include <thread>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/Figures.h"
#include "game/match/net/GameLiftServerManager.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/match/net/IngameNetworkLayer_PersonalMatch.h"
#include "platform/fleet/FleetServer.h"
#include "platform/replication/Protocol.h"
#include "platform/text/Format.h"
#include "support/RawPeer.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

using namespace std::chrono_literals;

/// A fleet whose every answer takes as long as a busy backend's: what the server asks of it and waits for, the frame
/// waits for; what it asks without waiting is answered between two frames once the time has passed.
class SlowFleet final : public FleetService {
public:
    static constexpr auto kAnswerTime = 20ms;

    /// With `southLapsed`, south's session is listed but refused, as a reservation whose player did not come in time.
    explicit SlowFleet(bool southLapsed) : southLapsed(southLapsed) {}

    FleetOutcome InitSDK() override { return Answer(); }
    FleetOutcome ProcessReady(const FleetProcessParameters&) override { return Answer(); }
    FleetOutcome ActivateGameSession() override { return Answer(); }
    FleetOutcome AcceptPlayerSession(const std::string& playerSessionId) override {
        return Answer(Accepts(playerSessionId));
    }
    FleetOutcome GetGameSessionId(std::string& gameSessionId) override {
        gameSessionId = "gs-1";
        return {true, ""};
    }
    FleetOutcome DescribePlayerSessions(const std::string&, int, std::vector<FleetPlayerSession>& found) override {
        found = kSessions;
        return Answer();
    }
    FleetOutcome TerminateGameSession() override { return Answer(); }
    FleetOutcome ProcessEnding() override { return Answer(); }

    std::shared_ptr<const FleetReply> StartAcceptPlayerSession(const std::string& playerSessionId) override {
        const bool success = Accepts(playerSessionId);
        return Later({success, success ? "" : "refused"});
    }
    std::shared_ptr<const FleetReply> StartDescribePlayerSessions(const std::string&, int) override {
        return Later({true, ""}, kSessions);
    }
    void Poll() override {
        const auto now = std::chrono::steady_clock::now();
        std::erase_if(later, [&](const auto& each) { return each.second <= now && (each.first->isDone = true); });
    }

private:
    static inline const std::vector<FleetPlayerSession> kSessions = {{"north", "psess-north"},
                                                                     {"south", "psess-south"}};

    bool Accepts(const std::string& playerSessionId) const {
        return playerSessionId == "psess-north" || (playerSessionId == "psess-south" && !southLapsed);
    }

    std::shared_ptr<const FleetReply> Later(FleetOutcome outcome, std::vector<FleetPlayerSession> sessions = {}) {
        auto reply = std::make_shared<FleetReply>(FleetReply{false, std::move(outcome), std::move(sessions)});
        later.emplace_back(reply, std::chrono::steady_clock::now() + kAnswerTime);
        return reply;
    }

    static FleetOutcome Answer(bool success = true) {
        std::this_thread::sleep_for(kAnswerTime);
        return {success, success ? "" : "refused"};
    }

    bool southLapsed;
    std::vector<std::pair<std::shared_ptr<FleetReply>, std::chrono::steady_clock::time_point>> later;
};

constexpr std::string_view kFrameName = "match server frame under a connect flood, slowest";
constexpr std::string_view kAnswerName = "a player's admission under a connect flood";

/// A ranked match server whose fleet answers in 20 ms, while peers without an account send it connect requests of
/// every kind from a new address each, 16 a frame, some with an id of 32,767 bytes. Two players then join and are
/// admitted. It measures the slowest of the server's frames, which the players' commands wait on, and how long the
/// second player's request takes to be answered. With the argument 1, the flood replays the seated north's own session
/// from a new address each once north is seated, as one who holds it could. With 2,
/// it replays south's session, which is listed but which the fleet refuses and nobody sits on, in every kind that
/// reaches the fleet, from the start; only north joins, at the 200th frame.
void MatchServerUnderAConnectFlood(benchmark::State& state) {
    const bool replays = state.range(0) == 1;
    const bool replaysUnseated = state.range(0) == 2;
    const std::string suffix = replays           ? ", seated session replayed"
                               : replaysUnseated ? ", unseated session replayed"
                                                 : "";
    const std::string frameName = std::string(kFrameName) + suffix;
    const std::string answerName = std::string(kAnswerName) + suffix;
    for (auto _ : state) {
        Stage stage;
        stage.OpenContent();
        FleetServer::UseService(std::make_shared<SlowFleet>(replaysUnseated));
        const Ref<GameLiftServerManager> fleet = Object::Create("Fleet")->AddComponent<GameLiftServerManager>();
        fleet->BecomeFleetServer({"duelgate-match"});
        fleet->OnStartGameSession({"127.0.0.1", 4000, "gs-1", 2, {}});
        const Ref<GameNetworkManagerBase> server =
            stage.Build("Net: {components: {GameNetworkManagerBase: {}}}")->FindComponent<GameNetworkManagerBase>();
        server->StartNetServer("127.0.0.1", ReplicationManager::kNoPort, EMatchType::PERSONAL, false, "gs-1");
        stage.Frames(2);

        // The players' peers are kept apart from the flood's, which are let go.
        std::list<RawPeer> peers;
        std::list<RawPeer> players;
        const auto connect = [&](const std::string& address, const ConnectMessage& request,
                                 std::list<RawPeer>& into) -> RawPeer& {
            RawPeer& peer = into.emplace_back(address);
            server->Serve(peer.NearEnd());
            peer.Send(GameNetMsgType::C2S_ConnectRequest, request);
            return peer;
        };
        const std::string longId(32767, 'x');
        const EInGameStart kinds[] = {EInGameStart::NewGame, EInGameStart::Reconnect_NewStartApp,
                                      EInGameStart::Reconnect_InGameSceneStay};
        double slowest = 0;
        double answered = -1;
        RawPeer* second = nullptr;
        std::chrono::steady_clock::time_point asked;
        constexpr int kFrames = 300;
        for (int frame = 0; frame < kFrames; ++frame) {
            for (int i = 0; i < 16; ++i) {
                const int n = frame * 16 + i;
                const std::string address = Format("10.{0}.{1}.{2}", n >> 16 & 255, n >> 8 & 255, n & 255);
                if (replays && frame > 100) {
                    connect(address, {EInGameStart::NewGame, "north", "psess-north"}, peers);
                } else if (replaysUnseated) {
                    connect(address, {kinds[n % 3], "south", "psess-south"}, peers);
                } else {
                    connect(address, {kinds[n % 3], n % 2 ? longId : "north", Format("forged-{0}", n)}, peers);
                }
            }
            if (frame == 100 && !replaysUnseated) {
                connect("192.0.2.1", {EInGameStart::NewGame, "north", "psess-north"}, players);
            }
            if (frame == 200) {
                second = replaysUnseated
                             ? &connect("192.0.2.1", {EInGameStart::NewGame, "north", "psess-north"}, players)
                             : &connect("192.0.2.2", {EInGameStart::NewGame, "south", "psess-south"}, players);
                asked = std::chrono::steady_clock::now();
            }
            const auto start = std::chrono::steady_clock::now();
            stage.Frame();
            const auto end = std::chrono::steady_clock::now();
            if (frame > 2) slowest = std::max(slowest, std::chrono::duration<double, std::milli>(end - start).count());
            if (second && answered < 0 && !second->Take().empty()) {
                answered = std::chrono::duration<double, std::milli>(end - asked).count();
            }
            // The peers that the server dropped are let go, as an attacker's would reconnect.
            if (peers.size() > 64) peers.pop_front();
        }
        stage.TakeProblems();
        if (answered < 0) {
            RecordMissing(answerName, "ms", Target::AtMost(100), "the player was never answered");
        } else {
            Record(state, answerName, answered, "ms", Target::AtMost(100));
        }
        Record(state, frameName, slowest, "ms", Target::AtMost(50));
    }
}
BENCHMARK(MatchServerUnderAConnectFlood)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace duelgate::test
