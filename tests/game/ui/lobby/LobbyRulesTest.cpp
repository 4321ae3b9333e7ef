/*
 * Checks the lobby's rank verdict, backdrop, toy inventory, money bar and page switching against
 * small tables and hand-traced numbers. The rank and size tests call static functions and need no
 * scene. The others place objects in an InterfaceStage, then move time on themselves with Step,
 * Run or Frame, so a result that needs time shows only after such a call. UserInfo is one shared
 * instance that outlives a test, so each fixture that depends on it writes the values it needs
 * before the test body starts.
 */
#include <algorithm>
#include <tuple>

#include <gmock/gmock.h>

#include "game/assets/ResourceManager.h"
#include "game/core/GameOptionManager.h"
#include "game/fx/LobbyBackgrounds.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/community/UIManager_Community.h"
#include "game/ui/lobby/MainLobbyBars.h"
#include "game/ui/lobby/MainLobbyUI_HomeUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/shop/LobbyGameRewardEffect.h"
#include "game/ui/shop/MyGameMoneyUI.h"
#include "platform/object/UiRect.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

using enum ERankRating;
using testing::HasSubstr;
using RankCheck = UIManager_MainLobby::RankCheck;

// --- The rank check.

struct RankCase {
    ERankRating previousBest;
    // Empty for a player without a best, for whom the pop-up must stay unarmed.
    std::optional<int> bestScore;
    // -1 stands for a first visit, when there is no earlier score to compare with.
    int lastSeen;
    int current;
    // Empty when nothing is to be animated and only the mark is shown.
    std::optional<RankCheck::Change> change;
    std::optional<RankCheck::PopUpData> popUp;
};

// Two independent verdicts come out of one call: `change` compares the last seen score with the
// current one, while `popUp` depends on the best. The second row has only a pop-up, the third only
// a change, the fourth both.
TEST(LobbyRankCheck, ArmsThePopUpForANewBestAndAnimatesAChangeOfTheSeasonScore) {
    // The rows fix where ratings lie: 40 is BRONZE_5, 60 BRONZE_4, 240 BRONZE_1, 260 and 290
    // SILVER_5, 360 and 400 SILVER_4. So 260 to 360 changes the rating within a tier, and 240 to
    // 400 changes the tier too.
    const RankCase cases[] = {
        // First visit: the mark, never the pop-up.
        {NONE, 400, -1, 400, {}, {}},
        // Same tier and rating: the mark; a new best still arms the pop-up, with the best's values.
        {NONE, 400, 260, 290, {}, RankCheck::PopUpData{SILVER_4, 400, false}},
        // Same tier, another rating; another tier.
        {SILVER_4, 400, 260, 360, RankCheck::Change{SILVER_4, SILVER_5, false}, {}},
        {BRONZE_1, 400, 240, 400, RankCheck::Change{SILVER_4, BRONZE_1, true},
         RankCheck::PopUpData{SILVER_4, 400, true}},
        // A best of BRONZE_5, none at all, or the one last seen never arms it.
        {NONE, 40, 40, 60, RankCheck::Change{BRONZE_4, BRONZE_5, false}, {}},
        {NONE, {}, 40, 60, RankCheck::Change{BRONZE_4, BRONZE_5, false}, {}},
        {SILVER_4, 400, 400, 400, {}, {}},
    };
    for (const RankCase& c : cases) {
        const RankCheck check = UIManager_MainLobby::JudgeRank(c.previousBest, c.bestScore, c.lastSeen, c.current);
        SCOPED_TRACE(Format("best {0} last seen {1} now {2}", c.bestScore.value_or(-1), c.lastSeen, c.current));
        // ASSERT rather than EXPECT, since the block below reads both optionals and may do so only
        // when they agree. A mismatch ends the whole test, so later rows are not tried.
        ASSERT_EQ(check.change.has_value(), c.change.has_value());
        if (c.change) {
            EXPECT_EQ(check.change->current, c.change->current);
            EXPECT_EQ(check.change->last, c.change->last);
            EXPECT_EQ(check.change->tierChanged, c.change->tierChanged);
        }
        ASSERT_EQ(check.popUp.has_value(), c.popUp.has_value());
        if (c.popUp) {
            EXPECT_EQ(check.popUp->best, c.popUp->best);
            EXPECT_EQ(check.popUp->bestScore, c.popUp->bestScore);
            EXPECT_EQ(check.popUp->tierChanged, c.popUp->tierChanged);
        }
    }
}

// --- The backdrop.

TEST(LobbyBackdrop, TheGroundIsTheSmallestUprightPictureThatCoversTheCanvas) {
    // The 1080 x 1920 picture grows by the larger of the two ratios, which keeps its shape. For
    // 1080 x 2400 that is 2400 / 1920 = 1.25, giving 1350 x 2400; for 1440 x 1920 it is 1440 /
    // 1080, giving a height of 2560. A width of zero leaves the height to decide.
    const std::pair<Vec2, Vec2> cases[] = {{{1080, 1920}, {1080, 1920}},
                                           {{1080, 2400}, {1350, 2400}},
                                           {{1440, 1920}, {1440, 2560}},
                                           {{0, 1920}, {1080, 1920}}};
    for (const auto& [canvas, size] : cases) {
        const Vec2 cover = BackgroundUI::CoverSize(canvas);
        EXPECT_FLOAT_EQ(cover.x, size.x) << canvas.x << " x " << canvas.y;
        EXPECT_FLOAT_EQ(cover.y, size.y) << canvas.x << " x " << canvas.y;
    }
}

// In the last row the insets come off both heights, 2400 - 200 = 2200 and 1920 - 200 = 1720, so y
// is 0.8 * 2200 / 1720, about 1.023. Without insets the same sum is 0.8 * 2400 / 1920 = 1, as in
// the first row.
TEST(LobbyBackdrop, TheRescalerFitsTheCanvasInsideItsInsets) {
    const struct {
        Vec2 canvas;
        Insets padding;
        Vec2 factors;
    } cases[] = {
        {{1080, 2400}, {}, {0.8f, 1.0f}},
        {{1440, 1920}, {}, {1440.0f / 1080, 1}},
        {{1080, 1920}, {}, {1, 1}},
        // Narrower than the reference, with insets: k = (1080 / 2400) / (1080 / 1920) = 0.8.
        {{1080, 2400}, {.left = 40, .top = 100, .right = 40, .bottom = 100}, {0.8f, 0.8f * 2200 / 1720}},
    };
    for (const auto& c : cases) {
        const Vec2 factors = ObjectScaleResizer::Factors({1080, 1920}, c.canvas, c.padding);
        EXPECT_NEAR(factors.x, c.factors.x, 1e-5) << c.canvas.x << " x " << c.canvas.y;
        EXPECT_NEAR(factors.y, c.factors.y, 1e-5) << c.canvas.x << " x " << c.canvas.y;
    }
}

// The factor multiplies the scale that the object already has instead of replacing it: 1 becomes
// 0.8, then 0.8 * 0.8 = 0.64. Hiding and showing such a picture therefore narrows it further each
// time, while y keeps its factor of 1.
TEST(LobbyBackdrop, EachEnablingOfTheRescalerScalesAgain) {
    InterfaceStage stage;
    // The picture starts inactive, so that the first SetActive(true) below is its first enabling
    // and not its second.
    const Ref<Object> picture =
        stage
            .Place<ObjectScaleResizer>(
                "Canvas: {anchor: center, size: [1080, 2400]},"
                "Picture: {active: false, components: {ObjectScaleResizer: {canvasRtf: Canvas}}}")
            ->GetObject();
    picture->SetActive(true);
    EXPECT_NEAR(picture->LocalScale().x, 0.8f, 1e-5);
    picture->SetActive(false);
    picture->SetActive(true);
    EXPECT_NEAR(picture->LocalScale().x, 0.64f, 1e-5);
    EXPECT_NEAR(picture->LocalScale().y, 1, 1e-5);
}

TEST(LobbyBackdrop, CloudsDriftFromBeyondTheRightEdgeAndIslandsStartTheirCycleOver) {
    InterfaceStage stage;
    const Ref<BackgroundDirector> director = stage.Place<BackgroundDirector>(
        "Sky: {anchor: center, size: [1080, 1920], components: {BackgroundDirector: {canvas: ., "
        "mineIsland: {myRtf: Island, animationCurve: [[0, 10], [1, 20]], targetTime: 1}, "
        "mainClouds: [{cloudRtf: Cloud, moveTime: 100, cloudMargin: 50}]}}, children: {"
        "Island: {anchor: center, size: [100, 100], offset: [7, 0]}, "
        "Cloud: {anchor: center, size: [200, 80], offset: [-638, 30]}}}");
    const Ref<UiRect> cloud = director->GetObject()->FindChild("Cloud")->FindComponent<UiRect>();
    const Ref<UiRect> island = director->GetObject()->FindChild("Island")->FindComponent<UiRect>();

    // Target x = -(540 + 100) = -640: at -638 and at -639 it is not below -639, so it moves on.
    director->Step(0.01f);
    EXPECT_FLOAT_EQ(cloud->AnchoredPosition().x, -639);
    director->Step(0.005f);
    EXPECT_FLOAT_EQ(cloud->AnchoredPosition().x, -639.5f);
    // The limit is tested against the place where the step finds the cloud. The step before left
    // it at -639.5 without sending it back; this one finds it below -639 and does so even with no
    // time passing. It lands at 540 + 100 + 50 of margin = 690, its height kept.
    director->Step(0);
    EXPECT_FLOAT_EQ(cloud->AnchoredPosition().x, 690);
    EXPECT_FLOAT_EQ(cloud->AnchoredPosition().y, 30);

    // The island has moved by 0.015 s; at its cycle's end it shows the curve's value there, then that at 0.
    director->Step(0.985f);
    EXPECT_NEAR(island->AnchoredPosition().y, 20, 1e-3);
    // None of this step's half second shows in the position: the new cycle begins at the curve's
    // first value, 10, and not part of the way along. Only y follows the curve; x keeps its offset
    // of 7.
    director->Step(0.5f);
    EXPECT_FLOAT_EQ(island->AnchoredPosition().y, 10);
    EXPECT_FLOAT_EQ(island->AnchoredPosition().x, 7);
}

// --- The toy inventory.

TEST(LobbyInventory, EachItemIsThrownUpAndAsideWithinTheForcesAndFallsBack) {
    InterfaceStage stage;
    const Ref<MainLobbyUI_Inventory> inventory = stage.Place<MainLobbyUI_Inventory>(
        "Toy: {anchor: center, size: [100, 100], components: {MainLobbyUI_Inventory: {itemCount: 40, "
        "itemTemplate: ../Shelf/Item}}},"
        "Shelf: {active: false, children: {"
        "Item: {size: [20, 20], components: {ToyBody2D: {mass: 0.5, gravity: 1000}}}}}");
    inventory->Open();
    std::vector<Ref<ToyBody2D>> bodies;
    // The copies land beside the toy, under its parent, so they are looked for among the parent's
    // children.
    for (const Ref<Object>& child : inventory->GetObject()->Parent()->Children()) {
        if (const Ref<ToyBody2D> body = child->FindComponent<ToyBody2D>(); body && child->IsActive())
            bodies.push_back(body);
    }
    ASSERT_EQ(bodies.size(), 40u);
    bool left = false, right = false;
    // Read before any time has run, so gravity has not yet touched the velocities. A mass of 0.5
    // doubles each force: -150 gives -300, 149 gives 298 and 50 gives 100.
    for (const Ref<ToyBody2D>& body : bodies) {
        // The force over the mass: x from -150 to 149, y from 50 to 149.
        EXPECT_GE(body->Velocity().x, -300);
        EXPECT_LE(body->Velocity().x, 298);
        EXPECT_GE(body->Velocity().y, 100);
        EXPECT_LE(body->Velocity().y, 298);
        left |= body->Velocity().x < 0;
        right |= body->Velocity().x > 0;
    }
    // One item may go to either side; forty are enough to ask that both sides occur.
    EXPECT_TRUE(left && right);
    const Ref<Object> item = bodies.front()->GetObject();
    const float startY = item->LocalPosition().y;
    // The times suit every allowed throw under a gravity of 1000. The slowest, 100, is still about
    // 100 * 0.1 - 500 * 0.01 = 5 above its start after 0.1 s; the fastest, 298, is about 277 below
    // it after 1.1 s.
    stage.Run(0.1);
    EXPECT_GT(item->LocalPosition().y, startY);
    stage.Run(1);
    EXPECT_LT(item->LocalPosition().y, startY);
    inventory->Close();
    stage.Frame();
    // The reference does not keep the item alive: it reads as empty once the item is gone, which
    // is looked at a frame after closing.
    EXPECT_FALSE(item);
}

// --- The money bar.

class LobbyMoneyBar : public testing::Test {
protected:
    // The bar is built with the fixture's members, before these amounts are set, so it has to be
    // told to read them.
    void SetUp() override {
        user.SetUserInfoData({.MagicInk = 999, .Cash = 1234567});
        bar->UpdateUI();
    }

    Label& Gold() { return *bar->GetObject()->FindChild("Gold/Amount")->FindComponent<Label>(); }
    Label& Cash() { return *bar->GetObject()->FindChild("Cash/Amount")->FindComponent<Label>(); }
    Vec2 Place(std::string_view group) {
        return bar->GetObject()->FindChild(group)->FindComponent<UiRect>()->AnchoredPosition();
    }

    InterfaceStage stage;
    UserInfo& user = UserInfo::Instance();
    Ref<MyGameMoneyUI> bar = stage.Add<MyGameMoneyUI>("lobby/parts/MoneyBar");
};

// The amount reaches the label through a message for the gold and through UpdateUI for the cash,
// and both must agree with FormatAmount. 999 and 1000 lie on either side of the first comma.
TEST_F(LobbyMoneyBar, AmountsGroupTheirThousandsAlikeOnEveryPath) {
    for (const auto& [value, text] : std::vector<std::pair<int, std::string>>{
             {0, "0"}, {999, "999"}, {1000, "1,000"}, {12345, "12,345"}, {1234567, "1,234,567"}}) {
        EXPECT_EQ(MyGameMoneyUI::FormatAmount(value), text);
        user.SetMagicInk(value);
        bar->Listen("UserGameMoney");
        EXPECT_EQ(Gold().Text(), text);
    }
    EXPECT_EQ(Cash().Text(), "1,234,567");
    user.SetCash(1000);
    bar->UpdateUI();
    EXPECT_EQ(Cash().Text(), "1,000");
}

TEST_F(LobbyMoneyBar, AnEffectMessagePulsesOnlyWhenTheNumberChangesAndForOneFrame) {
    // The same number: rewritten, no pulse.
    bar->Listen("UserGoldUfx");
    EXPECT_EQ(Gold().Text(), "999");
    EXPECT_EQ(Gold().GetObject()->LocalScale().x, 1);

    // Flying gold lands: the pending change is shown.
    user.SetMagicInk(1500);
    // 1500 - 999 = 501, the whole difference between the new amount and the one on show.
    ASSERT_TRUE(user.ApplyAmountOfChangeMagicInk(501));
    bar->Listen("UserGoldUfx");
    // The repeated message finds 1,500 already written. It must neither end the running pulse nor
    // add a second one, which would make the scale 1.21 instead of 1.1.
    bar->Listen("UserGoldUfx");
    EXPECT_EQ(Gold().Text(), "1,500");
    EXPECT_FLOAT_EQ(Gold().GetObject()->LocalScale().x, 1.1f);
    EXPECT_NE(Gold().GetColor(), kWhite);
    stage.Frame();
    EXPECT_EQ(Gold().GetObject()->LocalScale().x, 1);
    EXPECT_EQ(Gold().GetColor(), kWhite);

    bar->Listen("Unknown");
    EXPECT_EQ(Gold().Text(), "1,500");
}

TEST_F(LobbyMoneyBar, TheHomeLayoutPutsGoldBesideTheGemsAgainAfterTheShopsStack) {
    // Outside the screen registered as the lobby, the plus buttons do not show.
    EXPECT_FALSE(bar->GetObject()->FindChild("Gold/Add")->IsActive());
    // The shop puts both groups at x = -15, 95 apart in height; the home puts them on one line,
    // 325 apart. Going to the shop first proves that the home layout sets both coordinates again,
    // as the cash must return from y = 5 to 0.
    bar->ChangePosToShopPageUI();
    EXPECT_EQ(Place("Gold"), Vec2(-15, -90));
    EXPECT_EQ(Place("Cash"), Vec2(-15, 5));
    bar->ChangePosToHomeUI();
    EXPECT_EQ(Place("Gold"), Vec2(-340, 0));
    EXPECT_EQ(Place("Cash"), Vec2(-15, 0));
}

// --- The pages.

class LobbyPages : public testing::Test {
protected:
    // Runs after the lobby has been added, since members are built first; that is early enough
    // because the flag counts when a page is asked for. It is set for each test, as one of them
    // leaves it at 3.
    LobbyPages() { UserInfo::Instance().tutorialFlag = 111; }

    bool HomeShows() const { return lobby->HomeUI()->GetObject()->IsActive(); }
    std::string ReturnLabel() const { return lobby->BottomPannelUI()->ReturnBtn()->Label()->Text(); }

    InterfaceStage stage;
    Ref<UIManager_MainLobby> lobby = stage.Add<UIManager_MainLobby>("lobby/parts/LobbyUI");
};

TEST_F(LobbyPages, APageButtonOpensItsPageAndTakesTheLobbyHomeOnTheSecondPress) {
    lobby->OpenDeckPage();
    EXPECT_EQ(lobby->curPageName, "LobbyDeck");
    EXPECT_FALSE(HomeShows());
    EXPECT_EQ(ReturnLabel(), "Deck");
    // The same call works as a switch: with its own page open it closes that page and brings the
    // home back.
    lobby->OpenDeckPage();
    EXPECT_FALSE(lobby->isOpenedPage());
    EXPECT_TRUE(HomeShows());
    EXPECT_FALSE(lobby->BottomPannelUI()->ReturnBtn()->GetObject()->IsActive());

    // At the first lobby step of the tutorial the deck refuses, and the shop refuses until its end.
    UserInfo::Instance().tutorialFlag = 2;
    lobby->OpenDeckPage();
    lobby->OpenShopPage();
    EXPECT_FALSE(lobby->isOpenedPage());
    UserInfo::Instance().tutorialFlag = 3;
    lobby->OpenDeckPage();
    EXPECT_EQ(lobby->curPageName, "LobbyDeck");
}

// The friends' page goes by one word on its return button, over its list of friends and in the count of them all, in
// either language.
TEST_F(LobbyPages, TheFriendsPageGoesByOneWordOnItsButtonItsListAndItsCount) {
    NetworkManager::Create(EConnectTargetServer::DevServer);
    const Ref<CommunityUI_ListPage> list = stage.Add<CommunityUI_ListPage>("lobby/community/FriendListPage");
    list->SetData(std::vector<FriendData::S2CData>{{.id = "a", .nickname = "Ann"}, {.id = "b", .nickname = "Bo"}});
    const auto textOf = [&](const char* path) {
        return list->GetObject()->FindChild(path)->FindComponent<Label>()->PlainText();
    };
    for (const auto& [language, word, total] :
         {std::tuple{ELanguageType::ENGLISH, "Friends", "Total"}, {ELanguageType::KOREAN, "친구", "전체"}}) {
        SCOPED_TRACE(word);
        GameOptionManager::Instance()->SetLanguageName(language);
        // Opened after the language is set, so that the return button's word is written in that
        // language.
        lobby->OpenCommunityPage();
        EXPECT_EQ(ReturnLabel(), word);
        // As the page opens once the backend has sent the friends.
        list->BestFriendPanel()->Open();
        list->FriendListPanel()->Open();
        stage.Frame();
        EXPECT_EQ(textOf("Viewport/Content/Friends/Title"), Format("{0} 2", word));
        EXPECT_EQ(textOf("Viewport/Content/Total"), Format("{0} {1} : 2 / 50", total, word));
        // Without this the next language's OpenCommunityPage would count as the second press and
        // close the page instead of opening it.
        lobby->CloseCurPage(false);
    }
    stage.TakeProblems();
}

TEST_F(LobbyPages, WhileARequestRunsATabbedPageDoesNotOpenButTheOpenPageStillCloses) {
    // Counts in the full log, so the number grows over the test: 1 after the shop's refusal, and 2
    // at the end.
    const auto Refusals = [&] {
        return std::ranges::count_if(stage.log.Messages(), [](const std::string& message) {
            return message.find("NetworkManager is requesting..") != std::string::npos;
        });
    };
    lobby->OpenDeckPage();
    NetworkManager::Create(EConnectTargetServer::DevServer);
    NetworkManager::Instance()->RequestData();

    // The shop would stay blank: the deck page stays as it was.
    lobby->OpenShopPage();
    EXPECT_EQ(lobby->curPageName, "LobbyDeck");
    EXPECT_EQ(Refusals(), 1) << "a refusal is a warning, not an error";

    // Pressing the open page's button only closes it, which needs no data, so this press adds no
    // refusal.
    lobby->OpenDeckPage();
    EXPECT_FALSE(lobby->isOpenedPage());
    EXPECT_TRUE(HomeShows());

    // Now no page is open, so the same press is a request to open. It is refused, the home stays,
    // and the count rises to 2.
    lobby->OpenDeckPage();
    EXPECT_FALSE(lobby->isOpenedPage());
    EXPECT_TRUE(HomeShows());
    EXPECT_EQ(Refusals(), 2);
}

/// Whether the topmost graphic at the middle of an object is below `owner`.
bool IsTopmostAt(Ref<Object> place, Ref<Object> owner) {
    const auto hits = Canvas::HitTest(Canvas::ScreenBounds(place).Center());
    if (hits.empty()) return false;
    for (Ref<Object> object = hits.front()->GetObject(); object; object = object->Parent()) {
        if (object == owner) return true;
    }
    return false;
}

TEST_F(LobbyPages, AnIncomeIconFliesOverTheHomeAndUnderThePopUps) {
    stage.Finish(ResourceManager::Instance().LoadLobbyResourcesAsync(stage.host));
    const Ref<LobbyGameRewardEffect> icon = LobbyGameRewardEffect::SpawnOnLobby();
    ASSERT_TRUE(icon);
    const Ref<Object> tile = lobby->HomeUI()->GetObject()->FindChild("UserInfo");
    // Laid over a tile of the home, so that the home has something there for the icon to cover.
    icon->GetObject()->SetPosition(tile->Position());
    // Hit as it is drawn, for the test's sake.
    icon->GetObject()->FindChild("Icon")->FindComponent<Image>()->SetTouchTarget(true);
    stage.Run(0.1);
    EXPECT_TRUE(IsTopmostAt(icon->GetObject(), icon->GetObject())) << "above the home";

    const Ref<Object> notice = lobby->GetObject()->FindChild("SafeArea/GuestLoginNoticePopUp");
    notice->FindComponent<UIBase>()->Open();
    stage.Run(1);
    // The point tried is still the icon's centre; only the expected owner has changed, so the
    // pop-up must now cover that same spot.
    EXPECT_TRUE(IsTopmostAt(icon->GetObject(), notice)) << "under the pop-up";
}

}  // namespace
}  // namespace duelgate::test
