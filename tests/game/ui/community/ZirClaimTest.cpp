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

// Every answer to a claim gives its count back once, for a gift, bought gems and a bought package alike: a refusal,
// the answer to a second tap on a notice that is gone, and a reward, so that the count is back at nothing once all
// have come.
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

    // Each claim by its guid: gifts, bought gems and a bought package, and what the backend answers it.
    const std::map<std::string, std::string> answers = {
        {"gift-refused", "ERR_DB"},
        {"gift-gone", "ERR_APPROVED_RETURN"},
        {"gift", BackendStub::Enciphered(Json::Array())},
        {"gems-refused", "ERR_DB"},
        {"gems-gone", "ERR_MISMATCH_KEY"},
        {"package-refused", "ERR_NO_RESPONSE"},
        {"package", BackendStub::Enciphered(Json::Array())},
    };
    // The gold and gems that a package's reward asks for again are what the stub knows least of.
    backend.Respond([&](const BackendStub::Request& request) {
        const auto answer = answers.find(request.document.GetOr<std::string>("guid", ""));
        return BackendStub::Reply{answer == answers.end() ? "ERR_DB" : answer->second};
    });
    for (const auto& [guid, answer] : answers) {
        window->IncreaseRequestCount();
        if (guid.starts_with("gift")) client->ConfirmZirNotificationReward("me", guid);
        if (guid.starts_with("gems")) client->ConfirmCash("me", guid, "US", false);
        if (guid.starts_with("package")) client->ConfirmLimitedPackage("me", guid, false, false);
    }
    EXPECT_EQ(window->RequestedCount(), static_cast<int>(answers.size()));
    ASSERT_TRUE(WaitFor([&] {
        stage.Frame();
        const auto claims = std::ranges::count_if(backend.Requests(), [](const BackendStub::Request& request) {
            return request.path.find("Confirm") != std::string::npos;
        });
        return claims == static_cast<long>(answers.size()) && client->PendingReplies() == 0;
    }));
    EXPECT_EQ(window->RequestedCount(), 0);
    // Without notices in memory there is nothing for the two that name a notice to take away.
    EXPECT_THAT(stage.TakeProblems(), testing::Each(testing::HasSubstr("List null or count 0")));
}

}  // namespace
}  // namespace duelgate::test
