/*
 * Drives the match intro screen on an interface stage and checks what it shows: the restart
 * pop-up, the fill of the loading bar, the player cards and the tip. IntroStage gets the screen
 * from ForwardCanvasHelper; the tests call its methods directly and read its parts by their path
 * below its root object. The background's size rule is a static function, so its test needs no
 * stage.
 */
#include <gmock/gmock.h>

#include "game/assets/ResourceManager.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/match/BattleIntroUI.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Scenes.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

struct IntroStage : InterfaceStage {
    IntroStage() : intro(ForwardCanvasHelper::GetBattleIntroUI()) {}

    Ref<Object> Part(std::string_view path) const { return intro->GetObject()->FindChild(path); }
    // Searches the loaded scenes, not the intro's own parts. A pop-up that can't be found counts
    // as not offered.
    static bool RestartIsOffered() {
        const Ref<Object> popUp = Scenes::FindObject("InteractionPopUpUI2");
        return popUp && popUp->IsActiveInHierarchy();
    }

    Ref<BattleIntroUI> intro;
};

TEST(BattleIntro, ARestartIsOfferedOnlyAfterThreeFailedChecksInARow) {
    IntroStage stage;
    ASSERT_TRUE(stage.intro);
    // The SUCCEED in the middle clears the count: 1, 2, 0, 1, 2. Four failures in all therefore
    // bring no offer, since only an unbroken run of three does.
    for (const char* answer : {"ERR_FAILED", "ERR_FAILED", "SUCCEED", "ERR_FAILED", "ERR_FAILED"}) {
        stage.intro->CheckTokenResult(answer);
    }
    stage.Frame();
    EXPECT_FALSE(stage.RestartIsOffered());
    EXPECT_EQ(stage.intro->TokenCheckFailedCount(), 2);
    stage.intro->CheckTokenResult("ERR_FAILED");
    stage.Frame();
    EXPECT_TRUE(stage.RestartIsOffered());
    // The third failure makes the offer and starts the count afresh, so it reads 0 and not 3.
    EXPECT_EQ(stage.intro->TokenCheckFailedCount(), 0);
}

TEST(BattleIntro, TheBarAddsTheStepsDoneToTheProgressOfTheCurrentOne) {
    IntroStage stage;
    stage.intro->SetMaxStep(3);
    // One step is done and the second is half way: (1 + 0.5) / 3 = 0.5 of the bar.
    stage.intro->SetProgress(0.5f, 1);
    EXPECT_FLOAT_EQ(stage.Part("Loading/Bar/Fill")->FindComponent<Image>()->FillAmount(), 0.5f);
    stage.intro->Open();
    EXPECT_FLOAT_EQ(stage.Part("Loading/Bar/Fill")->FindComponent<Image>()->FillAmount(), 0);
}

TEST(BattleIntro, TheBackgroundCoversTheCanvasKeepingItsShape) {
    struct Case {
        Vec2 background, canvas, covering;
    };
    const Case cases[] = {
        {{1080, 1920}, {1080, 2340}, {1424.25f, 2532}},  // Too short: 2340 / 1920 + 0.1 = 1.31875.
        {{1000, 2400}, {1080, 2340}, {1180, 2832}},      // Too narrow: 1080 / 1000 + 0.1.
        {{1200, 2400}, {1080, 2340}, {1200, 2400}},      // Covers it already.
    };
    for (const Case& c : cases) {
        const Vec2 covering = BattleIntroUI::CoverSize(c.background, c.canvas);
        EXPECT_FLOAT_EQ(covering.x, c.covering.x);
        EXPECT_FLOAT_EQ(covering.y, c.covering.y);
    }
}

TEST(BattleIntro, ItShowsBothPlayersATipAndBlanksTheCardsWhenItCloses) {
    IntroStage stage;
    stage.intro->SetPlayerInfo({"Mira", "C0003", ERankRating::SILVER, 742}, true);
    stage.intro->SetPlayerInfo({"Oakheart", "C0005", ERankRating::BRONZE, 12}, false);
    stage.intro->Open();
    stage.Frame();
    EXPECT_TRUE(stage.Part("Players")->IsActive());
    EXPECT_EQ(stage.Part("Players/Mine/Nickname")->FindComponent<Label>()->Text(), "Mira");
    EXPECT_EQ(stage.Part("Players/Enemy/Rank/Score")->FindComponent<Label>()->Text(), "12");
    // Held across Close() so that the same picture is compared before and after.
    const Ref<Image> card = stage.Part("Players/Mine/Card/Picture")->FindComponent<Image>();
    EXPECT_EQ(card->GetSprite(), ResourceManager::Instance().GetCardImageSprite("C0003"));
    EXPECT_THAT(stage.Part("Loading/Tip")->FindComponent<Label>()->Text(),
                testing::StartsWith("<color=#E8B830FF>Tip</color>\r\n"));
    // The heading alone takes 30 characters, so this proves that a tip's text follows it.
    EXPECT_GT(stage.Part("Loading/Tip")->FindComponent<Label>()->Text().size(), 40u);

    stage.intro->Close();
    EXPECT_EQ(card->GetSprite(), ResourceManager::Instance().defaultSprite);
    EXPECT_EQ(card->GetColor().r, 0);
    // Closing blanks the card pictures but leaves the names written.
    EXPECT_EQ(stage.Part("Players/Mine/Nickname")->FindComponent<Label>()->Text(), "Mira");
}

}  // namespace
}  // namespace duelgate::test
