/*
 * Lays the result scene over a minimal match and checks what the screen draws from the match's
 * outcome, and how its confirm button leaves the match. ResultStage builds what the screen needs
 * around it: a main camera, a user record, a match root, a network component and the SOUTH side
 * with its field. Show() then puts the result, the match type and the rewards in place before it
 * loads the scene, so the order of those steps matters. The root and the network only record
 * calls, which lets a test see how far a return to the lobby has got.
 */
#include <optional>

#include <gmock/gmock.h>

#include "game/assets/ResourceManager.h"
#include "game/backend/BackendStub.h"
#include "game/battle/units/PlayerField.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/GameManagerBase.h"
#include "game/match/PlayerInfo.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/net/NetworkManager.h"
#include "game/ui/match/UIManager_GameResult.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Scenes.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "support/LoadedStage.h"
#include "support/Wait.h"

namespace duelgate::test {

/// A match root of any type that counts its returns to the lobby.
class ResultRoot final : public GameManagerBase {
public:
    EMatchType MatchType() const override { return matchType; }
    void SetMatchType(EMatchType type) override { matchType = type; }
    EGameManagerType ManagerType() const override { return EGameManagerType::InGameManager; }
    // Counting takes the place of a real return, so the result screen stays up and can be pressed
    // again.
    void ReturnGameLobby() override { ++returns; }
    EMatchType matchType = EMatchType::PERSONAL;
    int returns = 0;
};
// Registers the class under its name, by which the scene text in ResultStage creates it.
REGISTER_COMPONENT(ResultRoot);

/// Notes the stops of the match client and host.
class ResultNetwork final : public GameNetworkManagerBase {
public:
    void StopNetClient() override { stops.push_back("client"); }
    // Kept in call order; empty as long as no stop has been asked for.
    std::vector<std::string> stops;
};
REGISTER_COMPONENT(ResultNetwork);

namespace {

/// The local player, SOUTH, at the end of a match of 1200 points, before the result scene is laid over it.
struct ResultStage : LoadedStage {
    ResultStage() {
        Finish(ResourceManager::Instance().LoadIngameResourcesAsync(host));
        // The result effect is expected to hang below the main camera, so the stage has to supply
        // one.
        Build("Eye: {components: {Camera: {main: true}}}");
        UserInfo& user = UserInfo::Instance();
        user.Id = "U-south";
        UserInfoData record;
        // This is the 1200 that opens the rank line in the expectations below, except in the
        // tutorial, which shows 0.
        record.currentSeasonRankScore = 1200;
        user.SetUserInfoData(record);
        root = Build("Root: {components: {ResultRoot: {}}}")->FindComponent<ResultRoot>();
        network = Build("Network: {components: {ResultNetwork: {}}}")->FindComponent<ResultNetwork>();
        side = Build(R"(
South:
  components: {NetObject: {}, PlayerInfo: {fieldType: SOUTH, field: Field}}
  children:
    Field:
      components: {PlayerField: {type: SOUTH, portal: Nexus}}
      children:
        Nexus: {components: {NetObject: {}, Nexus: {ownerField: SOUTH, portalFx: Portal}}, children: {Portal: {}}}
)")
                   ->FindComponent<PlayerInfo>();
        // Ties the side to the local user: both carry the same id.
        side->id = user.Id;
    }
    // Several tests build one stage per case in a loop, so the static state of the sides is
    // released before the next stage sets up its own.
    ~ResultStage() { PlayerInfo::Release(); }

    /// Without `rewards` the reward records have not arrived.
    void Show(EGameResult result, EMatchType type,
              std::optional<std::vector<CS_Reward::RewardData>> rewards = std::nullopt) {
        side->Field()->gameResult = result;
        root->matchType = type;
        // An empty list is still sent. That keeps "arrived empty" apart from "not arrived", where
        // this call is left out, and the screen logs a different message for each.
        if (rewards) side->RpcSetRewardDatas(*rewards);
        // Additive keeps the match's objects loaded beside the result scene; a plain load would
        // replace them.
        Scenes::LoadAsync("GameResult", SceneMode::Additive);
        // The load is asynchronous, so the screen can be looked up only after some frames have
        // run.
        Frames(3);
        screen = Scenes::FindActive<UIManager_GameResult>();
    }

    Ref<Object> Part(std::string_view path) const { return screen->GetObject()->FindChild(path); }
    bool Shows(std::string_view path) const { return Part(path)->IsActive(); }

    Ref<ResultRoot> root;
    Ref<ResultNetwork> network;
    Ref<PlayerInfo> side;
    Ref<UIManager_GameResult> screen;
};

TEST(GameResult, TheResultPicksTheFrameTheEffectAndWhatIsRemembered) {
    struct Case {
        EGameResult result;
        const char* frame;
        const char* effect;
    };
    // NONE borrows the draw's frame but brings no effect, and it is the one result that is
    // reported as a problem.
    const Case cases[] = {{EGameResult::WIN, "ResultWin", "UEF_Result_Win"},
                          {EGameResult::LOSE, "ResultLose", "UEF_Result_Lose"},
                          {EGameResult::DRAW, "ResultDraw", "UEF_Result_Draw"},
                          {EGameResult::NONE, "ResultDraw", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(NameOf(c.result));
        ResultStage stage;
        stage.Show(c.result, EMatchType::FRIENDSHIP);
        ASSERT_TRUE(stage.screen);
        EXPECT_EQ(stage.Part("Frame")->FindComponent<Image>()->GetSprite()->Name(), c.frame);
        EXPECT_EQ(stage.screen->ResultFx() ? stage.screen->ResultFx()->Name() : "", c.effect);
        if (stage.screen->ResultFx()) EXPECT_EQ(stage.screen->ResultFx()->Parent(), Camera::Main()->GetObject());
        // The user record outlives the result scene, so the outcome can still be read there
        // afterwards.
        EXPECT_EQ(UserInfo::Instance().lastGameResult, c.result);
        if (c.result == EGameResult::NONE) {
            EXPECT_THAT(stage.TakeProblems(), testing::ElementsAre(testing::HasSubstr("none of win, loss and draw")));
        }
    }
}

TEST(GameResult, TheRankLineShowsTheChangeThatTheMatchBrought) {
    using Reward = CS_Reward::RewardData;
    struct Case {
        const char* name;
        EMatchType type;
        EGameResult result;
        std::vector<Reward> rewards;
        std::string line;
        // Whether the up arrow, the down arrow and the trophy show.
        bool up, down, trophy;
    };
    // The amounts travel as text and have to be parsed. One that is no number, like "many" below,
    // counts as a change of 0.
    const Reward gain{ERewardType::RANK_SCORE, "25"};
    const Reward loss{ERewardType::RANK_SCORE, "-18"};
    const Reward unreadable{ERewardType::RANK_SCORE, "many"};
    // A reward of another kind. It stands before the gain in the first case, so the rank change
    // must be found by its type and not by its position.
    const Reward gold{ERewardType::GAMEMONEY, "30"};
    // The score's label is 60 high, so the change is written at 54.
    const Case cases[] = {
        {"a ranked win",
         EMatchType::PERSONAL,
         EGameResult::WIN,
         {gold, gain},
         "1200<color=#FFF798FF><size=54>(+25)</size></color>",
         true,
         false,
         true},
        {"a ranked loss",
         EMatchType::PERSONAL,
         EGameResult::LOSE,
         {loss},
         "1200<color=#FF4F4FFF><size=54>(-18)</size></color>",
         false,
         true,
         false},
        {"a computer match",
         EMatchType::PERSONAL_AI,
         EGameResult::WIN,
         {gain},
         "1200<color=#FFF798FF><size=54>(+25)</size></color>",
         true,
         false,
         true},
        {"an unreadable change",
         EMatchType::PERSONAL,
         EGameResult::WIN,
         {unreadable},
         "1200<color=#FFF798FF><size=54>(+0)</size></color>",
         false,
         false,
         true},
        {"no change recorded",
         EMatchType::PERSONAL,
         EGameResult::DRAW,
         {gold},
         "1200<color=#FFF798FF><size=54>(+0)</size></color>",
         false,
         false,
         false},
        {"records that arrived empty",
         EMatchType::PERSONAL,
         EGameResult::LOSE,
         {},
         "1200<color=#FFF798FF><size=54>(+0)</size></color>",
         false,
         false,
         false},
        {"a friend match",
         EMatchType::FRIENDSHIP,
         EGameResult::WIN,
         {},
         "1200<color=#FFF798FF><size=54>(+0)</size></color>",
         false,
         false,
         false},
        {"the tutorial",
         EMatchType::TUTORIAL,
         EGameResult::WIN,
         {},
         "0<color=#FFF798FF><size=54>(+0)</size></color>",
         false,
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResultStage stage;
        // The rewards are passed in each case, even when the list is empty, so the records count
        // as arrived throughout this test.
        stage.Show(c.result, c.type, c.rewards);
        // The friend match and the tutorial have empty lists too, but the message is checked for
        // ranked matches only.
        if (c.type == EMatchType::PERSONAL) {
            EXPECT_EQ(stage.log.Contains("Length of RewardDatas is zero"), c.rewards.empty());
        }
        stage.TakeProblems();
        // A change of 0 is written as (+0) in the colour of a gain; the other colour is for
        // losses.
        EXPECT_EQ(stage.screen->RankScoreTxt()->Text(), c.line);
        EXPECT_TRUE(stage.Shows("Score/Icon"));
        // The arrows follow the sign of the change and not the result: a win with an unreadable
        // change shows neither.
        EXPECT_EQ(stage.Shows("Score/Up"), c.up);
        EXPECT_EQ(stage.Shows("Score/Down"), c.down);
        // The trophy follows the win and not the change: the win with the unreadable change and
        // the tutorial win at +0 both have it. A friend match gives none even when won.
        EXPECT_EQ(stage.Shows("Reward/Trophy"), c.trophy);
        // One of the two reward parts shows in every case, never both.
        EXPECT_EQ(stage.Shows("Reward/None"), !c.trophy);
    }
}

TEST(GameResult, WithoutRewardsOrForAnAdventureTheRankLineStaysAsLaidOut) {
    // Two different ways to the same untouched line: a ranked match whose records have not
    // arrived, and an adventure.
    for (const EMatchType type : {EMatchType::PERSONAL, EMatchType::ADVENTURE}) {
        SCOPED_TRACE(NameOf(type));
        ResultStage stage;
        stage.Show(EGameResult::WIN, type);
        EXPECT_EQ(stage.screen->RankScoreTxt()->Text(), "");
        EXPECT_FALSE(stage.Shows("Score/Icon"));
        // Missing records are logged for the ranked match only; an adventure passes without the
        // message.
        EXPECT_EQ(stage.log.Contains("RewardData is null reference"), type == EMatchType::PERSONAL);
    }
}

TEST(GameResult, TheConfirmButtonLeavesTheTutorialWithoutTheBackendAndWaitsForAnIdleHub) {
    {
        ResultStage stage;
        stage.Show(EGameResult::WIN, EMatchType::TUTORIAL);
        NetworkManager::Create(EConnectTargetServer::DevServer);
        // The return is expected within this very call, with no frame run, no client stopped and
        // no request sent.
        stage.screen->CallReturnToLobby();
        EXPECT_EQ(stage.root->returns, 1);
        EXPECT_TRUE(stage.network->stops.empty());
        EXPECT_FALSE(NetworkManager::IsRequesting());
    }
    {
        ResultStage stage;
        stage.Show(EGameResult::LOSE, EMatchType::PERSONAL);
        // The return forgets the matched session at the backend first.
        BackendStub backend;
        // Any request is answered with success, so the only thing that can hold the return back is
        // the busy hub.
        backend.RespondAll("SUCCEED");
        NetworkManager::Create(EConnectTargetServer::DevServer);
        const Ref<NetworkManager> hub = NetworkManager::Instance();
        // Marks the hub as busy without a real request, until RecvData() below ends it.
        hub->RequestData();
        stage.screen->CallReturnToLobby();
        stage.Frames(3);
        // The press is refused at the start: after three frames there is neither a return nor a
        // stopped client.
        EXPECT_EQ(stage.root->returns, 0);
        EXPECT_TRUE(stage.network->stops.empty());

        // Pairs with RequestData() above. With the hub idle again, the second press goes through.
        hub->RecvData();
        stage.screen->CallReturnToLobby();
        // The backend answers on its own thread, in real time.
        EXPECT_TRUE(WaitFor([&] {
            // Frames must keep running while the test waits, so that the game can act on the
            // answer once it is in.
            stage.Frame();
            return stage.root->returns == 1;
        }));
        // Unlike the tutorial, a ranked match stops its client on the way out, and does so exactly
        // once.
        EXPECT_THAT(stage.network->stops, testing::ElementsAre("client"));
    }
}

}  // namespace
}  // namespace duelgate::test
