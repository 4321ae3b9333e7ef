#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/backend/ApproveItem.h"
#include "game/core/XmlDataDic.h"
#include "game/lobby/data/CS_Reward.h"

namespace duelgate {

/// The kind of a notice of the Zir inbox. `TYPE3` and `TYPE5` are gifts, which lapse.
NAMED_ENUM(EZirNoticationType, TYPE1, TYPE2, TYPE3, SHOP_CASH, LIMITED_PACKAGE, TYPE5);

/// What a notice says, and what it gives.
struct ZirNotificationMessage {
    std::string title;
    std::string body;
    std::optional<std::string> img;  ///< The name of a picture.
    std::optional<CS_Reward::RewardData> rewardData;

    void Map(JsonFields& fields) {
        fields("title", title);
        fields("body", body);
        fields("img", img);
        fields("rewardData", rewardData);
    }
};

/// One notice of the Zir inbox.
class ZirNotificationData {
public:
    /// The row of the inbox file. `approveStatus` is not kept.
    std::vector<XmlData> CreateXmlDatas() const;

    /// Reads a row back. What cannot be read is logged, and keeps its default.
    void SetDataFromXml(const XmlDataDic& table, int index);

    /// By the backend's clock: at or after `ExpiredDate`.
    bool IsExpired() const;

    /// An expired gift.
    bool IsRemoveItem() const;

    /// "G" and the whole guid, dashes and all.
    static std::string CreateXmlAttributeName(std::string_view guid) { return "G" + std::string(guid); }
    static std::string UndoXmlAttributeName(std::string_view name) { return std::string(name.substr(!name.empty())); }

    std::string guid;
    EZirNoticationType dataType{};
    EApproveStatus approveStatus{};
    std::optional<ZirNotificationMessage> msgData;
    std::string sendDate;  ///< In `TimeManager::DateFormat`, as is `ExpiredDate`.
    std::string ExpiredDate;
    bool IsConfirmed = false;  ///< Its reward or item has been received.
    bool IsApprove = false;    ///< Its item is being returned, so it cannot be claimed.

    void Map(JsonFields& fields) {
        fields("guid", guid);
        fields("dataType", dataType);
        fields("approveStatus", approveStatus);
        fields("msgData", msgData);
        fields("sendDate", sendDate);
        fields("ExpiredDate", ExpiredDate);
        fields("IsConfirmed", IsConfirmed);
        fields("IsApprove", IsApprove);
    }
};

/// The inbox: its file's name and its notices, oldest first.
class ZirChatGroupData {
public:
    using Notice = std::shared_ptr<ZirNotificationData>;

    explicit ZirChatGroupData(std::string xmlName) : xmlName(std::move(xmlName)) {}

    // Both answer null if there is none.
    Notice TryGetLastData() const;
    Notice TryGetFirstData() const;

    /// The notices sent after the date; all of them if it is empty.
    int GetUpdatedCount(std::string_view lastSeenDate) const;

    /// In memory only.
    void ConfirmedResult(std::string_view guid, bool isConfirmed);

    std::string xmlName;
    std::vector<Notice> chatDatas;
};

/// The Zir inbox of the signed-in player, in memory and in its file. The backend's paging, after the newest notice and
/// before the oldest, keeps the notices apart, so nothing checks for a guid that is already there.
///
/// Notices that are added stay in memory until a save: the file is written at the load, when a notice is removed, when
/// returned ones went, and by `Save`.
class ZirChatDataManager {
public:
    using Notice = ZirChatGroupData::Notice;

    /// Retention in days, which nothing applies.
    static constexpr int MaximumSaveDays = 30;

    /// Loads the player's inbox, or starts an empty one, and writes it.
    void Initialize(std::string userId);

    /// Appends, and tells the badges.
    void AddData(const std::vector<Notice>& datas);

    /// Appends, drops what the backend lists as returned, and tells the badges.
    void AddData(const std::vector<Notice>& datas, const std::vector<ApproveItem>& approveItems);

    /// Puts an older page in front, in its order. Tells nobody: the caller does.
    void AddData_First(const std::vector<Notice>& datas);

    void AppendData(const Notice& data);

    /// Into an empty inbox, nothing is put.
    void PrependData(const Notice& data);

    /// Removes the notice from the file, saves at once, and removes that very object from the inbox.
    void RemoveZirData(const Notice& data);

    /// The row of the notice's guid; -1 if there is none.
    int FindXMLIndex(const ZirNotificationData& data) const;

    void Save() const;

    /// Lets go of everything without writing.
    void Release();

    void UpdateNotConfirmedList(const std::vector<std::string>& guids);
    void UpdateApproveItemList(const std::vector<ApproveItem>& items);

    static std::string CreateXmlName(std::string_view userId);

    const std::string& UserId() const { return userId; }
    const std::shared_ptr<XmlDataDic>& ZirChatXml() const { return zirChatXml; }

    /// Null before `Initialize` and after `Release`.
    const std::shared_ptr<ZirChatGroupData>& ZirChatGroup() const { return zirChatGroupData; }

private:
    bool Prepare(const std::string& caller);
    void RemoveApprovedItems(const std::vector<ApproveItem>& approveItems);
    static void TellBadges();

    std::string userId;
    std::shared_ptr<XmlDataDic> zirChatXml;
    std::shared_ptr<ZirChatGroupData> zirChatGroupData;
};

}  // namespace duelgate
