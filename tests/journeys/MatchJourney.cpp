// Whole matches over the wire: the local backend places a match of two signed-in players, its fleet starts
// duelgate-match, and two match-client processes play it from the handshake to the result.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <tuple>

#include <gmock/gmock.h>

#include "game/match/net/GameNetMessages.h"
#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/collections/Lists.h"
#include "platform/replication/Transport.h"
#include "platform/text/Format.h"
#include "platform/text/Json.h"
#include "platform/text/Text.h"
#include "support/LossyRelay.h"
#include "support/RawPeer.h"
#include "support/UnconfirmedConnects.h"

namespace duelgate::test {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using namespace std::chrono_literals;

constexpr double kClockSpeed = 8;
constexpr Limit kMatchLimit = 200s;

struct Seat {
    std::string id;
    std::string playerSessionId;
};

struct PlacedMatch {
    std::string gameSessionId;
    std::string address = "127.0.0.1";
    int port = 0;
    std::vector<Seat> seats;
};

/// The lines of a log that hold the text, in order.
std::vector<std::string> LinesWith(std::string_view log, std::string_view text) {
    std::vector<std::string> lines;
    for (const std::string& line : Text::Split(log, '\n')) {
        if (Text::Contains(line, text)) lines.push_back(line.substr(line.find(text)));
    }
    return lines;
}

/// Kilobytes of a process's peak resident memory; 0 once it is gone.
int PeakKilobytes(int processId) {
    std::ifstream status(Format("/proc/{0}/status", processId));
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) return std::atoi(line.c_str() + 6);
    }
    return 0;
}

/// One match client: a new veteran guest of its own, signed in by the real client code, which later plays behind a
/// relay of its own that counts what the server sends it.
struct Side {
    Side(Journey& journey, std::string_view profile, int seed, bool isHostile = false) {
        // A veteran's account has a deck.
        Process& marking = journey.Start("duelgate-devserver", {"veteran", std::string(profile)});
        if (marking.Wait() != 0) throw std::runtime_error("The device was not marked.\n" + marking.Errors());
        std::vector<std::string> words{ToText(seed)};
        if (isHostile) words.push_back("hostile");
        Lists::Append(words, {"--profile", std::string(profile)});
        process = &journey.Start("match-client", words);
        const auto signedIn = process->ReadLineWith("SignedIn(");
        if (!signedIn) throw std::runtime_error("The client did not sign in.\n" + process->Errors());
        id = signedIn->substr(signedIn->find('(') + 1, signedIn->find(')') - signedIn->find('(') - 1);
    }

    /// Enters the match with its seat's session, through a relay that loses this share of the packets each way and
    /// holds each of the others up to the delay.
    void Join(const PlacedMatch& match, double lossShare = 0, std::chrono::milliseconds mostDelay = {}) {
        const auto seat = std::ranges::find(match.seats, id, &Seat::id);
        ASSERT_NE(seat, match.seats.end());
        relay = std::make_unique<LossyRelay>(match.port, lossShare);
        relay->SetMostDelay(mostDelay);
        process->WriteLine(Format("join 127.0.0.1 {0} {1}", relay->Port(), seat->playerSessionId));
    }

    long long BytesToIt() const { return relay ? relay->BytesToClients() : 0; }

    Process* process = nullptr;
    std::string id;
    std::unique_ptr<LossyRelay> relay;
};

/// The developer's placement of a match of these players, north first, without matchmaking; the client asks.
PlacedMatch PlaceMatch(Side& asker, const std::vector<std::string>& ids) {
    asker.process->WriteLine(Format("place {0} {1}", ids[0], ids[1]));
    const auto line = asker.process->ReadLineWith("Placed ");
    if (!line) throw std::runtime_error("No placement.\n" + asker.process->Errors());
    const Json answer = Json::Parse(line->substr(line->find("Placed ") + 7));
    PlacedMatch match;
    match.gameSessionId = answer["GameSessionId"].ToText();
    match.port = answer["Port"].As<int>();
    for (const Json& player : answer["PlayerSessions"].Items()) {
        match.seats.push_back({player["PlayerId"].ToText(), player["PlayerSessionId"].ToText()});
    }
    if (match.seats.size() != ids.size()) throw std::runtime_error("A placement of other seats.\n" + *line);
    return match;
}

/// Who plays a side: the profile of its device, its client's seed, and whether it cheats.
struct SidePlayer {
    std::string_view profile;
    int seed;
    bool isHostile = false;
};

/// Two match clients of new veterans, signed in on a local backend that takes the developer commands, and the match
/// that the first placed for them, the first on north; neither has joined it yet.
struct TwoSides {
    explicit TwoSides(SidePlayer firstPlayer = {"first", 11}, SidePlayer secondPlayer = {"second", 12})
        : backendProcess(StartTakingDeveloperCommands(journey, backend)),
          first(journey, firstPlayer.profile, firstPlayer.seed, firstPlayer.isHostile),
          second(journey, secondPlayer.profile, secondPlayer.seed, secondPlayer.isHostile),
          match(PlaceMatch(first, {first.id, second.id})) {}

    static Process& StartTakingDeveloperCommands(Journey& journey, LocalBackend& backend) {
        journey.Set("devserver.developerCommands", "true");
        return backend.Start();
    }

    std::vector<Side*> Both() { return {&first, &second}; }

    Journey journey{kClockSpeed};
    LocalBackend backend{journey};
    Process& backendProcess;
    Side first;
    Side second;
    const PlacedMatch match;
};

/// From the moment the clients join: the real time, and the server's peak memory, as long as it can be read.
struct Watch {
    explicit Watch(const Process& backend) : backend(&backend) {}

    void Look() {
        if (const std::vector<int> running = MatchServerIds(*backend); server == 0 && !running.empty()) {
            server = running.front();
        }
        if (server != 0) peakKilobytes = std::max(peakKilobytes, PeakKilobytes(server));
    }

    double RealSeconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    const Process* backend;
    int server = 0;
    int peakKilobytes = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    double realSeconds = 0;
};

/// Waits for both clients' results while it watches the server.
void PlayToTheEnd(Watch& watch, std::vector<Side*> sides) {
    const bool ended = WaitFor(
        [&] {
            watch.Look();
            return std::ranges::all_of(sides, [](Side* side) { return !side->process->IsRunning(); });
        },
        kMatchLimit);
    EXPECT_TRUE(ended) << "the match did not end";
    watch.realSeconds = watch.RealSeconds();
}

/// The digests of a log, "Turn(N) end, NORTH cost ...", in order.
std::vector<std::string> Digests(std::string_view log) {
    std::vector<std::string> digests;
    for (const std::string& line : LinesWith(log, "Turn(")) {
        if (Text::Contains(line, ") end, NORTH cost ")) digests.push_back(line);
    }
    return digests;
}

std::vector<std::string> ServerDigests(const Process& backend) {
    return Digests(backend.Errors());
}

std::vector<std::string> ClientDigests(const Process& client) {
    return Digests(client.Output());
}

/// The last fighting phase ends with the match, without the pause in which the units come to rest, so of its digest
/// only the sides' part (cost and nexus) is compared; every other one entire.
void ExpectSameDigests(const Process& backend, const std::vector<Side*>& sides) {
    const auto sidesOnly = [](std::vector<std::string> digests) {
        if (!digests.empty()) digests.back() = digests.back().substr(0, digests.back().rfind(';') + 1);
        return digests;
    };
    const std::vector<std::string> server = ServerDigests(backend);
    EXPECT_GE(server.size(), 2u);
    for (Side* side : sides) EXPECT_EQ(sidesOnly(ClientDigests(*side->process)), sidesOnly(server));
}

/// Both clients hold what the server held at the end of every fighting phase, and each has its one result, the two of
/// them one match's.
void ExpectSameMatch(const Process& backend, const std::vector<Side*>& sides) {
    ExpectSameDigests(backend, sides);
    std::multiset<std::string> ends;
    for (const Side* side : sides) {
        EXPECT_EQ(CountLines(*side->process, "Client My Player Start Type(NewGame)"), 1);
        const auto result = LinesWith(side->process->Output(), "Result(");
        ASSERT_EQ(result.size(), 1u);
        ends.insert(result.front());
    }
    EXPECT_TRUE(ends == std::multiset<std::string>({"Result(WIN)", "Result(LOSE)"}) ||
                ends == std::multiset<std::string>({"Result(DRAW)", "Result(DRAW)"}))
        << Text::Join(ends, ", ");
}

void Report(std::string_view name, const Watch& watch, const std::vector<Side*>& sides) {
    const double gameSeconds = watch.realSeconds * kClockSpeed;
    for (Side* side : sides) {
        std::printf("%s: %.0f bytes a second of game time to a client (%lld bytes in %.0f s)\n",
                    std::string(name).c_str(), static_cast<double>(side->BytesToIt()) / gameSeconds, side->BytesToIt(),
                    gameSeconds);
    }
    std::printf("%s: the match server's peak memory (VmHWM) %d kB\n", std::string(name).c_str(), watch.peakKilobytes);
}

// Two client processes play a whole match against duelgate-match; at the end of every fighting phase, monster turns
// included, both hold the server's costs, nexus hit points and units.
TEST(match, two_clients) {
    TwoSides sides;
    Watch watch(sides.backendProcess);
    sides.first.Join(sides.match);
    sides.second.Join(sides.match);
    PlayToTheEnd(watch, sides.Both());

    ExpectSameMatch(sides.backendProcess, sides.Both());
    // A monster turn was played to its end, and its digest is among those compared.
    const std::vector<std::string> monsterEnds = LinesWith(sides.backendProcess.Errors(), "## MonsterPhase ");
    const auto monsterTurn =
        std::ranges::find_if(monsterEnds, [](const std::string& line) { return Text::Contains(line, " After ##"); });
    ASSERT_NE(monsterTurn, monsterEnds.end());
    const std::string turn = Text::Split(*monsterTurn, ' ')[2];
    EXPECT_THAT(ClientDigests(*sides.first.process),
                testing::Contains(testing::StartsWith(Format("Turn({0}) end", turn))));
    Report("match.two_clients", watch, sides.Both());
    EXPECT_LE(watch.peakKilobytes, 40 * 1024);
    for (const Side* side : sides.Both()) {
        EXPECT_LE(static_cast<double>(side->BytesToIt()) / (watch.realSeconds * kClockSpeed), 10 * 1024);
    }
}

// The same at a fifth of the packets lost each way, and the rest held up to 40 ms, so that some overtake others:
// reliable messages are sent again, the unreliable state comes to agree, and the match ends as one for both.
TEST(match, two_clients_at_a_fifth_lost) {
    constexpr double kLossShare = 0.2;
    TwoSides sides;
    Watch watch(sides.backendProcess);
    sides.first.Join(sides.match, kLossShare, 40ms);
    sides.second.Join(sides.match, kLossShare, 40ms);
    PlayToTheEnd(watch, sides.Both());

    ExpectSameMatch(sides.backendProcess, sides.Both());
    for (const Side* side : sides.Both()) {
        const LossyRelay& relay = *side->relay;
        const int lost = relay.LostCount();
        EXPECT_NEAR(1.0 * lost / (lost + relay.PassedCount()), kLossShare, 0.03);
        EXPECT_GT(relay.OvertakenCount(), 0);
        std::printf("match.two_clients_at_a_fifth_lost: %d packets passed, %d lost, %d overtaken\n",
                    relay.PassedCount(), lost, relay.OvertakenCount());
    }
    std::printf("match.two_clients_at_a_fifth_lost: %.0f s of real time\n", watch.realSeconds);
    Report("match.two_clients_at_a_fifth_lost", watch, sides.Both());
}

// Strangers on sixteen addresses ask the match server for connections from the match's placement on and never confirm
// one, as a script that fills each new match server's places would: some bring no cookie, some a forged one, and some
// the cookie that their address was given. The players join three seconds into that and play the match to its end.
TEST(match, two_clients_while_strangers_never_confirm_their_connects) {
    constexpr int kAddresses = 16;
    constexpr auto kInterval = 250ms;
    TwoSides sides;
    UnconfirmedConnects strangers(sides.match.port, kAddresses, kInterval);
    // Three seconds of them, by the rounds they sent.
    ASSERT_TRUE(WaitFor([&] { return strangers.RoundCount() >= 3s / kInterval; }));
    Watch watch(sides.backendProcess);
    sides.first.Join(sides.match);
    sides.second.Join(sides.match);
    PlayToTheEnd(watch, sides.Both());

    ExpectSameMatch(sides.backendProcess, sides.Both());
    std::printf(
        "match.two_clients_while_strangers_never_confirm_their_connects: %d connects sent, %d addresses given "
        "cookies, %d connects taken up without one, %d with a forged one, %d with their own\n",
        strangers.SentCount(), strangers.CookieCount(), strangers.TakenWithoutCookie(),
        strangers.TakenWithForgedCookie(), strangers.TakenWithCookie());
    EXPECT_EQ(strangers.CookieCount(), kAddresses);
    EXPECT_GT(strangers.TakenWithCookie(), 0);
    EXPECT_EQ(strangers.TakenWithoutCookie(), 0);
    EXPECT_EQ(strangers.TakenWithForgedCookie(), 0);
}

/// A connection of the journey's own to the match server, over the real wire, that speaks the handshake by hand.
class Intruder {
public:
    explicit Intruder(const PlacedMatch& match) : line(ConnectOverUdp(match.address, match.port, 10)) {
        bool isConnected = false;
        EXPECT_TRUE(WaitFor([&] {
            while (const auto arrival = line->Poll())
                isConnected = arrival->kind == Transport::Arrival::Kind::Connected;
            return isConnected;
        }));
    }

    template <class Body>
    void Send(GameNetMsgType type, const Body& body) {
        line->Send(0, MessageOf(type, body), Reliability::Reliable);
        line->Flush();
    }
    void Send(WireMessage type) {
        line->Send(0, MessageOf(type), Reliability::Reliable);
        line->Flush();
    }

    /// What the server sent in the next real seconds.
    std::vector<std::string> Heard(Limit limit = 1s) {
        std::vector<std::string> packets;
        (void)WaitFor(
            [&] {
                while (const auto arrival = line->Poll()) {
                    if (arrival->kind == Transport::Arrival::Kind::Packet) packets.push_back(arrival->packet);
                }
                return false;
            },
            limit);
        return packets;
    }

    /// Connects with these values and answers the server's reply to it.
    std::vector<std::string> Ask(EInGameStart type, const std::string& id, const std::string& session) {
        Send(GameNetMsgType::C2S_ConnectRequest, ConnectMessage{type, id, session});
        return Heard();
    }

private:
    std::unique_ptr<Transport> line;
};

const std::string kRefused = MessageOf(GameNetMsgType::S2C_ConnectResult, BooleanMessage{false});

// One client cheats with every command and value that its side may not use, and strangers knock with stolen and
// missing sessions and ask to be served unadmitted; nothing that the server holds changes, the other client plays on,
// and the match reaches its result.
TEST(match, hostile) {
    TwoSides sides({"cheat", 31, true}, {"honest", 32});
    // The replication layer drops, and logs, the request for a player object of a connection that is not ready.
    sides.journey.ExpectProblem("is dropped: the connection is not ready");
    Side& hostile = sides.first;
    Side& other = sides.second;
    const PlacedMatch& match = sides.match;
    const Seat& cheat = match.seats[0];
    const Seat& honest = match.seats[1];

    // Before anyone is admitted: a connection that never asked to be admitted is heard but not served.
    {
        Intruder early(match);
        early.Send(GameNetMsgType::C2S_GameDataRequest, DummyMessage());
        early.Send(GameNetMsgType::C2S_ReconnectEnd, ReconnectEndMessage{honest.id});
        early.Send(WireMessage::Ready);
        early.Send(WireMessage::AskForPlayer);
        EXPECT_THAT(early.Heard(), IsEmpty());
    }

    Watch watch(sides.backendProcess);
    hostile.Join(match);
    other.Join(match);
    ASSERT_TRUE(other.process->ReadLineWith("Side(", 2min));
    ASSERT_TRUE(hostile.process->ReadLineWith("Side(", 2min));

    // Strangers: each seat's session under the other's id, a reconnect without a session, and the honest player's own
    // credentials while that player is connected.
    for (const auto& [type, id, session] : std::vector<std::tuple<EInGameStart, std::string, std::string>>{
             {EInGameStart::NewGame, cheat.id, honest.playerSessionId},
             {EInGameStart::NewGame, honest.id, cheat.playerSessionId},
             {EInGameStart::Reconnect_InGameSceneStay, honest.id, ""},
             {EInGameStart::Reconnect_NewStartApp, cheat.id, honest.playerSessionId},
             {EInGameStart::NewGame, honest.id, honest.playerSessionId},
         }) {
        SCOPED_TRACE(Format("{0} {1}", NameOf(type), id));
        Intruder stranger(match);
        EXPECT_EQ(stranger.Ask(type, id, session), std::vector<std::string>{kRefused});
        stranger.Send(GameNetMsgType::C2S_GameDataRequest, DummyMessage());
        stranger.Send(WireMessage::Ready);
        stranger.Send(WireMessage::AskForPlayer);
        EXPECT_THAT(stranger.Heard(), IsEmpty());
    }

    PlayToTheEnd(watch, sides.Both());
    ExpectSameDigests(sides.backendProcess, sides.Both());
    for (const Side* side : sides.Both()) EXPECT_EQ(LinesWith(side->process->Output(), "Result(").size(), 1u);

    std::set<std::string> kept;
    for (const std::string& line : LinesWith(hostile.process->Output(), "Cheat(")) {
        EXPECT_THAT(line, testing::EndsWith(" kept"));
        kept.insert(line.substr(0, line.find(')') + 1));
    }
    for (const char* name :
         {"Cheat(place_outside_the_standby)", "Cheat(place_a_key_not_in_the_slot)", "Cheat(place_in_battle_state)",
          "Cheat(place_on_the_enemy_half)", "Cheat(place_off_the_field)", "Cheat(place_at_nan)",
          "Cheat(place_from_no_slot)", "Cheat(cast_from_a_free_stone)", "Cheat(cast_none)",
          "Cheat(reroll_outside_the_standby)"}) {
        EXPECT_TRUE(kept.contains(name)) << name;
    }
    std::printf("match.hostile: %zu kinds of cheat sent, %zu lines\n", kept.size(),
                LinesWith(hostile.process->Output(), "Cheat(").size());
    for (const std::string& name : kept) std::printf("  %s\n", name.c_str());

    // Neither client sees the other side do what its rules forbid, nor learns what they keep from it.
    for (const Side* side : sides.Both()) EXPECT_THAT(LinesWith(side->process->Output(), "Opponent("), IsEmpty());

    // A stone's spell reaches its own side's client alone: the other learns only that the stone is filled, until the
    // spell is cast, which it sees.
    const auto fieldOf = [](const Side& side) {
        const std::vector<std::string> lines = LinesWith(side.process->Output(), "Side(");
        return lines.empty() ? std::string() : lines.front().substr(5, lines.front().find(')') - 5);
    };
    const auto buttons = [](const Side& side, const std::string& field) {
        std::multiset<std::string> keys;
        for (const std::string& line :
             LinesWith(side.process->Errors(), Format("RpcSetSpellButton, Field({0})", field))) {
            const size_t key = line.find("Key(") + 4;
            keys.insert(line.substr(key, line.find(')', key) - key));
        }
        return keys;
    };
    const std::string honestField = fieldOf(other);
    const std::multiset<std::string> seenByCheat = buttons(hostile, honestField);
    const std::multiset<std::string> ownButtons = buttons(other, honestField);
    const size_t placed = ownButtons.size() - ownButtons.count("None");
    EXPECT_EQ(ownButtons.count("Filled"), 0u);
    EXPECT_EQ(seenByCheat.count("Filled"), placed);
    EXPECT_EQ(seenByCheat.count("None"), seenByCheat.size() - placed);
    const std::string honestCast = Format("Cast({0} ", honestField);
    if (!LinesWith(other.process->Output(), honestCast).empty()) {
        EXPECT_THAT(LinesWith(hostile.process->Output(), honestCast), testing::Not(IsEmpty()));
    }
    std::printf("match.hostile: the honest side placed %zu spells and cast %zu\n", placed,
                LinesWith(other.process->Output(), honestCast).size());

    // The hand travels to its owner alone.
    EXPECT_THAT(LinesWith(hostile.process->Errors(), Format("RpcSetHandCard, PlayerId({0})", honest.id)), IsEmpty());
    EXPECT_THAT(LinesWith(hostile.process->Errors(), Format("RpcSetHandCard, PlayerId({0})", cheat.id)),
                testing::Not(IsEmpty()));
    Report("match.hostile", watch, sides.Both());
}

}  // namespace
}  // namespace duelgate::test
