#include <future>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "journeys/ComputerMatch.h"
#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/text/Format.h"

namespace duelgate::test {
namespace {

/// The middle of the north's half in the world, and a free spot of the south's half nearer the middle of the field.
constexpr std::string_view kNorthHalf = "@0,0,-14";
constexpr std::string_view kSouthMove = "@0,0,8";

/// A spot of the side's own half for each card, apart from the others: a building or a refused card stays in the way.
std::string OwnSpot(std::string_view side, int card) {
    return Format("@{0},0,{1}", 3 * (card - 3), side == "south" ? 14 : -14);
}

/// A developer's placement of a match of these players, north first, by a signed-in client of a third account.
void PlaceMatch(Journey& journey, const std::string& north, const std::string& south) {
    Process& placer = journey.Start("match-client", {"1", "--profile", "placer"});
    if (!placer.ReadLineWith("SignedIn(")) throw std::runtime_error("The placer did not sign in.\n" + placer.Errors());
    placer.WriteLine(Format("place {0} {1}", north, south));
    if (!placer.ReadLineWith("Placed ")) throw std::runtime_error("No placement.\n" + placer.Errors());
    placer.CloseInput();
}

/// Places a unit with a lock on the side's own half; answers the water that is left.
int PlaceOwnUnit(Client& player, std::string_view side) {
    const std::optional<int> left = PlaceUnit(
        player, Water(player), [side](int card) { return OwnSpot(side, card); }, "IngameUI_UnitLockBtn/Group");
    if (left) return *left;
    throw std::runtime_error(Format("No hand that the water paid for held a unit:\n{0}", player.Do({"tree"})));
}

/// Where the object shows, in canvas units from the bottom.
float ScreenHeight(Client& player, std::string_view selector) {
    const std::string tree = player.Do({"tree", selector});
    const size_t at = tree.find('@');
    if (at == std::string::npos) throw std::runtime_error(Format("{0} does not show:\n{1}", selector, tree));
    return std::stof(tree.substr(tree.find(',', at) + 1));
}

/// Once the standby is open, sets a spell of the hand, as the game's log of it tells, on the south's right stone. A
/// hand without a spell is rerolled while a reroll leaves some water, three times at most, so that the standby's time
/// holds the steps; a spell that the water does not pay for stays in the hand for the next standby's water. `water` is
/// what the side holds before, and then after; answers whether the spell is on the stone.
bool SpellOnStone(Client& south, int& water) {
    for (int rerolls = 0;; ++rerolls) {
        const std::vector<std::string> hand = HandOf(south.GetProcess());
        bool holdsSpell = false;
        for (size_t slot = 0; slot < hand.size(); ++slot) {
            if (!hand[slot].starts_with('S')) continue;
            holdsSpell = true;
            if (CardCost(hand[slot]) > water) continue;
            const int spell = static_cast<int>(slot) + 1;
            const auto onStone = [spell](int card) { return card == spell ? std::string("South/RightStone") : ""; };
            if (!PlayCardsUntil(south, onStone, "RightSpell/Button")) continue;
            water -= CardCost(hand[slot]);
            return true;
        }
        if (holdsSpell || water <= kRerollCost || rerolls == 3) return false;
        Reroll(south);
        water -= kRerollCost;
    }
}

/// Until the turn has come, or gone.
void WaitForTurn(Client& player, int turn) {
    for (int tries = 0; std::stoi(player.Text("TopBar/Nexus/Turn/Number")) < turn; ++tries) {
        if (tries == 600) throw std::runtime_error(Format("Turn {0} does not come", turn));
        player.Pause(0.5);
    }
}

/// Until the banner of the next phase has come and gone.
void WaitForBanner(Client& player) {
    player.Do({"wait", "TurnBanner/Plate", "within", "240"});
    player.WaitGone("TurnBanner/Plate");
}

// Two veterans play a match of the real match server by pointer alone. The battle button takes each to its placed
// seat through the loading screen; in the first standby the south player places a unit, moves it, locks it, sets a
// spell on a stone and rerolls the hand (first, where it holds no spell), while the north player places one, and both
// complete; the monster turn's battle plays out and both hold the same nexus hit points; in the next standby the north
// player sends an emoticon, which the south player sees; in the next battle the south player casts at the north's half;
// once the flag shows, the south player surrenders: the south loses, the north wins. Each sees the field from its own
// side. Whatever the deal, each rerolls a hand without a unit, and a spell that the first standby does not reach goes
// on the stone in the first later standby that has one, and is cast in the battle that follows it.
TEST(journey, match) {
    // At the game's own pace: the first standby holds all of the south player's steps and the north's, which on a
    // loaded machine take longer than the 15 s that a standby lasts on a doubled clock.
    Journey journey(1);
    journey.Set("devserver.developerCommands", "true");
    journey.Set("client.developerMatch", "true");
    LocalBackend backend(journey);
    backend.Start();

    Client north = EnterLobby(journey, "north");
    Client south = EnterLobby(journey, "south");
    PlaceMatch(journey, SignedInId(north.GetProcess()), SignedInId(south.GetProcess()));

    north.Tap("Home/UserInfo/Battle");
    south.Tap("Home/UserInfo/Battle");
    south.WaitScene("LoadingScene");
    south.Shot("1-loading");
    for (Client* player : {&north, &south}) player->WaitScene("InGameIntro");
    for (Client* player : {&north, &south}) player->Wait("TurnBanner/Plate");
    south.Shot("2-south-banner");
    for (Client* player : {&north, &south}) player->WaitGone("TurnBanner/Plate");
    south.Shot("2-south-standby");
    north.Shot("2-north-standby");
    // Each side's own half lies nearer the bottom of its screen.
    EXPECT_LT(ScreenHeight(south, "Map/South/Ground"), ScreenHeight(south, "Map/North/Ground"));
    EXPECT_LT(ScreenHeight(north, "Map/North/Ground"), ScreenHeight(north, "Map/South/Ground"));
    EXPECT_EQ(south.Text("TopBar/Nexus/MyName"), north.Text("TopBar/Nexus/OtherName"));

    // Both players play the first standby at once, as two people would: the north player a unit on its own half; the
    // south player places, moves, locks, rerolls, and a spell on a stone. Either rerolls a hand without a unit.
    std::future<void> northPlays = std::async(std::launch::async, [&north] {
        PlaceOwnUnit(north, "north");
        north.Shot("8-north-placed");
    });
    int water = PlaceOwnUnit(south, "south");
    south.Shot("3-south-placed");
    EXPECT_FALSE(south.Refusal({"wait", "Resources/Units/~1 / 8"}, 30));
    const float placedAt = ScreenHeight(south, "IngameUI_UnitLockBtn");
    south.Drag("IngameUI_UnitLockBtn", kSouthMove);
    // Nearer the middle of the field, higher on the screen, once the server has moved it.
    for (int polls = 0; polls < 120 && ScreenHeight(south, "IngameUI_UnitLockBtn") <= placedAt + 60; ++polls) {
        south.Pause(0.25);
    }
    EXPECT_GT(ScreenHeight(south, "IngameUI_UnitLockBtn"), placedAt + 60);
    south.Shot("4-south-moved");
    south.Tap("IngameUI_UnitLockBtn");
    south.Pause(0.5);
    south.Shot("5-south-locked");
    // The spell goes on a stone; a hand without one is rerolled, and a spell that the first standby's rerolls do not
    // reach goes on in a later standby. A hand that no reroll has replaced yet is rerolled after its spell has gone on
    // the stone, so that no spell is thrown away: the veteran's units cost at most 3 and its spells 2, which leaves
    // water for the reroll.
    bool spellSet = SpellOnStone(south, water);
    if (spellSet) south.Shot("7-south-spell-on-stone");
    if (CountLines(south.GetProcess(), "RpcSetAllHandCard, ") == 1) {
        ASSERT_GE(water, kRerollCost) << "The unit and the spell left no water for a reroll";
        Reroll(south);
    }
    south.Shot("6-south-rerolled");
    EXPECT_FALSE(south.Shows("LobbyMessageUI"));
    northPlays.get();
    EXPECT_EQ(std::stoi(south.Text("TopBar/Nexus/Turn/Number")), 1) << "the first standby ran out before its steps";
    north.Tap("BottomUI/Band/Complete");
    south.Tap("BottomUI/Band/Complete");

    // The monster turn's battle.
    for (Client* player : {&north, &south}) WaitForBanner(*player);
    south.WaitGone("BossFx/Spawn");
    south.Pause(1);
    south.Shot("9-south-monster-battle");
    north.Shot("9-north-monster-battle");

    // The next standby: the north player's emoticon shows on both screens.
    for (Client* player : {&north, &south}) WaitForTurn(*player, 2);
    for (Client* player : {&north, &south}) WaitForBanner(*player);
    south.Shot("10-south-after-the-monster");
    north.Shot("10-north-after-the-monster");
    EXPECT_EQ(south.Text("TopBar/Nexus/Mine/Value"), north.Text("TopBar/Nexus/Other/Value"));
    EXPECT_EQ(south.Text("TopBar/Nexus/Other/Value"), north.Text("TopBar/Nexus/Mine/Value"));
    north.Tap("BottomUI/Band/Emoticon");
    north.Wait("EmoticonDeck/Slot1");
    north.Shot("11-north-emoticons");
    north.Tap("EmoticonDeck/Slot1");
    north.Wait("MyEmoticon/Emoticon");
    south.Wait("OtherEmoticon/Emoticon");
    north.Shot("12-north-emoticon");
    south.Shot("12-south-emoticon");
    // A spell that the first standby did not reach goes on the stone in this standby or a later one.
    for (int turn = 2; !spellSet; ++turn) {
        if (turn > 2) {
            ASSERT_LT(turn, 10) << "No hand held a spell that the water paid for";
            for (Client* player : {&north, &south}) (void)player->Refusal({"tap", "BottomUI/Band/Complete"});
            for (Client* player : {&north, &south}) WaitForTurn(*player, turn);
            for (Client* player : {&north, &south}) WaitForBanner(*player);
        }
        water = Water(south);
        spellSet = SpellOnStone(south, water);
        if (spellSet) south.Shot(Format("7-south-spell-on-stone-in-turn-{0}", turn));
    }
    for (Client* player : {&north, &south}) player->Tap("BottomUI/Band/Complete");

    // The second battle: the south player casts the stone's spell at the north's half. On a loaded machine the
    // standby may have run out before the emoticon, so the battle is the one that follows the band going down.
    south.WaitGone("BottomUI/Band/Complete");
    WaitForBanner(south);
    south.Pause(1);
    south.Tap("RightSpell/Button");
    south.Drag(kNorthHalf, "+0,20");
    south.Pause(0.3);
    south.Shot("13-south-cast");
    south.WaitGone("RightSpell/Button");

    // The standbys end at once until the flag shows.
    for (int tries = 0; !south.Shows("TopBar/Surrender"); ++tries) {
        if (tries == 300) throw std::runtime_error("The flag does not show");
        for (Client* player : {&north, &south}) (void)player->Refusal({"tap", "BottomUI/Band/Complete"});
        south.Pause(1);
    }
    south.Tap("TopBar/Surrender");
    south.Wait("SurrenderPanel/Yes");
    south.Shot("14-south-surrender");
    south.Tap("SurrenderPanel/Yes");
    for (Client* player : {&north, &south}) player->Do({"wait", "Result/Ok", "within", "60"});
    south.Pause(1);
    south.Shot("15-south-result");
    north.Shot("15-north-result");
    EXPECT_EQ(CountLines(south.GetProcess(), "RpcGameEnd, Result(LOSE)"), 1);
    EXPECT_EQ(CountLines(north.GetProcess(), "RpcGameEnd, Result(WIN)"), 1);
}

}  // namespace
}  // namespace duelgate::test
