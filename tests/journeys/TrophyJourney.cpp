#include <charconv>
#include <map>
#include <set>

#include <gmock/gmock.h>

#include "journeys/BackendCalls.h"
#include "journeys/CardNames.h"
#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/storage/DataNode.h"
#include "platform/text/Format.h"
#include "platform/text/Json.h"
#include "support/Folders.h"

namespace duelgate::test {
namespace {

// A veteran's trophies, played on the real backend, which a developer of the test steers: it gives trophies, sets the
// rank score and moves the player's clock on, each while the client is closed, so that the lobby's next start reads
// it. A trophy waits through its cool time, a chance trophy is opened for gems and another given up, one is opened
// early for gems, the time box is taken, the rank changes, and the legend trophy gives a legendary card and an
// emoticon. In the end the money and the cards that the client
// showed are those of the backend.

constexpr std::string_view kHint = "TakeRewardUI/Hint";
constexpr std::string_view kAnywhere = "@540,420";

/// What the reward screens showed: each kind of reveal, and the last count of each card and of its pieces, by the
/// card's name, as the client holds them.
struct Revealed {
    std::set<std::string> kinds;
    std::map<std::string, std::string> cardCounts;
    std::map<std::string, std::string> pieceCounts;
};

/// The figure that a text begins with, commas left out; -1, and a failure that names the text, if it begins with none.
int FigureOf(std::string text) {
    std::erase(text, ',');
    int figure = -1;
    if (std::from_chars(text.data(), text.data() + text.size(), figure).ec != std::errc()) {
        ADD_FAILURE() << "No figure in \"" << text << '"';
        return -1;
    }
    return figure;
}

/// What a label shows once it has settled, as a count that runs up does: the same text twice, half a second apart.
std::string Settled(Client& player, std::string_view label) {
    std::string last = player.Text(label);
    for (int tries = 0; tries < 20; ++tries) {
        player.Pause(0.5);
        std::string now = player.Text(label);
        if (now == last && !now.empty()) break;
        last = std::move(now);
    }
    return last;
}

/// Waits for the reward screen, and taps whenever it asks for a tap until it has closed; takes a picture of each step
/// that asks.
void TakeRewards(Client& player, std::string_view shots, Revealed& revealed) {
    player.Wait("TakeRewardUI");
    int taps = 0;
    for (; player.Shows("TakeRewardUI"); player.Pause(0.2)) {
        if (!player.Shows(kHint)) continue;
        ASSERT_LT(taps, 16) << shots;
        player.Pause(0.8);
        player.Shot(Format("{0}-{1}", shots, ++taps));
        for (const char* kind : {"Trophy", "Box", "Money", "Card", "Legend", "Piece", "Emoticon", "Result"}) {
            if (player.Shows(Format("TakeRewardUI/{0}", kind))) revealed.kinds.insert(kind);
        }
        if (player.Shows("TakeRewardUI/Card/Count/Bar/Value")) {
            revealed.cardCounts[player.Text("TakeRewardUI/Card/Item/Name")] =
                Settled(player, "TakeRewardUI/Card/Count/Bar/Value");
        }
        if (player.Shows("TakeRewardUI/Piece/Count/Bar/Value")) {
            const std::string name = player.Text("TakeRewardUI/Piece/Name");
            revealed.pieceCounts[name.substr(0, name.find(" Pieces"))] =
                Settled(player, "TakeRewardUI/Piece/Count/Bar/Value");
        }
        player.Tap(kAnywhere);
    }
    EXPECT_GT(taps, 0) << shots;
}

class TrophyJourney : public DeveloperWorld {
public:
    /// A developer command about the player.
    void Develop(std::string_view name, Json request) {
        request.Set("ID", playerId);
        request.Set("token", developer.token);
        EXPECT_EQ(Command(backend.Port(), name, request), "SUCCEED") << name;
    }
};

TEST(journey, trophy) {
    TrophyJourney world;
    Journey& journey = world.journey;
    Revealed revealed;

    std::optional<Client> player = world.EnterLobby(true);
    // The veteran's game started again, until it shows the lobby.
    const auto enterAgain = [&] {
        player.emplace(journey.StartClient("veteran"));
        player->WaitScene("LobbyMain");
    };
    // A trophy of twelve hours' cool time given and begun, and these seconds of it passed while the game was closed.
    const auto waitOut = [&](const std::string& itemNo, int seconds) {
        world.Develop("Dev/GiveTrophy", {{"ItemNo", itemNo}});
        enterAgain();
        player->Tap("SlotTrophy");
        player->Tap("SlotTrophyInfoPopUp/Start");
        player->Wait("SlotTrophyInfoPopUp/Remain/~11h 59m left");
        player->Quit();
        world.Develop("RequestSetUserAddTime", {{"AddSecond", seconds}});
        enterAgain();
    };
    ASSERT_FALSE(world.playerId.empty());
    player->Shot("0-arrival");
    player->Quit();

    world.Develop("Dev/GiveTrophy", {{"ItemNo", "TRO_0002"}});
    world.Develop("Dev/SetRankScore", {{"RankScore", 400}});
    enterAgain();
    player->Wait("RankUpdatePopUp/Title/~Silver reached!");
    player->Pause(1);
    player->Shot("1-rank");
    EXPECT_EQ(player->Text("RankUpdatePopUp/Score"), "400");
    player->Tap("RankUpdatePopUp/Ok");
    player->WaitGone("RankUpdatePopUp/Window");

    // The slot's trophy begins its cool time.
    player->Tap("SlotTrophy");
    player->Wait("SlotTrophyInfoPopUp/Wait/State/~Off");
    player->Tap("SlotTrophyInfoPopUp/Wait");
    player->Wait("SlotTrophyInfoPopUp/Start");
    player->Pause(0.8);
    player->Shot("2-slot-popup");
    player->Tap("SlotTrophyInfoPopUp/Start");
    player->Wait("SlotTrophy/Time/Label/~0h 59m");
    player->Pause(0.5);
    player->Shot("2-cool-time");
    player->Quit();

    // Four hours later, by the player's clock on the backend, which the lobby's start brings the client to: the cool
    // time has passed, and so has the time box's. A trophy won meanwhile waits beside the taken slot.
    world.Develop("RequestSetUserAddTime", {{"AddSecond", 4 * 3600 + 60}});
    world.Develop("Dev/GiveTrophy", {{"ItemNo", "TRO_0003"}});
    enterAgain();
    player->Wait("TimeBox/Running/Time/~Ready!");
    player->Wait("SlotTrophy/ChancePanel/Remain/~Open now!");
    player->Pause(1);
    player->Shot("3-lobby");

    // The chance trophy, opened for gems.
    player->Wait("ChanceTrophyPopUp/Open/Price/Amount/~36");
    player->Tap("ChanceTrophyPopUp/Open");
    player->Wait("MessagePopUp/Yes");
    player->Pause(0.8);
    player->Shot("3-chance-question");
    player->Tap("MessagePopUp/Yes");
    TakeRewards(*player, "3-chance", revealed);

    // The slot's trophy, through its cool time.
    player->WaitGone("ChanceTrophyPopUp/Window");
    player->Pause(0.5);
    player->Shot("4-slot-ready");
    player->Tap("SlotTrophy");
    TakeRewards(*player, "4-slot", revealed);

    // The time box.
    player->Tap("TimeBox");
    TakeRewards(*player, "5-box", revealed);
    player->Pause(1);
    player->Shot("5-after-box");
    player->Quit();

    world.Develop("Dev/GiveTrophy", {{"ItemNo", "TRO_0003"}});
    world.Develop("Dev/GiveTrophy", {{"ItemNo", "TRO_0004"}});
    enterAgain();

    // The chance trophy, given up.
    player->Wait("ChanceTrophyPopUp/Open/Price/Amount/~72");
    player->Tap("ChanceTrophyPopUp/GiveUp");
    player->Wait("MessagePopUp/Yes");
    player->Pause(0.8);
    player->Shot("6-give-up-question");
    player->Tap("MessagePopUp/Yes");
    player->WaitGone("ChanceTrophyPopUp/Window");

    // The slot's next trophy begins its cool time, and is opened early for gems.
    player->Tap("SlotTrophy");
    player->Wait("SlotTrophyInfoPopUp/Wait/State/~Off");
    player->Tap("SlotTrophyInfoPopUp/Wait");
    player->Tap("SlotTrophyInfoPopUp/Start");
    player->Wait("SlotTrophyInfoPopUp/Remain/~left");
    player->Pause(0.8);
    player->Shot("7-early");
    EXPECT_EQ(player->Text("SlotTrophyInfoPopUp/Open/Price/Amount"), "36");
    player->Tap("SlotTrophyInfoPopUp/Open");
    TakeRewards(*player, "7-early", revealed);
    player->Pause(1);
    player->Shot("8-end");
    EXPECT_EQ(player->Text("MoneyBar/Cash/Amount"), "48");
    player->Quit();

    // A trophy that only waits begins its cool time; nine hours later it is opened early, which asks before it spends
    // the gems.
    waitOut("TRO_0005", 9 * 3600);
    player->Tap("SlotTrophy");
    player->Wait("SlotTrophyInfoPopUp/Remain/~2h 59m left");
    player->Pause(0.8);
    player->Shot("9-waiting-only");
    const int price = FigureOf(Settled(*player, "SlotTrophyInfoPopUp/Open/Price/Amount"));
    EXPECT_EQ(price, 36);
    player->Tap("SlotTrophyInfoPopUp/Open");
    player->Wait("MessagePopUp/~Spend gems");
    player->Pause(0.8);
    player->Shot("9-waiting-only-question");
    player->Tap("MessagePopUp/Yes");
    TakeRewards(*player, "9-waiting-only", revealed);
    player->Pause(1);
    player->Shot("10-end");
    player->Quit();

    // The legend trophy, waited for through its twelve hours: a legendary card and an emoticon.
    waitOut("TRO_0006", 12 * 3600 + 60);
    player->Wait("Home/UserInfo/Battle/~Battle");
    player->Pause(1);
    player->Shot("11-legend-ready");
    player->Tap("SlotTrophy");
    TakeRewards(*player, "11-legend", revealed);
    player->Pause(1);
    player->Shot("12-end");
    EXPECT_THAT(revealed.kinds,
                testing::IsSupersetOf({"Trophy", "Box", "Money", "Piece", "Card", "Legend", "Emoticon", "Result"}));
    const std::string gold = Settled(*player, "MoneyBar/Gold/Amount");
    const std::string gems = Settled(*player, "MoneyBar/Cash/Amount");
    EXPECT_EQ(gems, ToText(48 - price));
    player->Quit();

    // What the client holds is what the backend holds.
    const Session own = LogIn(world.url, world.playerId, ProfileDevice(journey, "veteran"));
    const Json record =
        Json::Parse(Command(world.backend.Port(), "RequestUserInfoData", {{"ID", own.id}, {"token", own.token}}));
    EXPECT_EQ(FigureOf(gold), record.GetOr("MagicInk", -1));
    EXPECT_EQ(FigureOf(gems), record.GetOr("Cash", -1));
    const Json lobby = Json::Parse(Command(world.backend.Port(), "RequestMainLobbyPackedData",
                                           {{"ID", own.id}, {"DeckIndex", 0}, {"token", own.token}}));
    std::map<std::string, std::pair<int, int>> inventory;
    for (const Json& card : lobby["cardInventory"].Items()) {
        inventory[card["cardNo"].ToText()] = {card.GetOr("haveCardCount", -1), card.GetOr("havePieceCount", -1)};
    }
    const std::map<std::string, std::string> cards = CardsByName();
    const auto held = [](const std::string& count) { return FigureOf(count.substr(0, count.find('/'))); };
    ASSERT_FALSE(revealed.cardCounts.empty());
    for (const auto& [name, count] : revealed.cardCounts) {
        ASSERT_TRUE(cards.contains(name)) << name;
        EXPECT_EQ(held(count), inventory[cards.at(name)].first) << name;
    }
    ASSERT_FALSE(revealed.pieceCounts.empty());
    for (const auto& [name, count] : revealed.pieceCounts) {
        ASSERT_TRUE(cards.contains(name)) << name;
        EXPECT_EQ(held(count), inventory[cards.at(name)].second) << name;
    }
}

}  // namespace
}  // namespace duelgate::test
