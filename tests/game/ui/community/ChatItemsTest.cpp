// The chat window's lines size themselves from what they show.
#include <gmock/gmock.h>

#include "game/assets/AssetBundlesManager.h"
#include "game/assets/ResourceManager.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/community/CommunityUI_ChatItems.h"

namespace duelgate::test {
namespace {

class ChatItems : public testing::Test {
protected:
    ChatItems() {
        stage.Finish(AssetBundlesManager::Instance()->LoadLobbyAssetAsync(stage.host));
        stage.Finish(ResourceManager::Instance().LoadLobbyResourcesAsync(stage.host));
    }

    InterfaceStage stage;
};

// An emoticon is 220 high. The friend's sits under their 40-high nickname, so its line must hold both, or it spills
// over the next line; the player's own has no nickname.
TEST_F(ChatItems, EmoticonLinesHoldTheNicknameAboveTheFriendsOnly) {
    struct Case {
        const char* templateId;
        EChatDataType kind;
        float height;
    };
    for (const Case& item : {Case{"lobby/ui/CMUI_MyChatEmoItem", EChatDataType::MyEmoticonMsg, 240},
                             Case{"lobby/ui/CMUI_OtherChatEmoItem", EChatDataType::OtherEmoticonMsg, 280}}) {
        SCOPED_TRACE(item.templateId);
        const Ref<CommunityUI_ChattingEmoItem> line = stage.Add<CommunityUI_ChattingEmoItem>(item.templateId);
        auto entry = std::make_shared<FriendChatData>();
        entry->dataType = item.kind;
        entry->senderNickname = "Nick";
        entry->sendDate = "2024-03-07T10:00:00.000Z";
        line->SetData(nullptr, entry);
        line->UpdateUI();
        stage.Frame();
        stage.Frame();
        EXPECT_EQ(line->GetObject()->GetRect()->Height(), item.height);
    }
}

}  // namespace
}  // namespace duelgate::test
