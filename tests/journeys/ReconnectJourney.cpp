// A player whose link to the match server breaks, once in a standby and once in a battle, and who joins again through
// the reconnect screen, against a match client that plays the other side.
#include <fstream>
#include <map>
#include <regex>
#include <vector>

#include <gmock/gmock.h>

#include "journeys/ComputerMatch.h"
#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/text/Format.h"
#include "platform/text/Json.h"
#include "platform/text/Text.h"
#include "support/LossyRelay.h"

namespace duelgate::test {
namespace {

using namespace std::chrono_literals;

// Slow enough that a link which has gone quiet is given up on (after ten seconds of real time) within a standby.
constexpr double kClockSpeed = 2;
// The match runs about six minutes here; a loaded machine, whose slow frames hold game time back, stretches it.
constexpr Limit kMatchLimit = 600s;
constexpr std::string_view kEnded = "GameEndSequence, the match has ended, Result(";

struct Seat {
    std::string address;
    int port = 0;
    std::string playerSessionId;
};

/// A veteran's account has a deck.
void MarkVeteran(Journey& journey, std::string_view profile) {
    Process& marking = journey.Start("duelgate-devserver", {"veteran", std::string(profile)});
    ASSERT_EQ(marking.Wait(), 0) << marking.Errors();
}

std::string IdIn(const std::optional<std::string>& signedIn) {
    if (!signedIn) throw std::runtime_error("a client did not sign in");
    const size_t open = signedIn->find('(');
    return signedIn->substr(open + 1, signedIn->find(')') - open - 1);
}

/// The developer's placement of the match, north first; the seats by player id.
std::map<std::string, Seat> PlaceMatch(Process& asker, const std::string& north, const std::string& south) {
    asker.WriteLine(Format("place {0} {1}", north, south));
    const auto line = asker.ReadLineWith("Placed ");
    if (!line) throw std::runtime_error("No placement.\n" + asker.Errors());
    const Json answer = Json::Parse(line->substr(line->find("Placed ") + 7));
    std::map<std::string, Seat> seats;
    for (const Json& player : answer["PlayerSessions"].Items()) {
        seats[player["PlayerId"].ToText()] = {"127.0.0.1", answer["Port"].As<int>(),
                                              player["PlayerSessionId"].ToText()};
    }
    return seats;
}

/// The digests "Turn(N) end, NORTH cost ..." of a log, by turn, each from the text on.
std::map<int, std::string> Digests(std::string_view log) {
    static const std::regex kDigest(R"(Turn\((\d+)\) end, NORTH cost .*)");
    std::map<int, std::string> digests;
    for (const std::string& line : Text::Split(log, '\n')) {
        std::smatch found;
        if (std::regex_search(line, found, kDigest)) digests[std::stoi(found[1])] = found[0];
    }
    return digests;
}

/// The hand as the owner's client last heard it by the time the log had this length: the key and level by slot.
std::map<int, std::string> HandIn(std::string_view log) {
    static const std::regex kCard(R"(RpcSetHandCard, PlayerId\(\w*\) HandIdx\((\d)\) CardKey\((\w*)\) Lv\((\d+)\))");
    std::map<int, std::string> hand;
    for (const std::string& line : Text::Split(log, '\n')) {
        std::smatch found;
        if (std::regex_search(line, found, kCard)) hand[std::stoi(found[1])] = found[2].str() + "/" + found[3].str();
    }
    return hand;
}

/// The turn that the player's top bar shows; a turn's number comes with its standby.
int TurnOf(Client& player) {
    return std::stoi(player.Text("TopBar/Nexus/Turn/Number"));
}

/// Cuts the player's link until the reconnect screen offers its button, mends it, and presses the button.
void CutAndRejoin(Client& player, LossyRelay& relay, std::string_view name) {
    relay.SetLossShare(1);
    player.Do({"wait", "Reconnect/Rejoin", "within", "60"});
    player.Shot(Format("{0}-cut", name));
    relay.SetLossShare(0);
    player.Tap("Reconnect/Rejoin");
    player.Do({"wait", "gone", "Reconnect/Window", "within", "60"});
}

// The player's link is cut at the start of a standby: the reconnect screen comes, its button joins the match again
// with the hand, the cost and the units that it had, and the player places a card. In the battle that follows
// the link is cut once more, and after that rejoin too the player's client holds what the server holds at the end of
// every phase, until the match has a result for each side.
TEST(journey, reconnect) {
    Journey journey(kClockSpeed);
    journey.Set("devserver.developerCommands", "true");
    journey.Set("client.firstScene", "RejoinStart");
    journey.driverProgram = "rejoin-driver";
    LocalBackend backend(journey);
    Process& server = backend.Start();

    MarkVeteran(journey, "rival");
    Process& rival = journey.Start("match-client", {"41", "--profile", "rival"});
    const std::string rivalId = IdIn(rival.ReadLineWith("SignedIn("));
    MarkVeteran(journey, "rejoin");
    Client player = journey.StartClient("rejoin");
    Process& client = player.GetProcess();
    const std::string playerId = IdIn(client.ReadLineWith("SignedIn("));

    std::map<std::string, Seat> seats = PlaceMatch(rival, rivalId, playerId);
    ASSERT_EQ(seats.size(), 2u);
    LossyRelay relay(seats[playerId].port, 0);
    {
        std::ofstream seat(journey.Folder() / "profiles" / "rejoin" / "seat");
        seat << "127.0.0.1 " << relay.Port() << ' ' << seats[playerId].playerSessionId << '\n';
    }
    const Seat& rivalSeat = seats[rivalId];
    rival.WriteLine(Format("join {0} {1} {2}", rivalSeat.address, rivalSeat.port, rivalSeat.playerSessionId));

    // The first standby, once its banner has gone: the link is cut at once. The player's client gives the link up
    // only after ten seconds of real time, so the standby may be over by the time the player rejoins.
    player.Do({"wait", "TurnBanner", "within", "120"});
    player.Do({"wait", "gone", "TurnBanner", "within", "30"});
    player.Shot("1-standby");
    const bool isNorth = Text::Contains(client.Errors(), "RpcSetPlayerField , NORTH, isLocalPlayer True");
    const std::string shownHand = player.Text("Hand");
    size_t beforeCut = client.Errors().size();
    CutAndRejoin(player, relay, "2-standby");
    player.Pause(2);
    player.Shot("3-standby-rejoined");
    // The server sent the whole hand again.
    std::map<int, std::string> hand = HandIn(client.Errors().substr(beforeCut));
    EXPECT_EQ(hand.size(), 5u);
    for (const auto& [slot, card] : hand) EXPECT_FALSE(card.starts_with("None/")) << slot;

    // In the standby of a later turn than the one that the rejoin landed in, whichever phase that was, the rejoined
    // client shows the hand that it had, and it plays: a character card onto the own half stands there and counts
    // among the side's units.
    const int rejoinedTurn = TurnOf(player);
    for (int tries = 0; TurnOf(player) <= rejoinedTurn; ++tries) {
        if (tries == 400) throw std::runtime_error(Format("No turn after turn {0} comes", rejoinedTurn));
        player.Pause(0.5);
    }
    player.Do({"wait", "Band/Complete", "within", "90"});
    player.Do({"wait", "gone", "TurnBanner", "within", "30"});
    player.Pause(1);
    EXPECT_EQ(player.Text("Hand"), shownHand);
    // Only a character counts among the units: a building stands without a lock, and a spell needs a free stone, which
    // the towers hold. The own half holds nothing of the player's yet, but a spot refuses a unit near a tower, so each
    // card tries spots well apart from the towers in its back corners. A card that the server took is replaced in the
    // hand, and only the owner's client hears of its own hand. A hand without a character is rerolled: by this turn
    // the side has gathered water for a few rerolls and a unit.
    const size_t beforePlacing = client.Errors().size();
    const std::string handChanged = Format("RpcSetHandCard, PlayerId({0})", playerId);
    const auto tookACard = [&] { return Text::Contains(client.Errors().substr(beforePlacing), handChanged); };
    bool placed = false;
    for (int rerolls = 0; !placed; ++rerolls) {
        const std::vector<std::string> cards = HandOf(client);
        for (size_t slot = 0; slot < cards.size() && !placed; ++slot) {
            if (!IsUnitCard(cards[slot])) continue;
            for (const int x : {0, -3, 3}) {
                if (player.Refusal(
                        {"drag", Format("Hand/Card{0}", slot + 1), Format("@{0},0,{1}", x, isNorth ? -11 : 11)}))
                    continue;
                for (int polls = 0; polls < 20 && !tookACard(); ++polls) player.Pause(0.25);
                if ((placed = tookACard())) break;
            }
        }
        if (placed) break;
        ASSERT_LT(rerolls, 3) << "no character card of the hand was taken: " << player.Text("Hand");
        Reroll(player);
    }
    // The server locks the new character, as the side has room, and the lock brings it into the count.
    EXPECT_FALSE(player.Refusal({"wait", "Resources/Units/~1 /", "within", "30"}));
    player.Shot("4-placed");

    // The battle, once the band has gone down: cut again.
    player.Do({"wait", "gone", "Band/Complete", "within", "60"});
    player.Pause(3);
    player.Shot("5-battle");
    beforeCut = client.Errors().size();
    CutAndRejoin(player, relay, "6-battle");
    player.Pause(2);
    player.Shot("7-battle-rejoined");
    hand = HandIn(client.Errors().substr(beforeCut));
    EXPECT_EQ(hand.size(), 5u);

    ASSERT_TRUE(client.WaitForError(kEnded, kMatchLimit)) << "the match did not end for the player";
    ASSERT_TRUE(rival.Wait(60s)) << "the match did not end for the rival";
    player.Shot("8-result");

    EXPECT_EQ(CountLines(client, "Client My Player Start Type(NewGame)"), 1);
    EXPECT_EQ(CountLines(client, "Client My Player Start Type(Reconnect_InGameSceneStay)"), 2);

    // Every phase end that the player's client saw, after both rejoins too, holds the server's costs, nexus hit
    // points and units; the last, which ends with the match, only its sides' part.
    const std::map<int, std::string> expected = Digests(server.Errors());
    const std::map<int, std::string> seen = Digests(client.Errors());
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(seen.contains(expected.rbegin()->first));
    const size_t sinceLastRejoin = client.Errors().rfind("Type(Reconnect_InGameSceneStay)");
    EXPECT_FALSE(Digests(client.Errors().substr(sinceLastRejoin)).empty());
    const auto sidesOnly = [](const std::string& digest) {
        return digest.substr(0, digest.find(';', digest.find(';') + 1));
    };
    for (const auto& [turn, digest] : seen) {
        SCOPED_TRACE(Format("turn {0}", turn));
        ASSERT_TRUE(expected.contains(turn));
        if (turn == expected.rbegin()->first) {
            EXPECT_EQ(sidesOnly(digest), sidesOnly(expected.at(turn)));
        } else {
            EXPECT_EQ(digest, expected.at(turn));
        }
    }

    const std::string log = client.Errors();
    const size_t at = log.find(kEnded) + kEnded.size();
    const std::string mine = log.substr(at, log.find(')', at) - at);
    const std::string theirs = IdIn(rival.ReadLineWith("Result("));
    const std::map<std::string, std::string> other = {{"WIN", "LOSE"}, {"LOSE", "WIN"}, {"DRAW", "DRAW"}};
    ASSERT_TRUE(other.contains(mine)) << mine;
    EXPECT_EQ(theirs, other.at(mine));
    player.Quit();
}

}  // namespace
}  // namespace duelgate::test
