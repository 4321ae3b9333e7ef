#include <map>

#include <gmock/gmock.h>

#include "game/core/Crypto.h"
#include "journeys/BackendCalls.h"
#include "journeys/CardNames.h"
#include "journeys/Desktop.h"
#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/http/HttpCall.h"
#include "platform/storage/DataNode.h"
#include "platform/storage/Files.h"
#include "platform/text/Format.h"
#include "platform/text/Json.h"
#include "platform/text/Text.h"
#include "platform/time/Clock.h"
#include "platform/time/DateTime.h"
#include "support/CuttingRelay.h"
#include "support/Folders.h"
#include "support/Visitor.h"
#include "support/Wait.h"

namespace duelgate::test {
namespace {

// The shop of a veteran, played on the real backend: today's products revealed and bought, gold and a box bought, a
// purchase refused for want of gems, and the day's renewal of today's products. After each purchase the money that
// the client shows is the backend's, and so is the count of each card and of its pieces that the reward screens
// showed.

constexpr std::string_view kHint = "TakeRewardUI/Hint";
constexpr std::string_view kAnywhere = "@540,420";

int Amount(std::string text) {
    std::erase(text, ',');
    return std::stoi(text);
}

/// The counts of cards, and of their pieces, that reward screens showed, by the card's shown name, as the client
/// holds them ("3/10").
struct Revealed {
    std::map<std::string, std::string> cards;
    std::map<std::string, std::string> pieces;
};

/// Taps through the reward screen until it has closed, and answers the counts that it showed.
Revealed TakeRewards(Client& player, std::string_view shots) {
    Revealed revealed;
    player.Wait("TakeRewardUI");
    int taps = 0;
    for (; player.Shows("TakeRewardUI"); player.Pause(0.2)) {
        if (!player.Shows(kHint)) continue;
        EXPECT_LT(taps, 16) << shots;
        if (taps >= 16) break;
        player.Pause(0.6);
        player.Shot(Format("{0}-{1}", shots, ++taps));
        if (player.Shows("TakeRewardUI/Card/Count/Bar/Value")) {
            revealed.cards[player.Text("TakeRewardUI/Card/Item/Name")] =
                player.Text("TakeRewardUI/Card/Count/Bar/Value");
        }
        if (player.Shows("TakeRewardUI/Piece/Count/Bar/Value")) {
            // "Dew Fairy Pieces ": the card's name, then the word for its pieces.
            const std::string name = Text::Trim(player.Text("TakeRewardUI/Piece/Name"));
            const size_t end = name.rfind(' ');
            revealed.pieces[end == std::string::npos ? name : name.substr(0, end)] =
                player.Text("TakeRewardUI/Piece/Count/Bar/Value");
        }
        player.Tap(kAnywhere);
    }
    EXPECT_GT(taps, 0) << shots;
    return revealed;
}

class ShopWorld : public DeveloperWorld {
public:
    /// The player's gold and gems, as the backend has them.
    std::pair<int, int> Money() {
        const Json record =
            Json::Parse(Command(backend.Port(), "Dev/PlayerState", {{"ID", playerId}, {"token", developer.token}}));
        return {record.GetOr("MagicInk", -1), record.GetOr("Cash", -1)};
    }

    void ExpectSameMoney(Client& player, std::string_view when, const std::string& id = "") {
        player.Pause(0.5);
        const Json record = State(id);
        EXPECT_EQ(Amount(player.Text("MoneyBar/Gold/Amount")), record.GetOr("MagicInk", -1)) << when;
        EXPECT_EQ(Amount(player.Text("MoneyBar/Cash/Amount")), record.GetOr("Cash", -1)) << when;
    }

    /// The money, and each card that the reward screens showed, are the backend's.
    void ExpectSameAsBackend(Client& player, std::string_view when, const Revealed& revealed,
                             const std::string& id = "") {
        ExpectSameMoney(player, when, id);
        std::map<std::string, std::pair<int, int>> inventory;
        const Json state = State(id);
        for (const Json& card : state["cardInventory"].Items()) {
            inventory[card["cardNo"].ToText()] = {card.GetOr("haveCardCount", -1), card.GetOr("havePieceCount", -1)};
        }
        const auto held = [](const std::string& count) { return std::stoi(count.substr(0, count.find('/'))); };
        for (const auto& [name, count] : revealed.cards) {
            ASSERT_TRUE(cardNumbers.contains(name)) << when << ": " << name;
            EXPECT_EQ(held(count), inventory[cardNumbers.at(name)].first) << when << ": " << name;
        }
        for (const auto& [name, count] : revealed.pieces) {
            ASSERT_TRUE(cardNumbers.contains(name)) << when << ": " << name;
            EXPECT_EQ(held(count), inventory[cardNumbers.at(name)].second) << when << ": " << name;
        }
    }

    Json State(const std::string& id) {
        return Json::Parse(Command(backend.Port(), "Dev/PlayerState",
                                   {{"ID", id.empty() ? playerId : id}, {"token", developer.token}}));
    }

    const std::map<std::string, std::string> cardNumbers = CardsByName();
};

TEST(journey, shop) {
    ShopWorld world;
    Client player = world.EnterLobby(true);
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
    world.ExpectSameAsBackend(player, "today's product", TakeRewards(player, "3-today"));
    player.Wait("Shop/Today/S0/Content/Front/Bought");
    player.Shot("4-bought");

    // Gold for gems, asked first.
    player.Tap("Shop/Tabs/Money");
    player.Pause(1.5);
    player.Tap("Shop/Gold/G1");
    player.Wait("MessagePopUp/~Buy 1000 gold?");
    player.Tap("MessagePopUp/Yes");
    world.ExpectSameAsBackend(player, "gold", TakeRewards(player, "5-gold"));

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
    world.ExpectSameAsBackend(player, "box", TakeRewards(player, "7-box"));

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
    Client again = world.EnterLobby(false);
    again.Tap("BottomBar/Shop");
    again.Wait("Shop/Today/S1/Content/Front/Buy");
    again.Wait("Shop/Today/S0/Content/Front/Bought");
    // The package's rewards spring open one after another.
    again.Wait("Shop/Package/I3/Amount");
    again.Pause(0.5);
    again.Shot("10-before-renewal");
    again.Do({"wait", "Shop/Today/S0/Content/Back", "within", "400"});
    again.Pause(1.5);
    again.Shot("11-renewed");
    EXPECT_FALSE(again.Shows("Shop/Today/S0/Content/Front/Bought"));
    world.ExpectSameMoney(again, "renewed");
}

// A purchase whose answer is lost: cut off on the way, and then lost as the backend's disk fails the purchase's
// commit, so that the backend starts again by itself on what its store kept. Each time the game sends the purchase
// again, and the player gets it once and pays for it once; signed in again, the player sees what was kept.
TEST(journey, purchase_whose_answer_is_lost) {
    ShopWorld world;
    world.backend.Kill();
    const std::filesystem::path trigger = world.journey.Folder() / "fail-next-sync";
    Process& server = world.backend.Start({}, {.environment = {{"LD_PRELOAD", ProgramPath("sync-faults.so").string()},
                                                               {"DUELGATE_FAIL_SYNC", trigger.string()}}});
    CuttingRelay relay(world.backend.Port());
    world.journey.Set("backend.port", ToText(relay.Port()));
    Client player = world.EnterLobby(true);
    player.Tap("BottomBar/Shop");
    player.Wait("Shop/Today/S0");
    player.Tap("Shop/Tabs/Money");
    player.Pause(1.5);

    const auto buyGold = [&](std::string_view shots) {
        const auto [gold, gems] = world.Money();
        player.Tap("Shop/Gold/G1");
        player.Wait("MessagePopUp/~Buy 1000 gold?");
        player.Tap("MessagePopUp/Yes");
        world.ExpectSameAsBackend(player, shots, TakeRewards(player, shots));
        EXPECT_EQ(world.Money(), std::make_pair(gold + 1000, gems - 20)) << shots;
    };
    relay.CutAnswerTo("RequestBuyGold", 0);
    buyGold("1-cut");
    EXPECT_TRUE(relay.HasCut());

    world.journey.ExpectProblem("could not tell whether it kept a change");
    EXPECT_TRUE(SaveFile(trigger, ""));
    buyGold("2-restarted");
    EXPECT_FALSE(std::filesystem::exists(trigger)) << "the disk never failed";
    EXPECT_EQ(CountLines(server, "starts again on what its store kept"), 1) << server.Errors();
    EXPECT_EQ(CountLines(player.GetProcess(), "lost its answer"), 2);
    player.Quit();

    Client again = world.EnterLobby(false);
    world.ExpectSameMoney(again, "signed in again");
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

/// A veteran's first visit in Korea, in Korean: the terms, the bundles, the lobby and its request for a review.
void EnterLobbyInKorea(Client& player) {
    player.Wait("TermsAndConditionsPopUp/Apply");
    player.Tap("TermsAndConditionsPopUp/Agree");
    player.Tap("TermsAndConditionsPopUp/Apply");
    player.WaitGone("TermsAndConditionsPopUp");
    player.Wait("MessagePopUp/Yes");
    player.Tap("MessagePopUp/Yes");
    player.WaitScene("LobbyMain");
    player.Wait("MessagePopUpUI/No");
    player.Tap("MessagePopUpUI/No");
    player.Wait("Home/UserInfo/Battle");
}

/// Buys a pack of gems in the desktop store, whose dialog says that nothing is charged.
void AnswerStore(Client& player, bool buy, std::string_view says = "~no money is charged", std::string_view shot = "") {
    player.Wait(Format("MessagePopUpUI/{0}", says));
    player.Pause(0.5);
    if (!shot.empty()) player.Shot(shot);
    player.Tap(buy ? "MessagePopUpUI/Yes" : "MessagePopUpUI/No");
    player.WaitGone("MessagePopUpUI");
}

TEST(journey, purchase) {
    ShopWorld world;
    Client player = world.EnterLobby(true);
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
    const Revealed gems = TakeRewards(player, "3-gems");
    EXPECT_EQ(world.Money(), std::make_pair(gold0, gems0 + 60));
    world.ExpectSameAsBackend(player, "gems", gems);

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
    const Revealed package = TakeRewards(player, "5-package");
    const auto [gold1, gems1] = world.Money();
    EXPECT_EQ(gems1, gems0 + 60 + 300);
    EXPECT_GE(gold1, gold0 + 5000);
    world.ExpectSameAsBackend(player, "package", package);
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
    Client again = world.EnterLobby(false);
    EXPECT_TRUE(WaitFor([&] { return world.Money() == std::make_pair(gold1, gems1 + 60); })) << "the unfinished one";
    again.Pause(2);
    again.Quit();
    Client third = world.EnterLobby(false);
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

    // In Korea the gems and the package wait in the inbox, whose notices the backend keeps until they are claimed.
    EXPECT_EQ(world.journey.Start("duelgate-devserver", {"veteran", "korean"}).Wait(), 0);
    Client korean = world.journey.StartClient("korean", {"--set", "device.country=KR"});
    EnterLobbyInKorea(korean);
    const std::string koreanId = SignedInId(korean.GetProcess());
    const int koreanGems = world.State(koreanId).GetOr("Cash", -1);
    korean.Tap("BottomBar/Shop");
    korean.Wait("Shop/Today/S0");
    korean.Pause(1.5);
    korean.Shot("7-korea-shop");
    korean.Tap("Shop/Tabs/Boxes");
    korean.Pause(1.5);
    korean.Tap("Shop/Boxes/B3");
    korean.Wait("BoxItemInfoPopUpUI/Window/Buttons/Buy");
    korean.Pause(0.6);
    korean.Shot("7-korea-box-info");
    korean.Back();
    korean.WaitGone("BoxItemInfoPopUpUI");
    korean.Tap("Shop/Tabs/Money");
    korean.Pause(1.5);
    korean.Shot("7-korea-money");
    korean.Tap("Shop/Gems/G1");
    AnswerStore(korean, true, "~실제 요금은 청구되지 않습니다", "7-korea-store-dialog");
    korean.Tap("Shop/Tabs/Package");
    korean.Pause(1.5);
    korean.Shot("7-korea-package");
    korean.Tap("Shop/Package/Buy");
    AnswerStore(korean, true, "~실제 요금은 청구되지 않습니다");
    korean.Pause(1);
    korean.Shot("7-korea-bought");
    EXPECT_EQ(world.State(koreanId).GetOr("Cash", -1), koreanGems) << "nothing before the claims";

    korean.Tap("BottomBar/Friends");
    korean.Tap("Community/Tabs/Chat");
    korean.Wait("Zir/Row/Unread");
    korean.Tap("Zir/Row");
    korean.Wait("Inbox/CMUI_ZirShopLimitedItem");
    korean.Pause(1);
    korean.Shot("8-korea-inbox");
    korean.Tap("Inbox/CMUI_ZirShopCashItem/Footer/Receive");
    TakeRewards(korean, "9-korea-gems");
    EXPECT_EQ(world.State(koreanId).GetOr("Cash", -1), koreanGems + 60);
    korean.Tap("Inbox/CMUI_ZirShopLimitedItem/Footer/Receive");
    TakeRewards(korean, "10-korea-package");
    // The claim's answer gave the inbox's count back: no notice of a lost connection follows the rewards.
    EXPECT_TRUE(korean.Refusal({"wait", "InteractionPopUpUI2", "within", "20"})) << "the restart notice";
    korean.Shot("11-korea-claimed");
    EXPECT_FALSE(korean.Shows("Inbox/CMUI_ZirShopLimitedItem"));
    EXPECT_EQ(world.State(koreanId).GetOr("Cash", -1), koreanGems + 60 + 300);
    korean.Quit();
}

// A profile folder that cannot be written, as on a read-only disk, while the player buys gems, in a real window in
// English and in Korean: the store makes no purchase that it could not keep until it is delivered, and the player is
// told so; nothing is charged, and no purchase waits to be delivered later.
TEST(journey, real_window_purchase_on_a_read_only_profile) {
    struct Reader {
        const char* profile;
        const char* country;
        const char* storeSays;
        const char* noticeSays;
    };
    const Desktop desktop;
    ShopWorld world;
    ASSERT_EQ(world.journey.Start("duelgate-devserver", {"veteran", "korean"}).Wait(), 0);
    world.journey.ExpectProblem("Cannot save");
    world.journey.ExpectProblem("an unfinished purchase could not be kept");
    world.journey.ExpectProblem("not bought, as unfinished purchases cannot be kept");
    for (const Reader reader :
         {Reader{"veteran", "US", "~no money is charged", "~cannot write to its profile folder"},
          Reader{"korean", "KR", "~실제 요금은 청구되지 않습니다", "~프로필 폴더에 쓸 수 없어"}}) {
        SCOPED_TRACE(reader.country);
        const std::filesystem::path profile = world.journey.Folder() / "profiles" / reader.profile;
        const std::filesystem::path readOnly = world.journey.Folder() / "read-only";
        Process::Options options{desktop.environment};
        options.environment.insert({{"LD_PRELOAD", ProgramPath("read-only-folder.so").string()},
                                    {"DUELGATE_READ_ONLY_FOLDER", profile.string()},
                                    {"DUELGATE_READ_ONLY_WHILE", readOnly.string()}});
        Client player(
            world.journey.Start(world.journey.driverProgram,
                                {"--profile", reader.profile, "--set", Format("device.country={0}", reader.country)},
                                options),
            world.journey.ShotFolder());
        if (reader.country == std::string_view("KR")) {
            EnterLobbyInKorea(player);
        } else {
            EnterLobby(player, true);
        }
        const std::string id = SignedInId(player.GetProcess());
        const int gems = world.State(id).GetOr("Cash", -1);
        player.Tap("BottomBar/Shop");
        player.Wait("Shop/Today/S0");
        player.Tap("Shop/Tabs/Money");
        player.Pause(1.5);

        ASSERT_TRUE(SaveFile(readOnly, ""));
        player.Tap("Shop/Gems/G1");
        AnswerStore(player, true, reader.storeSays);
        player.Wait(Format("InteractionPopUpUI2/{0}", reader.noticeSays));
        player.Pause(0.5);
        desktop.Do("windowmove %1 0 0");
        player.Pause(0.5);
        EXPECT_TRUE(SaveFile(world.journey.ShotFolder() / Format("{0}-not-bought.png", reader.country),
                             desktop.WindowPicture({540, 960}).EncodePng()));
        EXPECT_EQ(CountLines(player.GetProcess(), "g0001 not bought"), 1);
        EXPECT_THAT(Transactions(player.GetProcess()), testing::IsEmpty());
        EXPECT_FALSE(std::filesystem::exists(profile / "store-pending.json")) << "a purchase waits to be delivered";
        player.Tap("InteractionPopUpUI2/Confirm");
        player.WaitGone("InteractionPopUpUI2");
        EXPECT_EQ(world.State(id).GetOr("Cash", -1), gems);
        world.ExpectSameMoney(player, "not bought", id);
        std::filesystem::remove(readOnly);
        player.Quit();
    }
}

}  // namespace
}  // namespace duelgate::test
