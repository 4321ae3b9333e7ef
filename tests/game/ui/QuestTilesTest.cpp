/*
 * Tests the lobby's daily and growth quest tiles and the daily page of the quest pop-up against
 * data written by hand. The fixture loads the lobby's bundles and resources to the end, and a test
 * then fills the LobbyDataManager, and for scores also the UserInfo singleton. Tiles are opened
 * only after that, since they show what the data held on opening. The growth tests then feed icon
 * arrivals to the tile, directly or by letting the icons fly, and follow the score and the gauge.
 */
#include <gmock/gmock.h>

#include "game/assets/AssetBundlesManager.h"
#include "game/assets/ResourceManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/lobby/MainLobbyUI_QuestTiles.h"
#include "game/ui/quests/QuestPopUpUI.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

namespace duelgate::test {
namespace {

class QuestTiles : public testing::Test {
protected:
    QuestTiles() {
        stage.Finish(AssetBundlesManager::Instance()->LoadLobbyAssetAsync(stage.host));
        stage.Finish(ResourceManager::Instance().LoadLobbyResourcesAsync(stage.host));
    }

    // Sets both sources of the growth tile: the current and previous scores lie in UserInfo, the
    // best score and the thresholds in the achievement data. The flag of a threshold tells whether
    // its reward was already taken. Call this before Open.
    void Scores(int current, int previous, int best, std::vector<std::pair<int, bool>> thresholds) {
        UserInfo::Instance().SetUserInfoData({.currentSeasonRankScore = current, .preRankScore = previous});
        AchievementQuestData data{.userMaxRankScore = best};
        for (const auto& [score, isConfirmed] : thresholds) {
            data.questList.push_back(std::make_shared<AchievementQuestDataItem>(
                AchievementQuestDataItem{.score = score, .isConfirmed = isConfirmed}));
        }
        store->SetAchievementData(data);
    }

    // Members are built in this order, so the stage stands before the store's object is made, and
    // both exist when the constructor's body starts loading.
    InterfaceStage stage;
    const Ref<LobbyDataManager> store = Object::Create("Store")->AddComponent<LobbyDataManager>();
};

TEST_F(QuestTiles, TheDailySlotsShowClaimedThenCompletedQuests) {
    const auto tile = stage.Add<MainLobbyUI_DailyQuest>("lobby/parts/DailyQuestTile");
    // A quest counts as completed when its value reaches the goal of 3; the others stand at 1.
    const auto quest = [](bool isDone) {
        return UserQuestInfo::S2CData{.questNo = "Q", .compValue = 3, .curValue = isDone ? 3.0f : 1.0f};
    };
    struct Case {
        int claimed;
        int completed;
        std::vector<float> alphas;
        bool isClaimable;
    };
    // Claimed quests fill their slots fully, completed ones waiting for their reward follow at
    // half strength, and the rest stay empty: 2 claimed and 1 completed give 1, 1, 0.5, 0, 0. The
    // panel turns claimable for a waiting quest or for five claimed ones, and stays plain with 2
    // and 0.
    for (const Case& c : std::initializer_list<Case>{
             {5, 0, {1, 1, 1, 1, 1}, true},
             {2, 1, {1, 1, 0.5f, 0, 0}, true},
             {2, 0, {1, 1, 0, 0, 0}, false},
         }) {
        // The trace packs both counts into one number: 21 means two claimed and one completed.
        SCOPED_TRACE(c.claimed * 10 + c.completed);
        store->SetDailyQuestFinishCount(c.claimed);
        std::vector<UserQuestInfo::S2CData> quests;
        for (int i = 0; i < 3; ++i) quests.push_back(quest(i < c.completed));
        store->myQuest.SetUserQuestInfoS2CDatas(quests);
        tile->Open();
        for (int slot = 0; slot < 5; ++slot) {
            const auto fill = tile->GetObject()->FindChild("Slots/S" + std::to_string(slot + 1) + "/Fill");
            EXPECT_FLOAT_EQ(fill->FindComponent<Image>()->Alpha(), c.alphas[slot]) << slot;
        }
        const auto panel = tile->GetObject()->FindComponent<Image>()->GetSprite()->Name();
        EXPECT_EQ(panel, c.isClaimable ? "QuestTileClaimable" : "QuestTilePlain");
    }
}

TEST_F(QuestTiles, TheTabbedDailyPageFindsTheLastQuestThatIsNearlyDone) {
    const auto page = stage.Add<QuestPopUpUI>("lobby/popups/QuestPopUp")->DailyPage();
    struct Case {
        std::vector<float> progress;  // Of a goal of 20.
        std::string nearlyDone;       // The quest's number, or none.
    };
    // 19.2 of 20 is 0.96 and counts as nearly done, while 19 of 20 is 0.95 and does not. A
    // finished quest counts too, so the first case gives Q2 and not the earlier Q0. Without a
    // match, or without quests, nothing is found.
    for (const Case& c : std::initializer_list<Case>{
             {{19.2f, 10, 20, 19}, "Q2"},
             {{19.2f, 19, 10}, "Q0"},
             {{19, 0}, ""},
             {{}, ""},
         }) {
        std::vector<UserQuestInfo::S2CData> quests;
        for (const float value : c.progress) {
            quests.push_back({.questNo = "Q" + std::to_string(quests.size()), .compValue = 20, .curValue = value});
        }
        store->myQuest.SetUserQuestInfoS2CDatas(quests);
        const auto found = page->GetComplateRateAscOrder();
        EXPECT_EQ(found ? found->questNo : "", c.nearlyDone) << c.progress.size();
    }
}

TEST_F(QuestTiles, TheGrowthGaugeShowsTheLastVisitsScoreUntilTheLastIconArrives) {
    const auto tile = stage.Add<MainLobbyUI_GrowthQuest>("lobby/parts/GrowthQuestTile");
    const auto fill = [&] { return tile->GetObject()->FindChild("Gauge/Fill")->FindComponent<Image>()->FillAmount(); };
    Scores(107, 100, 107, {{0, true}, {100, true}, {200, false}});
    tile->Open();
    EXPECT_TRUE(tile->isGainScore);
    // The gain is 107 - 100 = 7, and at one icon for two points the odd point is dropped, which
    // leaves 3 icons.
    EXPECT_EQ(tile->CreateEffectCount(), 3);
    stage.Frames(5);
    EXPECT_FLOAT_EQ(tile->ShownScore(), 100);
    // The gauge spans the stretch between two thresholds, so 100 is the empty start of 100 to 200.
    EXPECT_FLOAT_EQ(fill(), 0);

    // Two of the three icons bring 100 + 2 * 2 = 104. The third would reach only 106.
    for (int icon = 0; icon < 2; ++icon) tile->UpdateScore(MainLobbyUI_GrowthQuest::kPointsPerIcon);
    EXPECT_FLOAT_EQ(tile->TargetScore(), 104);
    tile->UpdateScore(MainLobbyUI_GrowthQuest::kPointsPerIcon);
    // The last one makes up what halving the gain left out.
    EXPECT_FLOAT_EQ(tile->TargetScore(), 107);
    // The shown score runs after its target over several frames. At 107 the fill is (107 - 100) /
    // (200 - 100) = 0.07.
    stage.Frames(10);
    EXPECT_FLOAT_EQ(tile->ShownScore(), 107);
    EXPECT_FLOAT_EQ(fill(), 0.07f);
}

TEST_F(QuestTiles, TheGrowthIconsFlyToTheTileAndTheLastOneBringsTheWholeGain) {
    const auto tile = stage.Add<MainLobbyUI_GrowthQuest>("lobby/parts/GrowthQuestTile");
    Scores(107, 100, 107, {{0, true}, {100, true}, {200, false}});
    tile->Open();
    tile->StartCreateIncome();
    // The third icon lands 2.16 s in, long before the flight's end at 4.04 s.
    stage.Run(1.5);
    EXPECT_FLOAT_EQ(tile->TargetScore(), 100);
    stage.Run(1);
    EXPECT_FLOAT_EQ(tile->TargetScore(), 107);
    // At 2.5 s the whole gain has arrived, but the flight has not ended, so the tile still counts
    // as gaining.
    EXPECT_TRUE(tile->isGainScore);
}

TEST_F(QuestTiles, AGaugeStartsAtZeroAndATakeableFirstRewardFillsItAtOnce) {
    const auto tile = stage.Add<MainLobbyUI_GrowthQuest>("lobby/parts/GrowthQuestTile");
    // A negative previous score is shown as 0, yet the icons are counted from the real gain: 30 -
    // (-20) = 50 points make 25 icons.
    Scores(30, -20, 30, {{50, false}, {100, false}});
    tile->Open();
    EXPECT_FLOAT_EQ(tile->ShownScore(), 0);
    EXPECT_EQ(tile->CreateEffectCount(), 25);

    // The score has passed 50 and that reward is not taken yet, so the gauge stays full instead of
    // starting on the next stretch, where 60 would give 0.2. Equal scores leave no gain to play.
    Scores(60, 60, 60, {{50, false}, {100, false}});
    tile->Open();
    EXPECT_FLOAT_EQ(tile->GetObject()->FindChild("Gauge/Fill")->FindComponent<Image>()->FillAmount(), 1);
    EXPECT_EQ(tile->GetObject()->FindChild("Claim")->FindComponent<Image>()->GetSprite()->Name(), "GrowthClaimReady");
}

}  // namespace
}  // namespace duelgate::test
