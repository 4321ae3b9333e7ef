#include <gmock/gmock.h>

#include "journeys/BackendCalls.h"
#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/text/Format.h"
#include "platform/text/Json.h"
#include "platform/text/Text.h"

namespace duelgate::test {
namespace {

constexpr int kMessage = 0;
constexpr int kPictureMessage = 1;
constexpr int kGift = 2;
constexpr int kShopCash = 3;
constexpr int kLimitedPackage = 4;
constexpr int kCoupon = 5;
constexpr int kGems = 1;
constexpr int kPackage = 1001;

// Zir's inbox, with notices of every kind that a developer of the test sends while the player is in the lobby: a
// message and a picture message, deleted after a question; a gift, a coupon, bought gems and a bought package, each
// claimed once however often its button is tapped; and a gift that lapses before it is claimed.
TEST(journey, inbox) {
    Journey journey;
    journey.Set("devserver.developerCommands", "true");
    LocalBackend backend(journey);
    backend.Start();
    const std::string developer = SignUpDeveloper(Format("http://127.0.0.1:{0}", backend.Port())).token;

    Client player = EnterLobby(journey, "player");
    player.Wait("Home/UserInfo/Battle/~Battle");
    const std::string id = SignedInId(player.GetProcess());
    ASSERT_FALSE(id.empty());

    const auto send = [&](int kind, std::string title, std::optional<int> rewardType, std::string contents,
                          std::optional<double> expiresIn = std::nullopt) {
        Json request{{"ID", id},
                     {"dataType", kind},
                     {"title", title},
                     {"body", title + " from Zir"},
                     {"rewardContents", contents},
                     {"token", developer}};
        if (rewardType) request.Set("rewardType", *rewardType);
        if (expiresIn) request.Set("expiresInSeconds", *expiresIn);
        EXPECT_FALSE(Command(backend.Port(), "Dev/SendZirNotice", request).starts_with("ERR")) << title;
    };
    send(kMessage, "Welcome", std::nullopt, "");
    send(kPictureMessage, "Pictured", std::nullopt, "");
    send(kGift, "Gems gift", kGems, "10");
    send(kCoupon, "Coupon", kGems, "20");
    send(kShopCash, "Bought gems", kGems, "30");
    send(kLimitedPackage, "Bought package", kPackage, "LP001");
    send(kGift, "Soon gone", kGems, "40", 90);

    player.Tap("BottomBar/Friends");
    player.Tap("Community/Tabs/Chat");
    player.Wait("Zir/Row/Unread");
    player.Shot("1-inbox-row");
    player.Tap("Zir/Row");
    player.Wait("Inbox/~Soon gone");
    player.Pause(1);
    player.Shot("2-inbox");

    // Each claim, tapped twice in a row, gives its goods once: one reward screen, and none after it.
    int shot = 3;
    for (const std::string item : {"CMUI_ZirGiftItem#1", "CMUI_ZirShopCashItem", "CMUI_ZirGiftItem#1"}) {
        const std::string button = item + "/Footer/Receive";
        player.Tap(button);
        (void)player.Refusal({"tap", button, "within", "0.2"});
        // A tap before the hint shows only hurries the opening on, so the closing tap waits for the hint.
        player.Wait("TakeRewardUI/Hint");
        player.Shot(Format("{0}-claimed", shot++));
        player.Tap("TakeRewardUI/Money/Catcher");
        player.WaitGone("TakeRewardUI/Money/Catcher");
        EXPECT_TRUE(player.Refusal({"wait", "TakeRewardUI/Money/Catcher", "within", "2"})) << item;
    }
    // The package gives each of its rewards in turn, and is gone once they are taken.
    player.Tap("CMUI_ZirShopLimitedItem/Footer/Receive");
    (void)player.Refusal({"tap", "CMUI_ZirShopLimitedItem/Footer/Receive", "within", "0.2"});
    player.Wait("TakeRewardUI/Hint");
    player.Pause(1);
    player.Shot(Format("{0}-package", shot++));
    // The inbox opens the screen again for each reward that waits; each step takes a tap once its hint shows.
    for (int taps = 0, idle = 0; idle < 10; player.Pause(0.2)) {
        if (!player.Shows("TakeRewardUI/Hint")) {
            idle = player.Shows("TakeRewardUI") ? 0 : idle + 1;
            continue;
        }
        idle = 0;
        ASSERT_LT(++taps, 20) << "the package's rewards do not end";
        player.Tap("@540,420");
    }
    player.WaitGone("CMUI_ZirShopLimitedItem");
    EXPECT_EQ(CountLines(player.GetProcess(), "ERR_MISMATCH_KEY"), 0);

    // The gift that was left lapses and leaves the inbox unclaimed.
    player.Shot(Format("{0}-before-lapse", shot++));
    player.Do({"wait", "gone", "Inbox/~Soon gone", "within", "120"});
    player.Shot(Format("{0}-lapsed", shot++));

    // The messages go after a question.
    player.Drag("Inbox/Notices", "+0,-900");
    player.Pause(1);
    for (const char* title : {"Welcome", "Pictured"}) {
        player.Tap(Format("Inbox/~{0}", title));
        player.Wait("MessagePopUpUI/Yes");
        player.Shot(Format("{0}-delete-question", shot++));
        player.Tap("MessagePopUpUI/Yes");
        player.WaitGone(Format("Inbox/~{0}", title));
    }
    player.Shot(Format("{0}-deleted", shot++));

    // What was claimed or deleted is gone for good: after a restart only the lapsed gift is left, if anything.
    player.Quit();
    Client back = journey.StartClient("player");
    back.Wait("Home/UserInfo/Battle/~Battle");
    // The home screen's mail button opens the same inbox, on the community page.
    back.Tap("Home/Post");
    back.Wait("Inbox/Title");
    back.Pause(1);
    back.Shot(Format("{0}-after-restart", shot++));
    const std::string shown = back.Text("Inbox");
    for (const char* title : {"Welcome", "Pictured", "Gems gift", "Coupon", "Bought gems", "Bought package"}) {
        EXPECT_THAT(shown, testing::Not(testing::HasSubstr(title)));
    }

    // The back key closes the inbox as its close button does, back to the chat list of the community page, which
    // then shows the list again when it opens.
    back.Back();
    back.WaitGone("Inbox/Title");
    back.Wait("Zir/Row");
    back.Back();
    back.WaitGone("Community/Tabs");
    back.Tap("BottomBar/Friends");
    back.Tap("Community/Tabs/Chat");
    back.Wait("Zir/Row");
    back.Pause(0.5);
    EXPECT_FALSE(back.Shows("Inbox/Title"));
    back.Tap("BottomBar/Return");
    back.WaitGone("Community/Tabs");

    // In Korean, with a notice of each kind that has a row of its own.
    back.Tap("Home/Setting");
    back.Tap("OptionPopUp/Language/Choose");
    back.Tap("LanguagePopUp/Korean");
    back.Tap("MessagePopUpUI/Yes");
    back.WaitScene("LoginScene");
    back.WaitScene("LobbyMain");
    back.Wait("Home/UserInfo/Battle/~대전");
    send(kMessage, "환영합니다", std::nullopt, "");
    send(kGift, "보석 선물", kGems, "10");
    send(kShopCash, "구매한 보석", kGems, "30");
    send(kLimitedPackage, "구매한 패키지", kPackage, "LP001");
    back.Tap("BottomBar/Friends");
    back.Tap("Community/Tabs/Chat");
    back.Wait("Zir/Row/Unread");
    back.Shot(Format("{0}-ko-inbox-row", shot++));
    back.Tap("Zir/Row");
    back.Wait("Inbox/~구매한 패키지");
    back.Pause(1);
    back.Shot(Format("{0}-ko-inbox", shot++));
    back.Quit();
}

}  // namespace
}  // namespace duelgate::test
