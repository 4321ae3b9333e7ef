#include <gmock/gmock.h>

#include "journeys/Journey.h"

namespace duelgate::test {
namespace {

constexpr std::string_view kHint = "TakeRewardUI/Hint";
constexpr std::string_view kAnywhere = "@540,420";

/// Taps whenever the screen asks for a tap, until the selector shows.
void TapUntil(Client& player, std::string_view selector) {
    for (int taps = 0; !player.Shows(selector); player.Pause(0.2)) {
        if (!player.Shows(kHint)) continue;
        ASSERT_LT(++taps, 12) << selector;
        player.Tap(kAnywhere);
    }
}

/// Once the screen asks for a tap, and its hint has faded in, a picture.
void ShotWhenAsked(Client& player, std::string_view shot) {
    player.Wait(kHint);
    player.Pause(1.8);
    player.Shot(shot);
}

/// Taps whenever the screen asks for a tap, until it has closed.
void Closes(Client& player) {
    for (int taps = 0; player.Shows("TakeRewardUI"); player.Pause(0.2)) {
        if (!player.Shows(kHint)) continue;
        ASSERT_LT(++taps, 12);
        player.Tap(kAnywhere);
    }
}

TEST(journey, rewards) {
    Journey journey(2);
    journey.driverProgram = "rewards-driver";
    journey.Set("client.firstScene", "RewardEntry");
    Client player = journey.StartClient();
    player.WaitScene("Rewards");

    // A trophy: its opening, then gold, pieces, a card, a card turned partly into gold, and the grid.
    player.Tap("Menu/Trophy");
    player.Pause(0.5);
    player.Shot("1-trophy");
    ShotWhenAsked(player, "2-trophy-open");
    TapUntil(player, "TakeRewardUI/Money/Item/~+140");
    ShotWhenAsked(player, "3-gold");
    TapUntil(player, "TakeRewardUI/Piece/~Pieces");
    ShotWhenAsked(player, "4-pieces");
    TapUntil(player, "TakeRewardUI/Card/Item/~Tide Singer");
    ShotWhenAsked(player, "5-card");
    player.Tap(kAnywhere);
    player.Pause(0.5);
    ShotWhenAsked(player, "6-card-taken");
    TapUntil(player, "TakeRewardUI/Card/Converted");
    ShotWhenAsked(player, "7-card-converted");
    TapUntil(player, "TakeRewardUI/Result");
    ShotWhenAsked(player, "8-grid");
    Closes(player);

    // A box with an emoticon that came as gold.
    player.Tap("Menu/Box");
    player.Pause(0.5);
    player.Shot("9-box");
    player.Wait(kHint);
    player.Tap(kAnywhere);
    player.Pause(0.6);
    player.Shot("10-box-taken");
    TapUntil(player, "TakeRewardUI/Emoticon/Converted");
    player.Pause(1.5);
    player.Shot("11-emoticon-gold");
    TapUntil(player, "TakeRewardUI/Result");
    ShotWhenAsked(player, "12-box-grid");
    Closes(player);

    player.Tap("Menu/Gems");
    ShotWhenAsked(player, "13-gems");
    Closes(player);

    player.Tap("Menu/Legend");
    ShotWhenAsked(player, "14-legend");
    player.Tap(kAnywhere);
    player.Pause(3);
    player.Shot("15-legend-taken");
    Closes(player);

    player.Tap("Menu/Emoticons");
    player.Pause(1);
    player.Shot("16-emoticon");
    Closes(player);

    // Two rewards in a row: the screen stays up between them.
    player.Tap("Menu/Chain");
    ShotWhenAsked(player, "17-chain-gold");
    TapUntil(player, "TakeRewardUI/Money/Item/~+30");
    ShotWhenAsked(player, "18-chain-gems");
    Closes(player);

    // The back key moves the rewards on as taps do, through both of a chain.
    player.Tap("Menu/Chain");
    for (int presses = 0; player.Shows("TakeRewardUI"); player.Pause(0.2)) {
        if (!player.Shows(kHint)) continue;
        ASSERT_LT(++presses, 12);
        player.Back();
    }

    // The same in Korean.
    player.Tap("Menu/Korean");
    player.Tap("Menu/Trophy");
    TapUntil(player, "TakeRewardUI/Piece/~조각");
    ShotWhenAsked(player, "19-pieces-korean");
    TapUntil(player, "TakeRewardUI/Result");
    ShotWhenAsked(player, "20-grid-korean");
    Closes(player);
}

}  // namespace
}  // namespace duelgate::test
