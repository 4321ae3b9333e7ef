#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/XmlDataDic.h"
#include "game/lobby/data/EUserInfoType.h"
#include "game/lobby/data/Listener.h"
#include "game/lobby/data/TimeManager.h"

namespace duelgate {

/// Dates that a screen confirmed. Nothing writes them yet.
NAMED_ENUM(EConfirmDateType, SHOP_PAGE, ADVENTURE_PAGE);

/// A badge: whether it shows, and how many new items it counts where an area counts them.
struct UpdateInfo {
    int updateCount = 0;
    bool hasNew = false;

    bool operator==(const UpdateInfo&) const = default;
};

/// What the player has already seen of each lobby area, kept on the device per player, so that the lobby can mark
/// what is new. Screens mark an area seen as they close; whoever changes what a badge depends on calls the listeners
/// with the area at once, and they ask here for the badge. The comparison happens only here.
///
/// The file has one row for each area that was seen, keyed by "DataType", whose further attributes name what was seen.
/// An id can hold characters that an XML name cannot, so every such name is escaped, on writing and looking up alike.
class UserClientInfo : public IBroadcaster<EConfirmDateType>, public IBroadcaster<EUserInfoType> {
public:
    static constexpr std::string_view DateFormat = TimeManager::DateFormat;

    static std::string Today() { return TimeManager::Today(); }
    bool isLoaded() const { return userClientInfoXml != nullptr; }

    /// Loads the signed-in player's file; a missing or damaged one starts afresh, with what the player owns as seen.
    void LoadUserClientInfo();
    void InitializeClientInfo();
    void SaveUserClientInfo() const;

    /// Lets go of the table without writing.
    void UnloadUserClientInfo();

    /// Rewrites the area's row from the lobby's data. Cards and emoticons always are; the other areas only with
    /// `save`, and without it their row goes, so that they count as never seen.
    void UpdateUserInfo(EUserInfoType type, bool save, bool create = false);

    /// Marks one conversation seen up to its newest entry.
    void UpdateOneFriendChatInfo(const std::string& xmlName, bool save);

    void UpdateConfirmDate(EConfirmDateType type, const std::string& date, bool save);

    UpdateInfo GetAllUpdateInfo(EUserInfoType type) const;
    UpdateInfo GetAllUpdateInfo(EConfirmDateType /*type*/) const { return {}; }

    /// Whether the item under that name is new: the area's row has no value for it.
    bool GetUpdateInfoByKey(EUserInfoType type, std::string_view name) const;

    /// The same, with the value that was seen, empty if there is none.
    bool TryUpdateInfoByKey(EUserInfoType type, std::string_view name, std::string& value) const;

    /// Whether the card was seen.
    bool isCardUpdated(std::string_view cardKey) const;

    /// The owned cards that were not seen, in the order of the inventory.
    std::vector<std::string> GetAllNewCardNos() const;

    std::string GetFriendChatUpdatedDate(std::string_view xmlName) const;
    std::string GetZirChatUpdatedDate(std::string_view xmlName) const;

    /// Whether the shop was seen on today's month and day.
    bool IsConfirmedShop() const;

    static std::string GetDataTypeKey(EUserInfoType type);
    static std::string GetDataTypeKey(EConfirmDateType type);

    /// "G" and the guid or id without its dashes.
    static std::string CreateGiftXmlAttributeName(std::string_view guid);

    /// A name as it is stored: each character that an XML name cannot hold becomes "_x" and its code in hex and "_".
    static std::string ToXmlName(std::string_view name);

    // Over confirm dates.
    void RegistListener(Ref<IListener<EConfirmDateType>> listener) override;
    void UnregistListener(Ref<IListener<EConfirmDateType>> listener) override;
    void Broadcast(EConfirmDateType message) override;

    // Over badges. Each listener is called before `Broadcast` returns.
    void RegistListener(Ref<IListener<EUserInfoType>> listener) override;
    void UnregistListener(Ref<IListener<EUserInfoType>> listener) override;
    void Broadcast(EUserInfoType message) override;

    const std::shared_ptr<XmlDataDic>& UserClientInfoXml() const { return userClientInfoXml; }

private:
    /// The area's row, if the file has one.
    const XmlElement* Row(const std::string& key) const;
    std::string Value(EUserInfoType type, std::string_view name) const;
    std::optional<std::vector<XmlData>> CreateRow(EUserInfoType type, bool save, bool create) const;
    void ReplaceRow(const std::string& key, const std::optional<std::vector<XmlData>>& row);

    std::vector<Ref<IListener<EConfirmDateType>>> confirmaDateListeners;
    std::vector<Ref<IListener<EUserInfoType>>> userInfoListeners;
    std::shared_ptr<XmlDataDic> userClientInfoXml;
};

}  // namespace duelgate
