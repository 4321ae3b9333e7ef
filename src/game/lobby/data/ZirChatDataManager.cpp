/*
 * Holds one player's inbox twice, as rows of an XML table and as a vector of notice objects, and
 * carries notices between the two. `Initialize` turns the rows into objects, and later additions
 * go through `Prepare` and then into both. Row number and vector index have to stay in step,
 * because returned items are removed from both by one index. The confirm and approve updates
 * change the objects alone, not the rows.
 */
#include "game/lobby/data/ZirChatDataManager.h"

#include "game/core/DateHelper.h"
#include "game/core/XmlDataManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/TimeManager.h"
#include "platform/collections/Lists.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/text/Parse.h"

namespace duelgate {
namespace {

using enum XmlDataDic::EType;

// The spelling of the flag columns, which `SetDataFromXml` hands to `TryParse<bool>` on the way
// back.
const char* BoolText(bool value) {
    return value ? "True" : "False";
}

// Strictly later: two equal dates give false, so a notice sent at the very moment last seen does
// not count as new.
bool IsLater(std::string_view date, std::string_view than) {
    return DateHelper::DateCompare(TimeManager::DateFormat, date, than) > 0;
}

}  // namespace

// The column names have to match those `SetDataFromXml` asks for. The kind is stored as its
// number, so a new kind placed before existing ones would change the meaning of rows already
// saved.
std::vector<XmlData> ZirNotificationData::CreateXmlDatas() const {
    return {
        {"Guid", CreateXmlAttributeName(guid)}, {"DataType", std::to_string(static_cast<int>(dataType))},
        {"MsgData", ToJson(msgData)},           {"SendDate", sendDate},
        {"ExpiredDate", ExpiredDate},           {"IsConfirmed", BoolText(IsConfirmed)},
        {"IsApprove", BoolText(IsApprove)},
    };
}

// Each column is read on its own, so one that cannot be parsed does not keep the others from
// loading.
void ZirNotificationData::SetDataFromXml(const XmlDataDic& table, int index) {
    // Drops the first character, whatever it is: "G12-ab" gives "12-ab", and an empty name stays
    // empty.
    guid = UndoXmlAttributeName(table.GetData(index, "Guid"));

    const std::string type = table.GetData(index, "DataType");
    if (const auto number = TryParse<int>(type)) {
        dataType = static_cast<EZirNoticationType>(*number);
    } else {
        Log::Error("{0}, DataType({1}) can't parse to EZirNoticationType", Here(), type);
    }

    // Assigned even when parsing fails, so a bad message leaves the optional empty. The kind and
    // the flags keep their former value instead.
    msgData = TryFromJson<ZirNotificationMessage>(table.GetData(index, "MsgData"));
    if (!msgData) Log::Error("{0}, MsgData of {1} can't parse", Here(), guid);

    sendDate = table.GetData(index, "SendDate");
    ExpiredDate = table.GetData(index, "ExpiredDate");

    const auto readFlag = [&](const char* column, bool& flag) {
        const std::string text = table.GetData(index, column);
        if (const auto value = TryParse<bool>(text)) {
            flag = *value;
        } else {
            Log::Error("{0}, {1}({2}) can't parse to bool", Here(), column, text);
        }
    };
    readFlag("IsConfirmed", IsConfirmed);
    readFlag("IsApprove", IsApprove);
}

bool ZirNotificationData::IsExpired() const {
    return DateHelper::DateCompare(TimeManager::DateFormat, TimeManager::Today(), ExpiredDate) >= 0;
}

// Notices of the other kinds answer false however old they are.
bool ZirNotificationData::IsRemoveItem() const {
    return IsExpired() && (dataType == EZirNoticationType::TYPE3 || dataType == EZirNoticationType::TYPE5);
}

ZirChatGroupData::Notice ZirChatGroupData::TryGetLastData() const {
    return chatDatas.empty() ? nullptr : chatDatas.back();
}

// Skips null entries. `PrependData` takes a null answer to mean that the inbox is empty.
ZirChatGroupData::Notice ZirChatGroupData::TryGetFirstData() const {
    return Lists::FindOr(chatDatas, [](const Notice& notice) { return notice != nullptr; });
}

// Walks from the newest notice back and stops at the first that is not later, which relies on the
// vector being in order of sending. With notices of days 1, 2, 3 and 4 and day 2 last seen, it
// counts 4 and 3, stops at 2 and returns 2.
int ZirChatGroupData::GetUpdatedCount(std::string_view lastSeenDate) const {
    if (lastSeenDate.empty()) return Lists::Count(chatDatas);
    int count = 0;
    for (auto notice = chatDatas.rbegin(); notice != chatDatas.rend(); ++notice) {
        if (!IsLater((*notice)->sendDate, lastSeenDate)) return count;
        ++count;
    }
    // Reached only when all notices are later than the date.
    return Lists::Count(chatDatas);
}

// Does not stop at the first match, so all notices with this guid are set. An unknown guid changes
// nothing.
void ZirChatGroupData::ConfirmedResult(std::string_view guid, bool isConfirmed) {
    for (const Notice& notice : chatDatas) {
        if (notice->guid == guid) notice->IsConfirmed = isConfirmed;
    }
}

// The user id is part of the name, so players sharing a device get separate files.
std::string ZirChatDataManager::CreateXmlName(std::string_view userId) {
    return Format("{0}{1}{2}", XmlKeys::ChatZirData, userId, "Zir");
}

void ZirChatDataManager::Initialize(std::string id) {
    userId = std::move(id);
    zirChatXml = XmlDataManager::LoadXmlData(CreateXmlName(userId), USER_DIRECTORY, true);
    zirChatGroupData = std::make_shared<ZirChatGroupData>(zirChatXml->XmlName());
    // One object for each row, in row order; this is what lines up the indexes for
    // `RemoveApprovedItems`.
    for (int index = 0; index < zirChatXml->Count(); ++index) {
        auto notice = std::make_shared<ZirNotificationData>();
        notice->SetDataFromXml(*zirChatXml, index);
        zirChatGroupData->chatDatas.push_back(std::move(notice));
    }
    Save();
}

void ZirChatDataManager::AddData(const std::vector<Notice>& datas) {
    if (datas.empty()) Log::Info("{0} _data count 0", Here());
    for (const Notice& notice : datas) AppendData(notice);
    // Reached with an empty list too, so the badges are told even when nothing was added.
    TellBadges();
}

void ZirChatDataManager::AddData(const std::vector<Notice>& datas, const std::vector<ApproveItem>& approveItems) {
    Log::Info("Count : {0}", datas.size());
    if (datas.empty()) Log::Info("{0} _data count 0", Here());
    for (const Notice& notice : datas) AppendData(notice);
    // Runs after the appending, so a notice that arrives together with its own return is dropped
    // as well. If anything is removed, the save that follows also writes the rows just appended.
    RemoveApprovedItems(approveItems);
    TellBadges();
}

void ZirChatDataManager::AddData_First(const std::vector<Notice>& datas) {
    if (datas.empty()) return Log::Info("{0} _data count 0", Here());
    // Backwards, because each notice goes to the very front. Putting the page A, B before C
    // inserts B, giving B, C, and then A, giving A, B, C.
    for (auto notice = datas.rbegin(); notice != datas.rend(); ++notice) PrependData(*notice);
}

// Creates whichever of the table and the inbox is missing. After true both exist, so callers use
// them without a check; after false the caller must add nothing. `caller` only names the place in
// the log.
bool ZirChatDataManager::Prepare(const std::string& caller) {
    const std::string name = CreateXmlName(userId);
    if (!zirChatXml) zirChatXml = XmlDataManager::CreateXmlData(name, USER_DIRECTORY);
    if (!zirChatXml || !zirChatXml->Element()) {
        Log::Error("{0}, Can't create Xml({1})", caller, name);
        return false;
    }
    if (!zirChatGroupData) zirChatGroupData = std::make_shared<ZirChatGroupData>(name);
    return true;
}

// A null notice is skipped before either form is touched, so row and object are added together or
// not at all.
void ZirChatDataManager::AppendData(const Notice& data) {
    if (!data || !Prepare(Here())) return;
    zirChatXml->AppendData(data->CreateXmlDatas());
    zirChatGroupData->chatDatas.push_back(data);
}

void ZirChatDataManager::PrependData(const Notice& data) {
    // Noted before `Prepare`, which creates the inbox and would hide that it was missing.
    const bool hadInbox = zirChatGroupData != nullptr;
    if (!data || !Prepare(Here())) return;
    if (!hadInbox) Log::Info("{0}, Create chatGroupData(xmlName : {1})", Here(), zirChatGroupData->xmlName);
    if (!zirChatGroupData->TryGetFirstData()) return;
    zirChatXml->PrependData(data->CreateXmlDatas());
    zirChatGroupData->chatDatas.insert(zirChatGroupData->chatDatas.begin(), data);
}

// The row is found by guid but the object by its pointer, so the caller has to pass the pointer
// the inbox holds.
void ZirChatDataManager::RemoveZirData(const Notice& data) {
    if (!data) return;
    if (zirChatXml) {
        const int row = FindXMLIndex(*data);
        if (row >= 0) {
            zirChatXml->RemoveData(row);
            Save();
        }
    }
    if (zirChatGroupData) Lists::Remove(zirChatGroupData->chatDatas, data);
}

// Reads each row back as a whole notice, so the stored form of the guid is undone in one place.
// The first match wins.
int ZirChatDataManager::FindXMLIndex(const ZirNotificationData& data) const {
    if (!zirChatXml) return -1;
    for (int index = 0; index < zirChatXml->Count(); ++index) {
        ZirNotificationData row;
        row.SetDataFromXml(*zirChatXml, index);
        if (row.guid == data.guid) return index;
    }
    return -1;
}

void ZirChatDataManager::Save() const {
    if (zirChatXml) XmlDataManager::SaveXmlData(zirChatXml);
}

// Rows appended since the last save are lost, so a caller who wants them kept calls `Save` first.
void ZirChatDataManager::Release() {
    zirChatXml.reset();
    zirChatGroupData.reset();
    userId.clear();
}

void ZirChatDataManager::RemoveApprovedItems(const std::vector<ApproveItem>& approveItems) {
    if (!zirChatGroupData) return;
    std::vector<Notice>& notices = zirChatGroupData->chatDatas;
    bool removed = false;
    // From the back, so that a removal does not shift the entries still to be visited. To remove 1
    // and 3 of five, 3 goes first and 1 is still at 1.
    for (int index = Lists::Count(notices) - 1; index >= 0; --index) {
        const Notice notice = notices[index];
        if (!notice ||
            !std::ranges::any_of(approveItems, [&](const ApproveItem& item) { return item.ItemGUID == notice->guid; }))
            continue;
        Log::Info("Remove Guid : {0} ", notice->guid);
        if (zirChatXml) zirChatXml->RemoveData(index);
        Lists::RemoveAt(notices, index);
        removed = true;
    }
    // One write for the whole batch, and none when nothing matched.
    if (removed) Save();
}

// The list names the notices still open: those on it become unconfirmed and the rest confirmed.
// With {"b"}, notice a gets true and b false. An empty list changes nothing.
void ZirChatDataManager::UpdateNotConfirmedList(const std::vector<std::string>& guids) {
    if (guids.empty()) return Log::Info("{0} guids count 0", Here());
    if (!zirChatGroupData) return;
    for (const Notice& notice : zirChatGroupData->chatDatas) {
        // Without a value until a usable guid has been compared, so a list of blank guids leaves
        // the notice as it was.
        std::optional<bool> listed;
        for (int index = 0; index < Lists::Count(guids); ++index) {
            if (guids[index].empty()) {
                Log::Error("List Guid is empty : index {0}", index);
                continue;
            }
            listed = listed.value_or(false) || guids[index] == notice->guid;
        }
        // Tests whether there is a value, not whether it is true; the negation then turns "listed"
        // into "not confirmed".
        if (listed) notice->IsConfirmed = !*listed;
    }
}

// Here being listed sets the flag, the reverse of `UpdateNotConfirmedList`. The status is copied
// only on a match, and the last of several entries for one guid decides it.
void ZirChatDataManager::UpdateApproveItemList(const std::vector<ApproveItem>& items) {
    if (items.empty()) return Log::Info("{0} Approve Item count 0", Here());
    if (!zirChatGroupData) return;
    for (const Notice& notice : zirChatGroupData->chatDatas) {
        std::optional<bool> listed;
        for (int index = 0; index < Lists::Count(items); ++index) {
            const ApproveItem& item = items[index];
            if (item.ItemGUID.empty()) {
                Log::Error("List Guid is empty : index {0}", index);
                continue;
            }
            if (item.ItemGUID == notice->guid) {
                listed = true;
                notice->approveStatus = item.ReturnStatus;
            } else if (!listed) {
                // Only while there is no value yet, so a later entry for another guid cannot undo
                // a match.
                listed = false;
            }
        }
        if (listed) notice->IsApprove = *listed;
    }
}

// Without a store, or before the user's infos are loaded, the message is dropped and not kept for
// later.
void ZirChatDataManager::TellBadges() {
    const auto store = LobbyDataManager::Instance();
    if (store && store->UserClientInfos().isLoaded())
        store->UserClientInfos().Broadcast(EUserInfoType::ZIR_NOTICE_INFO);
}

}  // namespace duelgate
