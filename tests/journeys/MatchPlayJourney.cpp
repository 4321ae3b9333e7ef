#include <gmock/gmock.h>

#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"

namespace duelgate::test {
namespace {

/// Points of the field in the world: each side's own half, and the middle of the other's.
constexpr std::string_view kSouthSpot = "South/Ground";
constexpr std::string_view kSouthMove = "+220,-120";
constexpr std::string_view kNorthSpot = "North/Ground";
constexpr std::string_view kNorthHalf = "North/Ground";

/// A veteran's game, signed in and in the lobby; the first visit asks for the bundles and for a review.
Client EnterLobby(Journey& journey, std::string_view profile) {
    if (journey.Start("duelgate-devserver", {"veteran", std::string(profile)}).Wait() != 0) {
        throw std::runtime_error("The device was not marked.");
    }
    Client player = journey.StartClient(profile);
    player.Wait("MessagePopUp/~File Size");
    player.Tap("MessagePopUp/Yes");
    player.WaitScene("LobbyMain");
    player.Wait("MessagePopUpUI/~Would you rate it?");
    player.Tap("MessagePopUpUI/No");
    player.WaitGone("MessagePopUpUI");
    player.Wait("Home/UserInfo/Battle");
    return player;
}

/// A developer's placement of a match of these players, north first, by a signed-in client of a third account.
void PlaceMatch(Journey& journey, const std::string& north, const std::string& south) {
    Process& placer = journey.Start("match-client", {"1", "--profile", "placer"});
    if (!placer.ReadLineWith("SignedIn(")) throw std::runtime_error("The placer did not sign in.\n" + placer.Errors());
    placer.WriteLine(Format("place {0} {1}", north, south));
    if (!placer.ReadLineWith("Placed ")) throw std::runtime_error("No placement.\n" + placer.Errors());
    placer.CloseInput();
}

/// The first hand card that, dragged to the place, makes the sign show; every card that does not goes back.
std::string PlayCard(Client& player, std::string_view place, std::string_view sign) {
    for (int card = 1; card <= 5; ++card) {
        const std::string name = Format("Hand/Card{0}", card);
        if (player.Refusal({"wait", name})) continue;
        player.Drag(name, place);
        player.Pause(0.5);
        if (player.Shows(sign)) return name;
        player.Shot(Format("try-{0}", card));
    }
    std::printf("%s\n", player.Do({"tree"}).c_str());
    throw std::runtime_error(Format("No card of the hand makes {0} show", sign));
}

/// Where the object shows, in canvas units from the bottom.
float ScreenHeight(Client& player, std::string_view selector) {
    const std::string tree = player.Do({"tree", selector});
    const size_t at = tree.find('@');
    if (at == std::string::npos) throw std::runtime_error(Format("{0} does not show:\n{1}", selector, tree));
    return std::stof(tree.substr(tree.find(',', at) + 1));
}

void WaitForTurn(Client& player, int turn) {
    player.Do({"wait", Format("TopBar/Turn/~{0}", turn), "within", "240"});
}

/// Until the standby's banner has come and gone.
void WaitForStandby(Client& player) {
    player.Do({"wait", "TurnBanner/Plate", "within", "240"});
    player.WaitGone("TurnBanner/Plate");
}

// Two veterans play a match of the real match server by pointer alone. The battle button takes each to its placed
// seat through the loading screen; in the first standby the south player places a unit, moves it, locks it, rerolls
// the hand and sets a spell on a stone, the north player places one, and both complete; the battle is the monster
// turn, in which the south player casts at the north's half; in the next standby the north player sends an emoticon,
// which the south player sees; once the flag shows, the south player surrenders: the south loses, the north wins.
// Each sees the field from its own side.
TEST(journey, match) {
    Journey journey(2);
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

    // The south player's standby: place, move, lock, reroll, and a spell on a stone.
    PlayCard(south, kSouthSpot, "IngameUI_UnitLockBtn/Group");
    south.Shot("3-south-placed");
    EXPECT_EQ(south.Text("Resources/Units/Value"), "1 / 8");
    const float placedAt = ScreenHeight(south, "IngameUI_UnitLockBtn");
    south.Drag("IngameUI_UnitLockBtn", kSouthMove);
    south.Pause(0.5);
    south.Shot("4-south-moved");
    EXPECT_LT(ScreenHeight(south, "IngameUI_UnitLockBtn"), placedAt - 60);
    south.Tap("IngameUI_UnitLockBtn");
    south.Pause(0.5);
    south.Shot("5-south-locked");
    const std::string handBefore = south.Text("BottomUI/Band/Hand");
    south.Tap("BottomUI/Band/Reroll");
    south.Pause(1);
    south.Shot("6-south-rerolled");
    EXPECT_NE(south.Text("BottomUI/Band/Hand"), handBefore);
    PlayCard(south, "RightStone", "RightSpell/Button");
    south.Shot("7-south-spell-on-stone");

    // The north player's standby: a unit on its own half.
    PlayCard(north, kNorthSpot, "IngameUI_UnitLockBtn/Group");
    north.Shot("8-north-placed");
    north.Tap("BottomUI/Band/Complete");
    south.Tap("BottomUI/Band/Complete");

    // The monster turn's battle: the south player casts the stone's spell at the north's half.
    south.Do({"wait", "MonsterRound/Slots", "within", "60"});
    south.Pause(1);
    south.Shot("9-south-monster-battle");
    north.Shot("9-north-monster-battle");
    south.Tap("RightSpell/Button");
    south.Tap(kNorthHalf);
    south.Pause(0.3);
    south.Shot("10-south-cast");
    south.WaitGone("RightSpell/Button");

    // The next standby: the north player's emoticon shows on both screens.
    for (Client* player : {&north, &south}) WaitForTurn(*player, 2);
    for (Client* player : {&north, &south}) WaitForStandby(*player);
    south.Shot("11-south-after-the-monster");
    north.Shot("11-north-after-the-monster");
    EXPECT_EQ(south.Text("TopBar/Nexus/Mine/Value"), north.Text("TopBar/Nexus/Other/Value"));
    EXPECT_EQ(south.Text("TopBar/Nexus/Other/Value"), north.Text("TopBar/Nexus/Mine/Value"));
    north.Tap("BottomUI/Band/Emoticon");
    north.Wait("EmoticonDeck/Slot1");
    north.Shot("12-north-emoticons");
    north.Tap("EmoticonDeck/Slot1");
    north.Wait("MyEmoticon/Emoticon");
    south.Wait("OtherEmoticon/Emoticon");
    north.Shot("13-north-emoticon");
    south.Shot("13-south-emoticon");

    // The standbys to the turn of the flag end at once.
    for (int turn = 2; turn < 4; ++turn) {
        WaitForTurn(south, turn);
        for (Client* player : {&north, &south}) {
            if (turn > 2) WaitForStandby(*player);
            player->Tap("BottomUI/Band/Complete");
        }
    }
    for (Client* player : {&north, &south}) WaitForTurn(*player, 4);
    WaitForStandby(south);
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
