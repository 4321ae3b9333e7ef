#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/lobby/data/FriendChatData.h"
#include "game/net/FriendMatchRecords.h"
#include "platform/collections/OrderedMap.h"
#include "platform/object/Ref.h"

namespace duelgate {

class CommunityUI_ChatUI_New;
class UIManager_Community;
class UIManager_MainLobby;

/// The signed-in player's conversations with friends, for one visit of the lobby, and their read history on the device:
/// a list file for the player and a file for each conversation. An entry is written only if the backend counted it as
/// read when it arrived; the others live in memory until a later visit brings them again.
///
/// At the load, conversations whose last entry is more than `MaximumSaveDays` old go, entries that old go, and beyond
/// `kMaximumGroupCount` conversations the oldest go from the files, though they show until the lobby is left.
class FriendChatDataManager {
public:
    using Entry = ChatGroupData::Entry;
    using Group = std::shared_ptr<ChatGroupData>;
    using Table = std::shared_ptr<XmlDataDic>;

    static constexpr int MaximumSaveDays = 30;
    static constexpr int kMaximumGroupCount = 100;

    /// An invitation lapses so long after it was sent.
    static constexpr double kMatchRequestSeconds = 60;

    void Initialize(std::string userId);

    /// Loads the list and every conversation it names; answers whether rows of the list were dropped.
    bool LoadXmlDatas();

    /// An entry that the channel pushed, which is not read.
    void AddData(const FriendChatData& entry);

    /// Merges what the backend kept, for those friends, in the order of their dates; an entry is read if its friend's
    /// last-read date is not before it.
    void AddDatas(const OrderedMap<std::string, std::string>& lastDates, const std::vector<FriendChatData>& entries,
                  const std::vector<std::string>& friendIds);

    /// The same, for every friend and in the given order.
    void AddDatas(const OrderedMap<std::string, std::string>& lastDates, const std::vector<FriendChatData>& entries);

    void AppendData(const FriendChatData& entry, bool isRead);

    /// The friend's conversation, made if it is missing; null if its file cannot be made.
    Group TryCreateChatGroup(const std::string& friendId);

    /// Its file stays, and is no longer listed.
    void DeleteChatGroup(const std::string& friendId);

    void Save() { SaveXmlDatas(); }
    void SaveXmlDatas();

    /// Lets go of the files without writing. The conversations in memory stay.
    void Release();

    /// Tells the screens, or else the badges, that entries arrived.
    void UpdateChatUI();

    // The answers to friend-match invitations. Each sends its message from a step of the hub's queue behind the wait
    // screen, and finishes in the next step; nothing happens while a request runs, or without a guid.

    void AcceptFriendMatch(const std::string& friendId, const std::string& guid);
    void DenyFriendMatch(const std::string& friendId, const std::string& guid);
    void TimeOutFriendMatch(const std::string& friendId, const std::string& guid);
    void CancelFriendMatch(const std::string& userId, const std::string& guid);

    /// Answers every other newest invitation, sent or received, as abandoned, and removes it.
    void CancelOtherMatchRequest(const std::string& guid);
    /// Removes the invitation from each conversation whose newest invitation it is.
    void ClearMatchRequest(const std::string& guid);
    /// Whether some conversation's newest invitation is this one: it has not been answered, withdrawn or timed out.
    bool HoldsMatchRequest(const std::string& guid) const;
    void ClearMatchRequestingData(const std::string& guid);

    // The screens, found when first asked for; each may be missing.

    Ref<UIManager_MainLobby> MainLobbyMng();
    Ref<UIManager_Community> CommunityMng();
    Ref<CommunityUI_ChatUI_New> MyChatUI();

    const OrderedMap<std::string, Group>& GetGroupDataEtor() const { return chatGroupDatas; }
    Group TryGetGroupData(std::string_view xmlName) const { return chatGroupDatas.ValueOr(xmlName); }

    /// For each friend, when the newest entry at the load was sent.
    const OrderedMap<std::string, std::string>& FriendLastDate() const { return friendLastDate; }

    static std::string CreateXmlName(std::string_view userId, std::string_view friendId);
    static std::string GetFriendIdXmlName(std::string_view xmlName);

    /// The newest entry's date, but no earlier than a week ago.
    std::string GetLastDataRecvedTime() const;

    /// The device's time, for log lines.
    static std::string Today();

    const std::string& UserId() const { return userId; }
    const Table& ChatGroupListXml() const { return chatGroupListXml; }
    const OrderedMap<std::string, Table>& ChatGroupXmlDatas() const { return chatGroupXmlDatas; }
    const OrderedMap<std::string, Table>& ChangedXmlDatas() const { return changedXmlDatas; }

private:
    /// Builds the conversation from its file, and drops the rows that lapsed; answers whether it dropped any.
    bool BuildGroup(const std::string& name, XmlDataDic& table);
    void Unlist(const std::string& name);
    void MarkChanged(const std::string& name, const Table& table);

    std::string userId;
    Table chatGroupListXml;
    OrderedMap<std::string, Table> chatGroupXmlDatas;
    OrderedMap<std::string, Group> chatGroupDatas;
    OrderedMap<std::string, Table> changedXmlDatas;
    OrderedMap<std::string, std::string> friendLastDate;
    void Answer(std::string_view method, const std::string& friendId, const std::string& guid, EAcceptStatusType status,
                std::function<void()> after);

    Ref<UIManager_MainLobby> mainLobbyMng;
    Ref<UIManager_Community> communityMng;
    Ref<CommunityUI_ChatUI_New> myChatUI;
};

}  // namespace duelgate
