// The inbox window's count of claims that wait for the backend.
#include <gmock/gmock.h>

#include "game/assets/AssetBundlesManager.h"
#include "game/assets/ResourceManager.h"
#include "game/backend/BackendStub.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/community/CommunityUI_ChatPage.h"
#include "game/ui/community/CommunityUI_ZirInbox.h"
#include "game/ui/community/UIManager_Community.h"
#include "game/ui/lobby/LobbyManager.h"
#include "support/Wait.h"

namespace duelgate::test {
namespace {

// Every answer to a claim gives its count back once: a refusal, the answer to a second tap on a notice that is gone,
// and a reward alike, so that the count is back at nothing once all have come.
TEST(ZirClaim, EveryAnswerLowersTheCountOfWaitingClaimsOnce) {
    BackendStub backend;
    InterfaceStage stage;
    UserInfo::Instance().SetUserID("me");
    UserInfo::Instance().tutorialFlag = 111;
    stage.Finish(AssetBundlesManager::Instance()->LoadLobbyAssetAsync(stage.host));
    stage.Finish(ResourceManager::Instance().LoadLobbyResourcesAsync(stage.host));
    MakeCopy(Assets::Find<Template>("LobbyStart")->Root(), stage.screen);
    stage.Frames(2);
    NetworkManager::Create(EConnectTargetServer::DevServer);
    const Ref<NodeJSRestfulManager> client = NetworkManager::Instance()->CommonRequester();
    const Ref<UIManager_Community> community = LobbyDataManager::Instance()->MyFriendChatDataMg().CommunityMng();
    const Ref<CommunityUI_ZirChatUI> window = community->MyChatPage()->ZirChatListPanel()->ZirChatUI();

    const std::vector<std::string> answers = {"ERR_DB", "ERR_APPROVED_RETURN", BackendStub::Enciphered(Json::Array())};
    size_t next = 0;
    backend.Respond([&](const BackendStub::Request&) { return BackendStub::Reply{answers[next++ % answers.size()]}; });
    for (size_t claim = 0; claim < answers.size(); ++claim) {
        window->IncreaseRequestCount();
        client->ConfirmZirNotificationReward("me", "notice-" + std::to_string(claim));
    }
    EXPECT_EQ(window->RequestedCount(), 3);
    ASSERT_TRUE(WaitFor([&] {
        stage.Frame();
        return backend.Requests().size() == answers.size() && client->PendingReplies() == 0;
    }));
    EXPECT_EQ(window->RequestedCount(), 0);
    // Without notices in memory there is nothing for the two that name a notice to take away.
    EXPECT_THAT(stage.TakeProblems(), testing::Each(testing::HasSubstr("List null or count 0")));
}

}  // namespace
}  // namespace duelgate::test
