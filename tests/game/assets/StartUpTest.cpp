/*
 * Plays the start of the game against a channel that never connects, and checks that the login
 * screen waits, then gives up with a message. The fixture builds the managers first, then the
 * screen, then the updater, which shares the screen's pop-up.
 */
#include <gmock/gmock.h>

#include "game/app/ServerCheckPopUpUI.h"
#include "game/app/UIManager_Login.h"
#include "game/assets/NewGameUpdater.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/UITextManager.h"
#include "game/net/NetworkManager.h"
#include "game/ui/InterfaceStage.h"

namespace duelgate::test {
namespace {

/// The login screen with its updater, on the development target, with a channel that never connects.
class StartUp : public testing::Test {
protected:
    StartUp() {
        Object::Create("NodeJsManager")->AddComponent<NodeJSRestfulManager>()->SetEnabled(false);
        NetworkManager::Create(EConnectTargetServer::DevServer);
        screen = stage.Add<UIManager_Login>("login/LoginScreen");
        const Ref<Object> holder = Object::Create("Updater");
        // The holder stays inactive until the pop-up is assigned, so the updater is not active
        // without it.
        holder->SetActive(false);
        updater = holder->AddComponent<NewGameUpdater>();
        updater->serverCheckPopUpObj = screen->serverCheckPopUpObj;
        holder->SetActive(true);
    }

    // Must remain a member built before the constructor body, which adds the screen to it.
    InterfaceStage stage;
    Ref<UIManager_Login> screen;
    Ref<NewGameUpdater> updater;
};

TEST_F(StartUp, AChannelThatNeverConnectsEndsTheStartAfterTenSeconds) {
    // The two runs stand on either side of the limit: at 9.5 seconds nothing has happened yet, at
    // 10.5 the start has ended.
    stage.Run(9.5);
    EXPECT_FALSE(screen->serverCheckPopUpObj->IsActiveInHierarchy());
    EXPECT_EQ(screen->step(), "");
    stage.Run(1);
    EXPECT_EQ(screen->step(), "2.2");
    EXPECT_TRUE(screen->serverCheckPopUpObj->IsActiveInHierarchy());
    EXPECT_EQ(screen->serverCheckPopUpObj->Message(), UIText("00276"));
    EXPECT_FALSE(updater->IsUpdateSucceed());
    EXPECT_FALSE(updater->IsAssetBundleDownloadSucceed());
}

}  // namespace
}  // namespace duelgate::test
