/*
 * Tests the rank mark, the panel that swaps an old mark for a new one, and the pop-up that
 * announces a best rank. The fixture first loads the lobby's bundles to the end, because the marks
 * are checked by the names of their pictures. A display takes its data first and is then opened,
 * updated or played, and the same object is used for several cases in a row, so whatever one case
 * leaves behind is visible in the next.
 */
#include <gmock/gmock.h>

#include "game/assets/AssetBundlesManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/popups/RankDisplays.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

using enum ERankRating;

class RankDisplays : public testing::Test {
protected:
    RankDisplays() { stage.Finish(AssetBundlesManager::Instance()->LoadLobbyAssetAsync(stage.host)); }

    static std::string MarkOf(const Ref<RankItemUI>& mark) { return mark->RankMarkImage()->GetSprite()->Name(); }
    static std::string ScoreOf(const Ref<RankItemUI>& mark) {
        return mark->GetObject()->FindChild("Score")->FindComponent<Label>()->Text();
    }

    InterfaceStage stage;
};

TEST_F(RankDisplays, AMarkShowsTheRatingOfItsScoreAndPlace) {
    const auto mark = stage.Add<RankItemUI>("lobby/parts/RankMark");
    struct Case {
        int score;
        int place;
        ERankRating rating;
        const char* picture;
        const char* shown;
    };
    // A negative score is shown as 0, and 249 to 250 is the border between two tiers. At 3700 the
    // place decides as well: 100 is still CHAMPION, 101 falls to MASTER_1, and a place of -1 does
    // not count against the player.
    for (const Case& c : std::initializer_list<Case>{
             {-5, -1, BRONZE_5, "bronze_5", "0"},
             {249, -1, BRONZE_1, "bronze_1", "249"},
             {250, -1, SILVER_5, "silver_5", "250"},
             {3700, 100, CHAMPION, "champion_1", "3700"},
             {3700, 101, MASTER_1, "master_1", "3700"},
             {3700, -1, CHAMPION, "champion_1", "3700"},
         }) {
        SCOPED_TRACE(c.score);
        mark->SetData(c.score, c.place);
        mark->Open();
        EXPECT_EQ(mark->Rating(), c.rating);
        EXPECT_EQ(MarkOf(mark), c.picture);
        EXPECT_EQ(ScoreOf(mark), c.shown);
    }
    // No score keeps the one shown, and no rating draws nothing.
    mark->SetData(GOLD_2, 0);
    mark->UpdateUI();
    EXPECT_EQ(ScoreOf(mark), "3700");
    EXPECT_EQ(MarkOf(mark), "gold_2");
    mark->SetData(NONE);
    mark->UpdateUI();
    EXPECT_EQ(MarkOf(mark), "gold_2");
}

TEST_F(RankDisplays, AChangeOfTierSwapsTheMarkLaterThanAStepWithinOne) {
    // The store must exist before the panel plays, since the end of the animation clears
    // isChangeRank in it.
    const Ref<LobbyDataManager> store = Object::Create("Store")->AddComponent<LobbyDataManager>();
    const auto panel = stage.Add<RankUpdateUI_New>("lobby/parts/RankUpdatePanel");
    const auto mark = panel->GetObject()->FindChild("Mark")->FindComponent<RankItemUI>();
    struct Case {
        ERankRating from, to;
        bool isTierChange;
        double swapSeconds;
    };
    for (const Case& c : {Case{SILVER_1, GOLD_5, true, 0.6}, Case{GOLD_5, GOLD_4, false, 0.05}}) {
        SCOPED_TRACE(c.swapSeconds);
        store->isChangeRank = true;
        // The new rating and score come before the old ones, although the mark shows the old pair
        // first.
        panel->SetData(c.to, c.from, 960, 720, c.isTierChange);
        panel->Open();
        panel->Play();
        stage.Frame(0.01);
        EXPECT_EQ(mark->Rating(), c.from);
        EXPECT_EQ(ScoreOf(mark), "720");
        // Brackets the moment of the swap. For 0.6 s the mark is still old at 0.01 + 0.57 = 0.58 s
        // and new at 0.68 s; for 0.05 s the two checks fall at 0.03 s and 0.13 s.
        stage.Run(c.swapSeconds - 0.03);
        EXPECT_EQ(mark->Rating(), c.from);
        stage.Run(0.1);
        EXPECT_EQ(mark->Rating(), c.to);
        EXPECT_EQ(ScoreOf(mark), "960");
        // The flag in the store may be checked only after the animation has ended.
        ASSERT_TRUE(stage.RunUntil([&] { return !panel->playAnimation; }));
        EXPECT_FALSE(store->isChangeRank);
    }
    // Without scores the mark keeps its own.
    panel->SetData(GOLD_3, GOLD_4, false);
    panel->Play();
    stage.Run(0.5);
    EXPECT_EQ(ScoreOf(mark), "960");
}

TEST_F(RankDisplays, ThePopUpNamesTheTierOnlyWhenItChanged) {
    const auto popUp = stage.Add<RankUpdatePopUpUI>("lobby/popups/RankUpdatePopUp");
    const auto text = [&](std::string_view path) {
        return popUp->GetObject()->FindChild(path)->FindComponent<Label>()->Text();
    };
    popUp->SetData(GOLD_5, 900, true);
    popUp->Open();
    // The title names the tier without its step, so GOLD_5 becomes plain Gold.
    EXPECT_EQ(text("Window/Title"), "Gold reached!");
    EXPECT_THAT(text("Window/Body/Explain"), testing::HasSubstr("new tier"));
    popUp->Close();
    // Gives the closing time to finish before the same pop-up is opened again.
    stage.Run(1);
    popUp->SetData(GOLD_4, 1000, false);
    popUp->Open();
    // Within a tier the title stays general, and the mark inside still has to take the new score.
    EXPECT_EQ(text("Window/Title"), "New best rank!");
    EXPECT_EQ(text("Window/Body/Mark/Score"), "1000");
}

}  // namespace
}  // namespace duelgate::test
