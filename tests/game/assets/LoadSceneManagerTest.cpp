/*
 * Checks which scene the manager chooses for a player or a match type, and how the loading scene
 * lets it in. The tests set the player's tutorial flag and stored data, call a static entry of the
 * manager, then read NextScene at once or run frames until the scene is loaded. UserInfo and the
 * hub are shared instances, so the state set on them steers the choice.
 */
#include <gmock/gmock.h>

#include "game/assets/LoadSceneManager.h"
#include "game/assets/ResourceManager.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/net/MatchingInfo.h"
#include "game/net/NetworkManager.h"
#include "platform/scene/Scenes.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Image.h"
#include "support/FreePort.h"
#include "support/GameStage.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Loader : public testing::Test {
protected:
    Loader() {
        Settings::Set("backend.port", std::to_string(FreePort()));  // No backend answers.
        NetworkManager::Create(EConnectTargetServer::DevServer);
        user.SetUserID("P1");
    }

    bool HasTutorialTexts() const { return UITextManager::Instance()->isCreated(EUITextType::Tutorial); }

    GameStage stage;
    UserInfo& user = UserInfo::Instance();
};

TEST_F(Loader, ANewPlayerIsTakenToTheTutorialsMatch) {
    // A flag of 0 marks the new player; the choice itself moves it on to 1 and sets the start
    // type.
    user.tutorialFlag = 0;
    LoadSceneManager::ChooseLobbyOrMatch();
    EXPECT_EQ(user.tutorialFlag, 1);
    EXPECT_EQ(user.inGameStartType, EInGameStart::Tutorial);
    EXPECT_EQ(LoadSceneManager::NextScene(), "InGameIntro_Tutorial");
    EXPECT_TRUE(HasTutorialTexts());

    // The loading scene loads the match's target and then lets the tutorial's scene in.
    ASSERT_TRUE(stage.RunUntil([] { return Scenes::IsLoaded("InGameIntro_Tutorial"); }));
    EXPECT_FALSE(Scenes::IsLoaded("LoadingScene"));
    EXPECT_TRUE(ResourceManager::Instance().IsLoadedIngameResources());
}

TEST_F(Loader, APlayerWhoseMatchHasEndedIsTakenToTheLobby) {
    user.tutorialFlag = 100;
    // A stored match without any content is one that has ended, so there is nothing to return to.
    user.dataDic.Add("MatchingInfo", MatchingInfo{});
    LoadSceneManager::ChooseLobbyOrMatch();
    EXPECT_EQ(LoadSceneManager::NextScene(), "LobbyMain");
    EXPECT_FALSE(HasTutorialTexts());  // Only the way without a stored match loads them.

    // The bar follows the held-back load to 0.89, then fills in a second, and only then is the lobby let in.
    Ref<Image> bar;
    // The bar belongs to the loading scene, so frames run until that scene's manager is active and
    // has one.
    ASSERT_TRUE(stage.RunUntil([&] {
        const Ref<LoadSceneManager> loader = Scenes::FindActive<LoadSceneManager>();
        bar = loader ? loader->progressBar : nullptr;
        return static_cast<bool>(bar);
    }));
    float fill = 0;
    double finalPhase = 0;
    while (!Scenes::IsLoaded("LobbyMain")) {
        // Counts only the time since the bar reached 0.89, so a slow load before that point does
        // not fail here.
        ASSERT_LT(finalPhase, 2) << "the lobby was never let in";
        stage.Frame();
        // The bar goes away with the loading scene. The last fill seen is kept for the checks
        // after the loop.
        if (!bar) break;
        EXPECT_GE(bar->FillAmount(), fill);
        fill = bar->FillAmount();
        if (fill >= 0.89f) finalPhase += Stage::kFrameSeconds;
    }
    EXPECT_FLOAT_EQ(fill, 1);
    EXPECT_NEAR(finalPhase, 1, 0.1);
    EXPECT_TRUE(stage.log.Contains("ResourceLoad End"));
}

TEST_F(Loader, APlayerWhoHasDoneTheTutorialIsTakenToTheLobby) {
    user.tutorialFlag = 100;
    LoadSceneManager::ChooseLobbyOrMatch();
    EXPECT_EQ(LoadSceneManager::NextScene(), "LobbyMain");
    EXPECT_TRUE(HasTutorialTexts());
}

// The order of the cases matters: PERSONAL_MOTIONTEST sets no scene, so it shows the InGameIntro
// left by FRIENDSHIP. Placed right after ADVENTURE it would show AiGameScene.
TEST_F(Loader, EachMatchTypeHasItsScene) {
    const struct {
        EMatchType type;
        const char* scene;
    } cases[] = {
        {EMatchType::PERSONAL, "InGameIntro"},
        {EMatchType::PERSONAL_AI, "InGameIntro"},
        {EMatchType::ADVENTURE, "AiGameScene"},
        {EMatchType::FRIENDSHIP, "InGameIntro"},
        {EMatchType::PERSONAL_MOTIONTEST, "InGameIntro"},  // Another type leaves the last one.
    };
    for (const auto& [type, scene] : cases) {
        LoadSceneManager::LoadIngameScene(type);
        EXPECT_EQ(LoadSceneManager::NextScene(), scene) << NameOf(type);
    }

    // A tutorial start with a flag that has no match of its own loads nothing.
    user.tutorialFlag = 3;
    LoadSceneManager::LoadIngameScene(EMatchType::TUTORIAL);
    // The refused start also clears the scene left by the loop above, so the loading scene has
    // nothing to go on to and stays.
    EXPECT_EQ(LoadSceneManager::NextScene(), "");
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr("EMatchType.TUTORIAL step(3) is not implemented.")));
    stage.Frames(3);
    EXPECT_TRUE(Scenes::IsLoaded("LoadingScene"));
    // A refused flag leaves nothing behind that blocks a later tutorial start.
    user.tutorialFlag = 9997;
    LoadSceneManager::LoadIngameScene(EMatchType::TUTORIAL);
    EXPECT_EQ(LoadSceneManager::NextScene(), "InGameIntro_Tutorial");
}

TEST_F(Loader, TheWayIntoTheLobbyWaitsForItsRequests) {
    user.tutorialFlag = 100;
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    hub->EnqueueNA([] {});  // Dropped: the way starts afresh.
    LoadSceneManager::LoadLobbyScene();
    EXPECT_GE(hub->requestCount, 1);
    stage.Frames(5);
    // While requests are open there is no choice at all, which differs from the empty name of a
    // refused start.
    EXPECT_EQ(LoadSceneManager::NextScene(), std::nullopt);

    // As if the answers had been handled.
    while (hub->requestCount > 0) hub->RecvData();
    ASSERT_TRUE(stage.RunUntil([] { return LoadSceneManager::NextScene() == "LobbyMain"; }));
}

}  // namespace
}  // namespace duelgate::test
