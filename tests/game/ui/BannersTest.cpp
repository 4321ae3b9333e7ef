/*
 * Checks how lobby banners queue, open, count down and leave, in game time rather than real time.
 * The fixture loads the lobby's assets and resources, marks the tutorials as done and opens the
 * queue; each test then posts banners and steps the stage until their state changes. Durations are
 * measured back to back on one clock, so each measurement starts where the one before it ended.
 * The matchmaking banner is driven directly, outside the queued list.
 */
#include <gmock/gmock.h>

#include "game/assets/AssetBundlesManager.h"
#include "game/assets/ResourceManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/lobby/MainLobbyUI_LayeredUI.h"
#include "platform/object/UiRect.h"
#include "platform/time/Clock.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

using enum ELayeredState;

class Banners : public testing::Test {
protected:
    Banners() {
        stage.Finish(AssetBundlesManager::Instance()->LoadLobbyAssetAsync(stage.host));
        stage.Finish(ResourceManager::Instance().LoadLobbyResourcesAsync(stage.host));
        // Must be set before a banner is expected to open: at 50, as a test below shows, a banner
        // stays IDLE, while 111 lets it through.
        UserInfo::Instance().tutorialFlag = 111;
        queue->Open();
    }

    // Answers the last banner in the list, which is the new one only if the post was queued. An
    // empty list gives null, so callers that can't be sure should assert on it first.
    Ref<LayeredUI> Post(std::string message, float seconds) {
        queue->CreateLayered(ELayeredType::Notice, std::move(message), seconds);
        return queue->Layereds().empty() ? nullptr : queue->Layereds().back();
    }

    /// Game seconds until the condition holds.
    double SecondsUntil(const std::function<bool()>& condition) {
        // The limit of 30 bounds a condition that never comes true. That fails the test without
        // stopping it, and the time spent is still returned.
        const double start = Clock::Now();
        EXPECT_TRUE(stage.RunUntil(condition, 30));
        return Clock::Now() - start;
    }

    // Has to stay declared above the queue, whose initialiser already builds on the stage. Both
    // exist before the constructor body loads anything.
    InterfaceStage stage;
    const Ref<MainLobbyUI_LayeredUI> queue = stage.Add<MainLobbyUI_LayeredUI>("lobby/parts/MainLobby_LayeredUI");
};

TEST_F(Banners, TheNewerOfTwoIsTimedFirstAndTheOlderThenGetsItsWholeTime) {
    const auto older = Post("older", 3);
    const auto newer = Post("newer", 3);
    ASSERT_TRUE(older && newer);
    EXPECT_EQ(queue->Layereds().back(), newer);

    // The older opens first, the newer half a second later.
    const double newerOpens = SecondsUntil([&] { return newer->GetLayeredState() != IDLE; });
    EXPECT_NEAR(newerOpens, 0.5, 0.1);
    EXPECT_TRUE(older->isOpened);

    // The newer was timed before it opened, from its first 1 s; the older opened before it was timed.
    SecondsUntil([&] { return newer->GetLayeredState() == OPEN; });
    EXPECT_NEAR(SecondsUntil([&] { return newer->GetLayeredState() != OPEN; }), 2, 0.1);
    // Counted from the moment the newer one stops being OPEN, so the older keeps its full 3 s
    // although it was on screen all along.
    EXPECT_NEAR(SecondsUntil([&] { return older->GetLayeredState() != OPEN; }), 3, 0.1);
    // Leaving OPEN is not yet the end: the banner still has to go away before it drops out of the
    // list and its object turns inactive.
    stage.Run(1);
    EXPECT_TRUE(queue->Layereds().empty());
    EXPECT_FALSE(older->GetObject()->IsActive());
}

TEST_F(Banners, NothingOpensOrCountsBeforeTheTutorialsAreDone) {
    UserInfo::Instance().tutorialFlag = 50;
    const auto banner = Post("later", 2);
    // Longer than the banner's own 2 s, so a countdown that ran while waiting would already have
    // used it up.
    stage.Run(3);
    EXPECT_EQ(banner->GetLayeredState(), IDLE);
    EXPECT_FALSE(banner->GetObject()->IsActive());
    UserInfo::Instance().tutorialFlag = 111;
    SecondsUntil([&] { return banner->GetLayeredState() == OPEN; });
    // Of the 2 s, one passes between the start of the countdown and OPEN, which leaves 1 s here.
    EXPECT_NEAR(SecondsUntil([&] { return banner->GetLayeredState() != OPEN; }), 1, 0.1);
}

TEST_F(Banners, AShortSwipeSpringsBackAndALongOneSendsTheBannerAway) {
    // 30 s outlasts both swipes, so the banner can't time out and be mistaken for one that was
    // swiped away.
    const auto banner = Post("swipe me", 30);
    SecondsUntil([&] { return banner->GetLayeredState() == OPEN; });
    const Ref<Object> content = banner->GetObject()->FindChild("Content");
    const float width = banner->GetObject()->GetRect()->Width();

    // Calls the pointer handlers directly, without the stage's hand. The second run gives the
    // banner time to spring back or leave before anything is checked.
    const auto swipe = [&](float by) {
        banner->OnPointerDown({.position = {500, 900}});
        banner->OnDrag({.position = {500 + by, 900}});
        stage.Run(1);
        banner->OnPointerUp({.position = {500 + by, 900}});
        stage.Run(1);
    };
    // About 14% of the width is too little, while the 20% below is enough. On a banner 700 wide
    // that is 100 to the right against 140 to the left.
    swipe(width / 7);
    EXPECT_NEAR(content->GetRect()->AnchoredPosition().x, 0, 1);
    EXPECT_EQ(banner->GetLayeredState(), OPEN);

    swipe(-width / 5);
    EXPECT_FALSE(banner->GetObject()->IsActive());
    EXPECT_TRUE(queue->Layereds().empty());
    // Removing it again changes nothing.
    queue->CloseLayeredPopUp(banner);
    // The list was already empty, so only the logged message shows that the second removal was
    // noticed and turned down.
    EXPECT_THAT(stage.log.Messages(), testing::Contains(testing::HasSubstr("Layered not find")));
}

TEST_F(Banners, AQuestBannerNeverQueuesAndTheMatchmakingDotsCountToThree) {
    queue->CreateLayered(ELayeredType::Quest, "", 5);
    queue->CreateLayered(ELayeredType::PersonalMatch, "wrong", 5);
    EXPECT_TRUE(queue->Layereds().empty());
    stage.TakeProblems();

    const auto matching = queue->MatchingLayeredUI();
    const auto text = matching->GetObject()->FindChild("Content/Message")->FindComponent<Label>();
    matching->InitailizeLayeredUI();
    matching->SetMessageByColor(kWhite, "Searching", LayeredUI::kForever);
    matching->Open();
    std::vector<std::string> shown;
    for (int second = 0; second < 4; ++second) {
        // Samples a quarter into each second, at 0.25, 1.25, 2.25 and 3.25 s, well away from the
        // moments when the dots change.
        stage.Run(0.25);
        shown.push_back(text->Text());
        stage.Run(0.75);
    }
    // Its first second began as it was shown, before the open set one dot; then two, three, none.
    EXPECT_THAT(shown, testing::ElementsAre("Searching", "Searching..", "Searching...", "Searching"));
    matching->SetText("Found", kWhite);
    EXPECT_EQ(matching->DotCount(), 1);
    EXPECT_FALSE(matching->HelpText()->GetObject()->IsActive());
}

}  // namespace
}  // namespace duelgate::test
