#include "game/ui/community/LayeredUI_FriendMatch.h"

#include "game/core/UITextManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/net/NetworkManager.h"
#include "game/ui/community/CommunityUI_ChatUI_New.h"
#include "game/ui/community/UIManager_Community.h"
#include "game/ui/lobby/LobbyManager.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "platform/log/Log.h"
#include "platform/text/Text.h"

namespace duelgate {
namespace {

/// The page's tabs refuse to switch while a request runs, and its opening makes some: the chat waits for them.
Routine OpenChatWhenIdle(Ref<UIManager_Community> community, FriendChatData entry) {
    while (NetworkManager::IsRequesting()) co_await NextFrame();
    community->OpenLayeredChattingUI(entry);
}

}  // namespace

REGISTER_COMPONENT(LayeredUI_FriendMatch);

void LayeredUI_FriendMatch::SetData(std::shared_ptr<FriendChatData> entry) {
    friendData = std::move(entry);
    if (friendData) {
        SetMessageText(Text::Replace(UIText("00457"), "[data1]", friendData->GetFriendNickname()));
    }
}

void LayeredUI_FriendMatch::Open() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    const Ref<CommunityUI_ChatUI_New> chatUI = store ? store->MyFriendChatDataMg().MyChatUI() : nullptr;
    if (chatUI && chatUI->IsActiveInHierarchy()) return Close();
    // The banner waits in the queue behind an open page. By its turn the invitation may have been answered, withdrawn
    // or timed out, or a friend match may be starting: then nothing is left to answer.
    const bool isAnswered = store && friendData && !store->MyFriendChatDataMg().HoldsMatchRequest(friendData->msgJson);
    if (isAnswered || LobbyManager::IsMatchmaking()) return MainLobbyLayeredUIHelper::CloseLayeredPopup(this);
    LayeredUI::Open();
}

void LayeredUI_FriendMatch::OnPointerClick(const PointerEvent&) {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    const Ref<UIManager_Community> community = store ? store->MyFriendChatDataMg().CommunityMng() : nullptr;
    if (community && friendData) {
        // The banner shows on the home screen, so the community page opens first, as a tap on the bottom bar does;
        // its chat tab then opens the conversation.
        const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
        if (lobby && lobby->curPageName != UIManager_MainLobby::PAGE_NAME_COMMUNITY) lobby->OpenCommunityPage();
        if (community->IsActiveInHierarchy()) {
            community->StartRoutine(OpenChatWhenIdle(community, *friendData));
        } else {
            community->OpenLayeredChattingUI(*friendData);
        }
    } else {
        Log::Info("Community Manager is Null");
    }
    MainLobbyLayeredUIHelper::CloseLayeredPopup(this);
}

}  // namespace duelgate
