// The chat window's lines size themselves from what they show.
#include <cstdlib>
#include <string>
#include <utility>

#include <gmock/gmock.h>

#include "game/assets/AssetBundlesManager.h"
#include "game/assets/ResourceManager.h"
#include "game/core/UITextManager.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/community/CommunityUI_ChatItems.h"
#include "game/ui/community/CommunityUI_ChatPage.h"
#include "platform/text/Format.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

class ChatItems : public testing::Test {
protected:
    ChatItems() {
        stage.Finish(AssetBundlesManager::Instance()->LoadLobbyAssetAsync(stage.host));
        stage.Finish(ResourceManager::Instance().LoadLobbyResourcesAsync(stage.host));
    }

    /// A text line of the chat window, as the player's own or the friend's, laid out with that text.
    Ref<CommunityUI_ChattingMsgItem> TextLine(const char* templateId, std::string nickname, std::string message) {
        const Ref<CommunityUI_ChattingMsgItem> line = stage.Add<CommunityUI_ChattingMsgItem>(templateId);
        auto entry = std::make_shared<FriendChatData>();
        entry->dataType = line->isMine ? EChatDataType::MyChattingMsg : EChatDataType::OtherChattingMsg;
        entry->senderNickname = std::move(nickname);
        entry->msgJson = std::move(message);
        entry->sendDate = "2024-03-07T10:00:00.000Z";
        line->SetData(nullptr, entry);
        line->UpdateUI();
        stage.Frames(3);
        return line;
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

// A text line holds its whole bubble, the friend's under their nickname too, however many lines the text has.
TEST_F(ChatItems, TextLinesHoldTheirBubble) {
    for (const char* templateId : {"lobby/ui/CMUI_MyChatMsgItem", "lobby/ui/CMUI_OtherChatMsgItem"}) {
        for (const char* message : {"Hi",
                                    "A line long enough to take three or more lines in the bubble of the chat, "
                                    "so that the bubble grows well past the least height of a line"}) {
            SCOPED_TRACE(Format("{0}: {1}", templateId, message));
            const Ref<CommunityUI_ChattingMsgItem> line = TextLine(templateId, "Nick", message);
            const Ref<UiRect> bubble = line->GetObject()->FindChild("Bubble")->GetRect();
            EXPECT_GE(line->GetObject()->GetRect()->Height(), -bubble->AnchoredPosition().y + bubble->Height());
        }
    }
}

// A line's size and colour tags, and a nickname's, are what their sender typed: the friend's window shows them as text,
// in the label's own size and colour.
TEST_F(ChatItems, MarkupInALineShowsAsText) {
    const std::string nickname = "<b>Nick</b>";
    const std::string message = "<size=200><color=#FF0000>Hi</color></size>";
    const Ref<CommunityUI_ChattingMsgItem> line = TextLine("lobby/ui/CMUI_OtherChatMsgItem", nickname, message);
    for (const auto& [path, text] : {std::pair{"Bubble/Text", message}, std::pair{"Name", nickname}}) {
        SCOPED_TRACE(path);
        const Ref<Label> label = line->GetObject()->FindChild(path)->FindComponent<Label>();
        ASSERT_TRUE(label);
        EXPECT_TRUE(label->IsLiteral());
        EXPECT_EQ(label->PlainText(), text);
    }
}

// Times show in the device's zone on the twelve-hour clock, with the morning or afternoon word; the conversation row
// shows an earlier month as an unpadded date, and a date that does not read as nothing. Each test has a process of its
// own, so the zone may be set here.
TEST_F(ChatItems, SendTimesShowInLocalTimeOnTheTwelveHourClock) {
    setenv("TZ", "Asia/Seoul", 1);
    const std::string am = UIText("00318");
    const std::string pm = UIText("00319");
    const struct {
        const char* sent;
        std::string line;
        std::string row;
    } cases[] = {
        {"2026-12-29T05:05:00.000Z", pm + " 02:05", pm + " 02:05"},
        {"2026-12-29T00:30:00.000Z", am + " 09:30", am + " 09:30"},
        {"2026-12-28T15:15:00.000Z", am + " 00:15", am + " 00:15"},
        {"2026-12-29T03:40:00.000Z", pm + " 00:40", pm + " 00:40"},
        {"2020-03-06T16:00:00.000Z", am + " 01:00", "2020-3-7"},
        {"soon", "", ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.sent);
        EXPECT_EQ(CommunityUI_ChattingMsgItem::SendDateText(each.sent), each.line);
        EXPECT_EQ(CommunityUI_ChatGroupItem_New::DateLine(each.sent, "2026-12-29T06:00:00.000Z"), each.row);
    }
}

}  // namespace
}  // namespace duelgate::test
