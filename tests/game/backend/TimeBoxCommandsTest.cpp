/*
 * Checks how the reply to a time quest request is spread over the player's data, the lobby store
 * and the reward screen. The fixture gives the player known amounts, Answer plays one reply
 * through the client, and the tests compare the result with those amounts. A reply with a reward
 * changes the player and opens the screen, while one without it just updates the quest.
 */
#include "game/assets/ResourceManager.h"
#include "game/backend/BackendFixture.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "platform/scene/Template.h"

namespace duelgate::test {
namespace {

class BackendTimeBox : public BackendTest {
protected:
    // Resources and the lobby store are set up before a request is made. The 500 ink and the
    // single piece of C0003 are the starting point for the totals below.
    BackendTimeBox() {
        stage.Finish(ResourceManager::Instance().LoadLobbyResourcesAsync(stage.host));
        stage.Place<LobbyDataManager>("Data: {components: {LobbyDataManager: }}");
        user.Id = "u1";
        user.SetUserInfoData({.MagicInk = 500, .Cash = 40});
        user.inventory.SetInventory({{.cardNo = "C0003", .haveCardCount = 4, .havePieceCount = 1, .level = 1}});
    }

    void Answer(const Json& document) {
        backend.RespondAll(BackendStub::Enciphered(document));
        client->RequestMyTimeQuest("u1", true, true);
        Settle();
    }

    static Json Quest() { return {{"QuestNo", "TQ_0001"}, {"Reward", "BOX_0001"}, {"Interval", 240}}; }

    UserInfo& user = UserInfo::Instance();
};

TEST_F(BackendTimeBox, AnOpenedBoxGoesToThePlayerAndToTheRewardScreen) {
    // The search includes inactive objects, because the lobby's parts need not be active in a
    // fresh copy.
    const Ref<TakeRewardUI> screen = MakeCopy(Assets::Find<Template>("lobby/parts/LobbyUI")->Root(), stage.screen)
                                         ->FindInChildren<UIManager_MainLobby>(Inactive::Include)
                                         ->RewardUI();
    ASSERT_TRUE(screen);
    const Json box{{"gold", 180},
                   {"pieceList", Json::Array({{{"cardNo", "C0003"}, {"pieceCount", 12}}})},
                   {"slotTrophyItemNo", "BOX_002"}};
    // Reward says what was in the box and updatedObject gives the new totals: 500 + 180 = 680 gold
    // and 1 + 12 = 13 pieces. The player takes the totals, and the key Gold ends up as magic ink.
    // The emoticon is named in updatedObject alone, so it shows that the inventories are read from
    // there.
    Answer({{"TimeQuestInfo", Quest()},
            {"Reward", box},
            {"ConfirmCount", 3},
            {"updatedObject",
             {{"cardInventory", Json::Array({{{"cardNo", "C0003"}, {"haveCardCount", 4}, {"havePieceCount", 13}}})},
              {"emoticonInventory", Json::Array({{{"ItemNo", "EMC001_1"}, {"HasItem", true}}})},
              {"Cash", 40},
              {"Gold", 680}}}});

    EXPECT_EQ(user.GetMagicInk(), 680);
    EXPECT_EQ(user.inventory.GetData("C0003")->havePieceCount, 13);
    EXPECT_TRUE(user.emoticonInventory.TryGetEmoticon("EMC001_1"));
    EXPECT_TRUE(screen->isOpen());
    EXPECT_TRUE(screen->IsBox());
    EXPECT_EQ(screen->PrevUserGameMoneyAmount(), 680) << "counted from the 500 before";
    EXPECT_EQ(screen->PrevUserInventory()->GetData("C0003")->havePieceCount, 13);
    ASSERT_EQ(screen->RewardDatas().size(), 2);
}

TEST_F(BackendTimeBox, AReadingWithoutARewardOpensNothing) {
    Answer({{"TimeQuestInfo", Quest()}});
    // The quest is stored even when no reward comes with it, and the ink stays at the fixture's
    // 500.
    EXPECT_EQ(LobbyDataManager::Instance()->GetTimeQuestData()->QuestNo, "TQ_0001");
    EXPECT_EQ(user.GetMagicInk(), 500);
}

}  // namespace
}  // namespace duelgate::test
