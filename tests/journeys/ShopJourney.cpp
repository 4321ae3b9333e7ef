#include <gmock/gmock.h>

#include "game/core/Crypto.h"
#include "journeys/BackendCalls.h"
#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/http/HttpCall.h"
#include "platform/storage/Files.h"
#include "platform/text/Format.h"
#include "platform/text/Json.h"
#include "platform/text/Text.h"
#include "platform/time/Clock.h"
#include "platform/time/DateTime.h"
#include "support/Visitor.h"
#include "support/Wait.h"

namespace duelgate::test {
namespace {

// The shop of a veteran, played on the real backend: today's products revealed and bought, gold and a box bought, a
// purchase refused for want of gems, and the day's renewal of today's products. After each purchase the money that
// the client shows is the backend's.

constexpr std::string_view kHint = "TakeRewardUI/Hint";
constexpr std::string_view kAnywhere = "@540,420";

int Amount(std::string text) {
    std::erase(text, ',');
    return std::stoi(text);
}

/// Taps through the reward screen until it has closed.
void TakeRewards(Client& player, std::string_view shots) {
    player.Wait("TakeRewardUI");
    int taps = 0;
    for (; player.Shows("TakeRewardUI"); player.Pause(0.2)) {
        if (!player.Shows(kHint)) continue;
        ASSERT_LT(taps, 16) << shots;
        player.Pause(0.6);
        player.Shot(Format("{0}-{1}", shots, ++taps));
        player.Tap(kAnywhere);
    }
    EXPECT_GT(taps, 0) << shots;
}

class ShopWorld {
public:
    ShopWorld() : backend(journey) {
        journey.Set("devserver.developerCommands", "true");
        backend.Start();
        url = Format("http://127.0.0.1:{0}", backend.Port());
        EXPECT_EQ(journey.Start("duelgate-devserver", {"veteran", "veteran"}).Wait(), 0);
        developer = SignUpDeveloper(url);
    }

    /// The player's gold and gems, as the backend has them.
    std::pair<int, int> Money() {
        const Json record =
            Json::Parse(Command(backend.Port(), "Dev/PlayerState", {{"ID", playerId}, {"token", developer.token}}));
        return {record.GetOr("MagicInk", -1), record.GetOr("Cash", -1)};
    }

    void ExpectSameMoney(Client& player, std::string_view when) {
        player.Pause(0.5);
        const auto [gold, gems] = Money();
        EXPECT_EQ(Amount(player.Text("MoneyBar/Gold/Amount")), gold) << when;
        EXPECT_EQ(Amount(player.Text("MoneyBar/Cash/Amount")), gems) << when;
    }

    Journey journey{4};
    LocalBackend backend;
    std::string url;
    Session developer;
    std::string playerId;
};

Client EnterLobby(ShopWorld& world, bool first) {
    Client player = world.journey.StartClient("veteran");
    if (first) {
        player.Wait("MessagePopUp/~File Size");
        player.Tap("MessagePopUp/Yes");
    }
    player.WaitScene("LobbyMain");
    if (first) {
        player.Wait("MessagePopUpUI/~Would you rate it?");
        player.Tap("MessagePopUpUI/No");
    }
    player.Wait("Home/UserInfo/Battle/~Battle");
    world.playerId = SignedInId(player.GetProcess());
    return player;
}

TEST(journey, shop) {
    ShopWorld world;
    Client player = EnterLobby(world, true);
    ASSERT_FALSE(world.playerId.empty());

    player.Tap("BottomBar/Shop");
    player.Wait("Shop/Today/S0");
    player.Pause(1.5);
    player.Shot("1-shop");

    // A product of today is revealed, and bought.
    player.Tap("Shop/Today/S0");
    player.Wait("Shop/Today/S0/Content/Front/Buy");
    player.Pause(1);
    player.Shot("2-revealed");
    player.Tap("Shop/Today/S0");
    player.Wait("MessagePopUp/~Buy this product?");
    player.Tap("MessagePopUp/Yes");
    TakeRewards(player, "3-today");
    world.ExpectSameMoney(player, "today's product");
    player.Wait("Shop/Today/S0/Content/Front/Bought");
    player.Shot("4-bought");

    // Gold for gems, asked first.
    player.Tap("Shop/Tabs/Money");
    player.Pause(1.5);
    player.Tap("Shop/Gold/G1");
    player.Wait("MessagePopUp/~Buy 1000 gold?");
    player.Tap("MessagePopUp/Yes");
    TakeRewards(player, "5-gold");
    world.ExpectSameMoney(player, "gold");

    // The purchase redrew the shop: a slot that waits face down still turns over at a tap.
    player.Tap("Shop/Tabs/Today");
    player.Pause(1.5);
    player.Tap("Shop/Today/S1");
    player.Wait("Shop/Today/S1/Content/Front/Buy");

    // A box, from what it may hold.
    player.Tap("Shop/Tabs/Boxes");
    player.Pause(1.5);
    player.Tap("Shop/Boxes/B1");
    player.Wait("BoxItemInfoPopUpUI/Window/Buttons/Buy");
    player.Pause(0.6);
    player.Shot("6-box-info");
    player.Tap("BoxItemInfoPopUpUI/Window/Buttons/Buy");
    player.Wait("MessagePopUp/Yes");
    player.Tap("MessagePopUp/Yes");
    TakeRewards(player, "7-box");
    world.ExpectSameMoney(player, "box");

    // Without the gems, a purchase is refused, and the shop offers its gems.
    const auto [goldNow, gemsNow] = world.Money();
    ASSERT_LT(gemsNow, 170);
    player.Tap("Shop/Tabs/Money");
    player.Pause(1.5);
    player.Tap("Shop/Gold/G3");
    player.Wait("MessagePopUp/~Buy 10000 gold?");
    player.Tap("MessagePopUp/Yes");
    player.Wait("MessagePopUpUI/~You need more gems");
    player.Shot("8-refused");
    player.Tap("MessagePopUpUI/Yes");
    player.Pause(1.5);
    player.Shot("9-gems");
    EXPECT_EQ(world.Money(), std::make_pair(goldNow, gemsNow));
    world.ExpectSameMoney(player, "refused");
    player.Quit();

    // Just before the day's renewal the shop counts down to it, and then deals new products face down.
    const std::string renewal = Command(world.backend.Port(), "RequestNextTodayUpdateTime",
                                        {{"ID", world.developer.id}, {"token", world.developer.token}});
    const auto next = DateTime::TryParse(renewal);
    ASSERT_TRUE(next) << renewal;
    const auto seconds = static_cast<int>((*next - Clock::UtcNow()).TotalSeconds()) - 300;
    EXPECT_EQ(Command(world.backend.Port(), "RequestSetUserAddTime",
                      {{"ID", world.playerId}, {"AddSecond", seconds}, {"token", world.developer.token}}),
              "SUCCEED");
    Client again = EnterLobby(world, false);
    again.Tap("BottomBar/Shop");
    again.Wait("Shop/Today/S1/Content/Front/Buy");
    again.Wait("Shop/Today/S0/Content/Front/Bought");
    again.Shot("10-before-renewal");
    again.Do({"wait", "Shop/Today/S0/Content/Back", "within", "400"});
    again.Pause(1.5);
    again.Shot("11-renewed");
    EXPECT_FALSE(again.Shows("Shop/Today/S0/Content/Front/Bought"));
    world.ExpectSameMoney(again, "renewed");
}

/// The transactions that the desktop store issued to the client, in order.
std::vector<std::string> Transactions(const Process& client) {
    std::vector<std::string> ids;
    for (const std::string& line : Text::Split(client.Output() + client.Errors(), '\n')) {
        const size_t at = line.find(" bought, transaction ");
        if (line.find("Store : ") != std::string::npos && at != std::string::npos) {
            ids.push_back(Text::Trim(line.substr(at + std::string_view(" bought, transaction ").size())));
        }
    }
    return ids;
}

/// Buys a pack of gems in the desktop store, whose dialog says that nothing is charged.
void AnswerStore(Client& player, bool buy, std::string_view says = "~no money is charged") {
    player.Wait(Format("MessagePopUpUI/{0}", says));
    player.Pause(0.5);
    player.Tap(buy ? "MessagePopUpUI/Yes" : "MessagePopUpUI/No");
    player.WaitGone("MessagePopUpUI");
}

TEST(journey, purchase) {
    ShopWorld world;
    Client player = EnterLobby(world, true);
    ASSERT_FALSE(world.playerId.empty());
    const auto [gold0, gems0] = world.Money();

    // Gems outside Korea: the store's dialog, then the reward screen at once.
    player.Tap("BottomBar/Shop");
    player.Wait("Shop/Today/S0");
    player.Tap("Shop/Tabs/Money");
    player.Pause(1.5);
    player.Shot("1-gems");
    player.Tap("Shop/Gems/G1");
    player.Wait("MessagePopUpUI/~no money is charged");
    player.Pause(0.5);
    player.Shot("2-store-dialog");
    AnswerStore(player, true);
    TakeRewards(player, "3-gems");
    EXPECT_EQ(world.Money(), std::make_pair(gold0, gems0 + 60));
    world.ExpectSameMoney(player, "gems");

    // A cancelled purchase buys nothing.
    player.Tap("Shop/Gems/G2");
    AnswerStore(player, false);
    player.Pause(1);
    EXPECT_EQ(world.Money(), std::make_pair(gold0, gems0 + 60));
    world.ExpectSameMoney(player, "cancelled");

    // The package on offer, confirmed at once outside Korea, and then no longer for sale.
    player.Tap("Shop/Tabs/Package");
    player.Pause(1.5);
    player.Shot("4-package");
    player.Tap("Shop/Package/Buy");
    AnswerStore(player, true);
    TakeRewards(player, "5-package");
    const auto [gold1, gems1] = world.Money();
    EXPECT_EQ(gems1, gems0 + 60 + 300);
    EXPECT_GE(gold1, gold0 + 5000);
    world.ExpectSameMoney(player, "package");
    player.Pause(1);
    player.Shot("6-after-package");

    // A report that the backend never hears of: the purchase stays unfinished in the store, and a later start of the
    // client, killed in between, reports it and gets the gems once.
    world.journey.ExpectProblem("ERR_NO_RESPONSE");
    player.Tap("Shop/Tabs/Money");
    player.Pause(1.5);
    world.backend.Kill();
    player.Tap("Shop/Gems/G1");
    AnswerStore(player, true);
    player.Pause(2);
    player.GetProcess().Kill();
    EXPECT_TRUE(player.GetProcess().Wait());
    world.backend.Start();
    EXPECT_EQ(world.Money(), std::make_pair(gold1, gems1));
    Client again = EnterLobby(world, false);
    EXPECT_TRUE(WaitFor([&] { return world.Money() == std::make_pair(gold1, gems1 + 60); })) << "the unfinished one";
    again.Pause(2);
    again.Quit();
    Client third = EnterLobby(world, false);
    third.Pause(3);
    EXPECT_EQ(world.Money(), std::make_pair(gold1, gems1 + 60)) << "granted twice";
    world.ExpectSameMoney(third, "after the restart");
    third.Quit();

    // A made-up transaction, or one that the store issued to another player, grants nothing.
    const std::vector<std::string> issued = Transactions(player.GetProcess());
    ASSERT_FALSE(issued.empty());
    const auto report = [&](const std::string& transaction) {
        return Command(world.backend.Port(), "RequestBuyCash",
                       {{"ID", world.developer.id},
                        {"ItemNo", "g0001"},
                        {"TransactionID", transaction},
                        {"isoCode", "USD"},
                        {"rp", 0.99},
                        {"Region", "US"},
                        {"token", world.developer.token}});
    };
    EXPECT_EQ(report("DT0000000000000000.00000000000000000000000000000000"), "ERR_MISMATCH_KEY");
    EXPECT_EQ(report(issued.front()), "ERR_MISMATCH_KEY");
    EXPECT_EQ(world.Money(), std::make_pair(gold1, gems1 + 60));

    // In Korea the gems wait in the inbox, whose notice the backend keeps until it is claimed.
    // PENDING: claimed through the inbox's notice, with the inbox screens.
    EXPECT_EQ(world.journey.Start("duelgate-devserver", {"veteran", "korean"}).Wait(), 0);
    Client korean = world.journey.StartClient("korean", {"--set", "device.country=KR"});
    korean.Wait("TermsAndConditionsPopUp/Apply");
    korean.Tap("TermsAndConditionsPopUp/Agree");
    korean.Tap("TermsAndConditionsPopUp/Apply");
    korean.WaitGone("TermsAndConditionsPopUp");
    korean.Wait("MessagePopUp/Yes");
    korean.Tap("MessagePopUp/Yes");
    korean.WaitScene("LobbyMain");
    korean.Wait("MessagePopUpUI/No");
    korean.Tap("MessagePopUpUI/No");
    korean.Wait("Home/UserInfo/Battle");
    const std::string koreanId = SignedInId(korean.GetProcess());
    korean.Tap("BottomBar/Shop");
    korean.Wait("Shop/Today/S0");
    korean.Tap("Shop/Tabs/Money");
    korean.Pause(1.5);
    korean.Tap("Shop/Gems/G1");
    AnswerStore(korean, true, "~실제 요금은 청구되지 않습니다");
    korean.Pause(1);
    korean.Shot("7-korea-inbox");
    korean.Quit();
    const std::optional<std::string> device = ReadFile(world.journey.Folder() / "profiles/korean/device-id");
    ASSERT_TRUE(device);
    const Session own = LogIn(world.url, koreanId, Text::Trim(*device));
    const Json inbox = Json::Parse(
        Command(world.backend.Port(), "RequestAllZirNotificationData", {{"ID", own.id}, {"token", own.token}}));
    ASSERT_EQ(inbox["notificationList"].Items().size(), 1u) << inbox.Write();
    EXPECT_EQ(inbox["notificationList"].Items()[0]["dataType"].As<int>(), 3);
    const Json record = Json::Parse(
        Command(world.backend.Port(), "Dev/PlayerState", {{"ID", koreanId}, {"token", world.developer.token}}));
    EXPECT_EQ(record.GetOr("Cash", -1), 120) << "nothing before the claim";
}

}  // namespace
}  // namespace duelgate::test
