#include "game/ui/community/LayeredUI_FriendMatch.h"

#include "game/core/UITextManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/ui/community/CommunityUI_ChatUI_New.h"
#include "game/ui/community/UIManager_Community.h"
#include "platform/log/Log.h"
#include "platform/text/Text.h"

namespace duelgate {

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
    LayeredUI::Open();
}

void LayeredUI_FriendMatch::OnPointerClick(const PointerEvent&) {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    const Ref<UIManager_Community> community = store ? store->MyFriendChatDataMg().CommunityMng() : nullptr;
    if (community && friendData) {
        community->OpenLayeredChattingUI(*friendData);
    } else {
        Log::Info("Community Manager is Null");
    }
    MainLobbyLayeredUIHelper::CloseLayeredPopup(this);
}

}  // namespace duelgate
