#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/ERankRating.h"
#include "game/core/XmlDataDic.h"
#include "game/lobby/data/EChatDataType.h"
#include "game/match/EGameResult.h"
#include "platform/text/Json.h"

namespace duelgate {

/// One entry of a conversation with a friend, as the backend and the channel send it. What `msgJson` holds depends on
/// the kind: a message's text, an emoticon's item number, a match result's JSON, an invitation's guid, or nothing.
class FriendChatData {
public:
    /// How the text and emoticon items show an entry.
    struct ChattingMessageData {
        std::string sendDate;
        std::string senderNickname;
        std::string message;
        std::string senderMainNo;

        static ChattingMessageData CreateData(const FriendChatData& entry);
        const std::string& GetJson() const { return message; }
    };

    /// The result of a friend match, for both sides.
    struct MatchResultData {
        EGameResult senderResult{};
        EGameResult recverResult{};
        ERankRating senderRankRating{};
        ERankRating recverRankRating{};

        /// Nothing if the entry holds no such JSON.
        static std::optional<MatchResultData> CreateData(const FriendChatData& entry);
        std::string GetJson() const { return ToJson(*this); }

        void Map(JsonFields& fields) {
            fields("senderResult", senderResult);
            fields("recverResult", recverResult);
            fields("senderRankRating", senderRankRating);
            fields("recverRankRating", recverRankRating);
        }
    };

    // The other party, and the player's own side, as seen by the signed-in player.
    const std::string& GetFriendId() const;
    const std::string& GetFriendNickname() const;
    const std::string& GetMyId() const;
    const std::string& GetMyNickname() const;

    std::string GetLog() const;

    /// The row of a conversation file. The main card and the read flag are not kept.
    std::vector<XmlData> CreateXmlDatas() const;

    /// A kind that is no number is logged, and reads as 0.
    void SetDataFromXml(const XmlDataDic& table, int index);

    std::string guid;
    std::string senderId;
    std::string senderNickname;
    std::string senderMainNo;
    std::string recverId;
    std::string recverNickname;
    EChatDataType dataType{};
    std::string msgJson;
    std::string sendDate;  ///< In `TimeManager::DateFormat`.
    bool isRead = false;   ///< The backend said so.

    void Map(JsonFields& fields) {
        fields("guid", guid);
        fields("senderId", senderId);
        fields("senderNickname", senderNickname);
        fields("senderMainNo", senderMainNo);
        fields("recverId", recverId);
        fields("recverNickname", recverNickname);
        fields("dataType", dataType);
        fields("msgJson", msgJson);
        fields("sendDate", sendDate);
        fields("isRead", isRead);
    }
};

/// One conversation: its entries oldest first, in the order they came, and its file's name, which is its key.
class ChatGroupData {
public:
    using Entry = std::shared_ptr<FriendChatData>;

    ChatGroupData(std::string xmlName, std::string friendId)
        : xmlName(std::move(xmlName)), friendId(std::move(friendId)) {}

    /// The newest entry that has a kind; a day separator counts.
    Entry TryGetLastChatData() const;

    /// When the newest message, emoticon, result or invitation was sent; empty if there is none.
    std::string GetLastChatDate() const;

    /// The entries sent after the date, separators aside; without a date, those that are not read.
    int GetUpdatedCount(std::string_view lastSeenDate) const;
    int GetUpdatedCount() const;

    std::string GetRecverNickname() const;

    // The friend-match invitations, of which a conversation holds one at a time in practice.

    bool HaveMatchingData() const;
    /// The newest invitation; null if there is none.
    Entry TryGetMatchingData() const;
    /// Removes the newest invitation and tells the screens; without one nothing happens.
    void RemoveMatchingData();
    /// Removes the invitation while the chat window is closed and not set to its friend, and the conversation too when
    /// that leaves it empty; tells the screens in any case.
    void ClearMatchingData();

    std::vector<Entry> chatDatas;
    std::string xmlName;
    std::string friendId;
};

}  // namespace duelgate
