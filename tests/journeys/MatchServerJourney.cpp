#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include <gmock/gmock.h>

#include "game/core/Crypto.h"
#include "game/match/net/GameNetMessages.h"
#include "journeys/BackendCalls.h"
#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/http/HttpCall.h"
#include "platform/replication/Protocol.h"
#include "platform/replication/Transport.h"
#include "platform/storage/Files.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"
#include "support/Folders.h"
#include "support/FreePort.h"
#include "support/Process.h"
#include "support/RawPeer.h"
#include "support/TempFolder.h"
#include "support/Visitor.h"

namespace duelgate::test {
namespace {

struct Account {
    std::string id;
    std::string token;
};

/// A guest's account, signed up and logged in over the backend's channel.
Account SignUp(const std::string& url, const std::string& deviceId) {
    Visitor visitor(url, {.connectTimeout = kGenerousLimit}, {"SignInToGuestResult", "LogInToGUIDResult"});
    EXPECT_EQ(visitor.Knock(), "connect");
    const auto answer = [&](std::string_view event, const Json& payload, std::string_view result) {
        const std::string note = visitor.Ask(std::string(event), Crypto::Encrypt(payload.Write()));
        const std::string prefix = std::string(result) + ": ";
        EXPECT_TRUE(note.starts_with(prefix)) << note;
        return note.starts_with(prefix) ? Crypto::Decrypt2(note.substr(prefix.size())) : "";
    };
    Account account;
    account.id = answer("RequestSignInToGuest", {{"DeviceID", deviceId}, {"Region", "US"}, {"StoreType", "GOOGLEPLAY"}},
                        "SignInToGuestResult");
    const std::string login = answer(
        "RequestLogInToGUID", {{"ID", account.id}, {"utcOffset", 0}, {"DeviceID", deviceId}}, "LogInToGUIDResult");
    account.token = Json::Parse(login).GetOr("token", "");
    return account;
}

/// One connection to the match server, played by the test message by message.
class Connection {
public:
    explicit Connection(int port) : transport(ConnectOverUdp("127.0.0.1", port, 10)) {}

    /// Sends the connect request once the connection is made, and answers the server's `S2C_ConnectResult`.
    std::optional<bool> Ask(const ConnectMessage& request, Limit connecting = kGenerousLimit) {
        if (!WaitFor([&] { return Pump(), isConnected; }, connecting)) return std::nullopt;
        transport->Send(0, MessageOf(GameNetMsgType::C2S_ConnectRequest, request), Reliability::Reliable);
        if (!Expect(GameNetMsgType::S2C_ConnectResult)) return std::nullopt;
        return WireReader(received.at(GameNetMsgType::S2C_ConnectResult)).Read<BooleanMessage>().result;
    }

    /// Whether a message of that type came, or comes in time; its payload is kept.
    bool Expect(GameNetMsgType type) {
        return WaitFor([&] { return Pump(), received.contains(type); });
    }

    /// Readies the connection, asks for its player object, and tells the server that the client is ready, as the
    /// client's own player object does once it is spawned.
    bool BecomeReady() {
        transport->Send(0, MessageOf(WireMessage::Ready), Reliability::Reliable);
        transport->Send(0, MessageOf(WireMessage::AskForPlayer), Reliability::Reliable);
        if (!WaitFor([&] { return Pump(), ownPlayer != 0; })) return false;
        transport->Send(0, MessageOf(WireMessage::Command, CallIdOf("Player:Cmd:CmdClientReady"), ownPlayer),
                        Reliability::Reliable);
        transport->Flush();
        return true;
    }

private:
    void Pump() {
        transport->Flush();
        while (const auto arrival = transport->Poll()) {
            isConnected |= arrival->kind == Transport::Arrival::Kind::Connected;
            if (arrival->kind != Transport::Arrival::Kind::Packet) continue;
            OpenedMessage message = OpenMessage(arrival->packet);
            const uint16_t type = static_cast<uint16_t>(message.type);
            if (message.type == WireMessage::SpawnCopy) {
                const auto netId = message.payload.Read<uint32_t>();
                if (message.payload.Read<bool>()) ownPlayer = netId;
            }
            if (type >= kFirstCustomMessageId) {
                received[static_cast<GameNetMsgType>(type)] = arrival->packet.substr(kMessageHeaderBytes);
            }
        }
    }

    std::unique_ptr<Transport> transport;
    bool isConnected = false;
    uint32_t ownPlayer = 0;
    std::map<GameNetMsgType, std::string> received;
};

/// Peers that connect to the match server and never ask to be admitted, kept alive meanwhile as an attacker's would be.
class SilentPeers {
public:
    SilentPeers(int port, int count)
        : pump([this, port, count](std::stop_token stop) {
              std::vector<std::unique_ptr<Transport>> lines;
              for (int i = 0; i < count; ++i) lines.push_back(ConnectOverUdp("127.0.0.1", port, 10));
              while (!stop.stop_requested()) {
                  for (const std::unique_ptr<Transport>& line : lines) {
                      line->Flush();
                      while (const auto arrival = line->Poll()) {
                          if (arrival->kind == Transport::Arrival::Kind::Connected) ++connected;
                          if (arrival->kind == Transport::Arrival::Kind::Disconnected) ++dropped;
                      }
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          }) {}

    std::atomic<int> connected = 0;
    std::atomic<int> dropped = 0;

private:
    std::jthread pump;
};

/// A player whose account has a whole deck, as the match needs: a veteran's, made on the device of a profile.
Account SignUpVeteran(Journey& journey, const std::string& url, const std::string& profile) {
    EXPECT_EQ(journey.Start("duelgate-devserver", {"veteran", profile}).Wait(), 0);
    const std::optional<std::string> device = ReadFile(journey.Folder() / "profiles" / profile / "device-id");
    EXPECT_TRUE(device);
    return SignUp(url, Text::Trim(device.value_or("")));
}

/// The index of the first line of the log that holds the text; -1 if none does.
int LineOf(const Process& program, std::string_view text) {
    const std::vector<std::string> lines = Text::Split(program.Errors(), '\n');
    for (int index = 0; index < static_cast<int>(lines.size()); ++index) {
        if (Text::Contains(lines[index], text)) return index;
    }
    return -1;
}

TEST(match, server) {
    Journey journey;
    journey.Set("devserver.developerCommands", "true");
    LocalBackend backend(journey);
    const std::string url = Format("http://127.0.0.1:{0}", backend.Port());
    // The match server logs to the backend's error stream, which the fleet handed it.
    Process& log = backend.Start();
    const Account north = SignUpVeteran(journey, url, "north");
    const Account south = SignUpVeteran(journey, url, "south");
    ASSERT_FALSE(north.token.empty());

    const std::optional<Json> placed = Json::TryParse(Command(
        backend.Port(), "Dev/PlaceMatch", {{"PlayerIds", Json::Array({north.id, south.id})}, {"token", north.token}}));
    ASSERT_TRUE(placed) << "no placement";
    const std::string gameSessionId = placed->Get<std::string>("GameSessionId");
    const int port = placed->Get<int>("Port");
    const std::string northSession = (*placed)["PlayerSessions"][0].Get<std::string>("PlayerSessionId");
    const std::string southSession = (*placed)["PlayerSessions"][1].Get<std::string>("PlayerSessionId");

    // It registers its domain, loads the match, listens, and only then is the match placed.
    ASSERT_TRUE(log.WaitForError(Format("Backend : the match {0} is placed", gameSessionId), kGenerousLimit));
    EXPECT_EQ(CountLines(log, "Regist Domain Success(localhost)"), 1);
    ASSERT_TRUE(log.WaitForError("Complete Activate Gamesession"));
    const int listens = LineOf(log, "InGameNetworkManager : Start Server !!");
    ASSERT_GE(listens, 0);
    EXPECT_LT(LineOf(log, "the match scene InGameIntro is loaded"), listens);
    EXPECT_GT(LineOf(log, "Complete Activate Gamesession"), listens);
    EXPECT_EQ(CountLines(log, northSession), 0);  // The secret is logged masked.

    // Its own session seats a player; the opponent's does not, whoever claims it.
    Connection first(port);
    EXPECT_EQ(first.Ask({EInGameStart::NewGame, north.id, northSession}), true);
    Connection thief(port);
    EXPECT_EQ(thief.Ask({EInGameStart::NewGame, south.id, northSession}), false);
    EXPECT_TRUE(log.WaitForError("PlayerSession(" + south.id + ") does not belong to PlayerSessionId"));

    // With both seated, the backend's profiles and decks come, and both sides are told to set up.
    Connection second(port);
    EXPECT_EQ(second.Ask({EInGameStart::NewGame, south.id, southSession}), true);
    EXPECT_TRUE(first.Expect(GameNetMsgType::S2C_PlayerSetEnd));
    EXPECT_TRUE(second.Expect(GameNetMsgType::S2C_PlayerSetEnd));
    EXPECT_TRUE(WaitFor([&] { return CountLines(log, "## Get Ingame PlayerData_Single") == 2; }));

    // Both clients ready: the match starts with its first standby.
    EXPECT_TRUE(first.BecomeReady());
    EXPECT_TRUE(second.BecomeReady());
    EXPECT_TRUE(log.WaitForError("All player client ready."));
    EXPECT_TRUE(log.WaitForError("## StandbyPhase 1 Begin ##"));

    // Terminated by the fleet, it ends its session and the process, and the fleet forgets the match.
    EXPECT_EQ(Command(backend.Port(), "Dev/TerminateMatch", {{"GameSessionId", gameSessionId}, {"token", north.token}}),
              "SUCCEED");
    EXPECT_TRUE(log.WaitForError("OnProcessTerminate", kGenerousLimit));
    EXPECT_TRUE(log.WaitForError("Release ProcessEnding Success And Quit", kGenerousLimit));
    EXPECT_TRUE(WaitFor([&] {
        return Command(backend.Port(), "Dev/TerminateMatch",
                       {{"GameSessionId", gameSessionId}, {"token", north.token}}) == "ERR_MISMATCH_KEY";
    }));
}

// The server has 16 places, and anyone who can reach its port can take one by connecting. One address holds only a
// few of them; here every peer is on this machine, so that limit is lifted and the peers stand for as many addresses.
// However many peers hold places without asking, two stay free for the match's players, who come in at once; the
// peers lose their places once the admission time has passed, or sooner to make room for a newcomer once they have had
// a second to ask.
TEST(match, peers_that_never_ask_leave_room_for_the_players) {
    constexpr int kPlaces = 16;
    constexpr int kAdmissionSeconds = 3;
    // At the clock's own speed, so that the admission time and this test's waits are the same seconds.
    Journey journey(1);
    journey.Set("devserver.developerCommands", "true");
    journey.Set("backend.matchAdmissionSeconds", ToText(kAdmissionSeconds));
    journey.Set("backend.matchPlacesPerAddress", ToText(kPlaces));
    LocalBackend backend(journey);
    const std::string url = Format("http://127.0.0.1:{0}", backend.Port());
    Process& log = backend.Start();
    const Account north = SignUpVeteran(journey, url, "north");
    const Account south = SignUpVeteran(journey, url, "south");
    const std::optional<Json> placed = Json::TryParse(Command(
        backend.Port(), "Dev/PlaceMatch", {{"PlayerIds", Json::Array({north.id, south.id})}, {"token", north.token}}));
    ASSERT_TRUE(placed) << "no placement";
    const int port = placed->Get<int>("Port");
    ASSERT_TRUE(log.WaitForError("Complete Activate Gamesession", kGenerousLimit));

    SilentPeers silent(port, kPlaces);
    ASSERT_TRUE(WaitFor([&] { return silent.connected == kPlaces && silent.dropped == 2; }));
    // The newest go while every other is younger than its second to ask.
    EXPECT_EQ(CountLines(log, "no place is free"), 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));

    // The players find their places while the peers hold all the others, and are never dropped.
    const auto start = std::chrono::steady_clock::now();
    Connection first(port);
    EXPECT_EQ(
        first.Ask({EInGameStart::NewGame, north.id, (*placed)["PlayerSessions"][0].Get<std::string>("PlayerSessionId")},
                  std::chrono::seconds(1)),
        true);
    Connection second(port);
    EXPECT_EQ(second.Ask(
                  {EInGameStart::NewGame, south.id, (*placed)["PlayerSessions"][1].Get<std::string>("PlayerSessionId")},
                  std::chrono::seconds(1)),
              true);
    const double joined = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("match.peers_that_never_ask_leave_room_for_the_players: both players were admitted in %.2f s\n",
                joined);
    EXPECT_LT(joined, kAdmissionSeconds);
    EXPECT_TRUE(first.Expect(GameNetMsgType::S2C_PlayerSetEnd));
    EXPECT_TRUE(second.Expect(GameNetMsgType::S2C_PlayerSetEnd));

    // The peers that kept theirs lose them at the admission time.
    EXPECT_TRUE(WaitFor([&] { return silent.dropped == kPlaces; }, std::chrono::seconds(8 * kAdmissionSeconds)));
    EXPECT_EQ(CountLines(log, "makes room for a newer one"), 2);
    EXPECT_EQ(CountLines(log, Format("was not admitted within {0} s and is dropped", kAdmissionSeconds)), kPlaces - 4);
    std::this_thread::sleep_for(std::chrono::seconds(kAdmissionSeconds + 1));
    EXPECT_EQ(CountLines(log, "is dropped"), kPlaces - 2);
}

// A bound of the match server that is not a whole number above 0 ends it at its start, with the setting's name.
TEST(match, server_refuses_to_start_with_a_bound_out_of_range) {
    const TempFolder profiles;
    for (const char* value : {"0", "-4", "many"}) {
        SCOPED_TRACE(value);
        Process server(ProgramPath("duelgate-match"),
                       {"-", "-", "0", "0", "--set", "profiles.folder=" + profiles.Path().string(), "--set",
                        Format("backend.matchPlacesPerAddress={0}", value)});
        EXPECT_EQ(server.Wait(), 1);
        EXPECT_THAT(server.Errors(),
                    testing::HasSubstr("expected the setting \"backend.matchPlacesPerAddress\" to be a whole number"));
    }
}

// A match server whose fleet is gone before it could take the ready call ends at once, with a line that says so,
// rather than stay idle on its port for good.
TEST(match, server_whose_fleet_is_gone_ends) {
    const TempFolder folder;
    Process::Options options;
    options.environment = {{"DUELGATE_FLEET", "http://127.0.0.1:1/cluster/"}, {"DUELGATE_FLEET_PROCESS", "secret"}};
    options.workingFolder = folder.Path();
    Process server(ProgramPath("duelgate-match"),
                   {"-", "-", ToText(FreePort()), "1", "DEV", "default", "--set",
                    "profiles.folder=" + (folder / "profiles").string()},
                   options);
    EXPECT_EQ(server.Wait(), 1);
    EXPECT_THAT(server.Errors(), testing::HasSubstr("ProcessReady failure : The fleet does not answer."));
    EXPECT_THAT(server.Errors(),
                testing::HasSubstr("the match server could not start (ProcessReady failed), and ends."));
}

}  // namespace
}  // namespace duelgate::test
