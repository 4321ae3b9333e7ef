/*
 * Keeps the match history in an encrypted XML table and a decoded copy of it in memory. The table
 * is the source: additions go there first, then the copy is rebuilt from it and the table is
 * saved. Rows run from oldest to newest, while the copy is numbered from the newest.
 */
#include "game/lobby/data/UserMatchRecordDataManager_New.h"

#include "game/core/XmlDataManager.h"
#include "platform/log/Log.h"

namespace duelgate {
namespace {

using enum XmlDataDic::EType;

}  // namespace

REGISTER_COMPONENT(AllMatchRecordDatas);

void UserMatchRecordDataManager_New::Initialize(const std::string& userId) {
    const std::string name = XmlKeys::MyMatchRecordData + userId;
    xml = XmlDataManager::LoadXmlData_ENC(name, USER_DIRECTORY);
    if (!xml) xml = XmlDataManager::CreateXmlData(name, USER_DIRECTORY);
    SetDatas();
}

void UserMatchRecordDataManager_New::AddUserMatchRecordDatas(
    const std::optional<std::vector<PersonalMatchRecordData>>& datas) {
    if (!datas || !xml) {
        return Log::Error("UserMatchRecordDataManager : _psDatas 또는 _glDatas를 찾을 수 없습니다.");
    }
    if (datas->empty()) return;

    // Only a table left over the limit by an earlier large batch gets here. Removing row 0 each
    // time drops the oldest, as the rest move up.
    if (xml->Count() > kMaximumSaveCount) {
        const int surplus = xml->Count() - kMaximumSaveCount;
        for (int removed = 0; removed < surplus; ++removed) xml->RemoveData(0);
        Log::Info(
            "UserMatchRecordDataManager : 최대 저장 갯수보다 많은 데이터가 저장되어있어 {0}개의 데이터를 "
            "삭제하였습니다.",
            surplus);
    }
    // With 38 rows and 5 new records the excess is 3, so 35 old rows stay and the total is 40. A
    // batch of 50 empties the table, where the count check ends the loop, and all 50 are then
    // stored.
    const int excess = xml->Count() + static_cast<int>(datas->size()) - kMaximumSaveCount;
    for (int removed = 0; removed < excess && xml->Count() > 0; ++removed) xml->RemoveData(0);

    for (const PersonalMatchRecordData& record : *datas)
        xml->AppendData({{"MatchData", ToJson(record)}, {"Date", record.date}});
    SetDatas();
    Save();
}

std::string UserMatchRecordDataManager_New::GetLastDataRecvedTime() const {
    return xml ? xml->GetData(xml->Count() - 1, "Date") : std::string();
}

void UserMatchRecordDataManager_New::Save() const {
    if (xml) XmlDataManager::SaveXmlData_ENC(xml);
}

void UserMatchRecordDataManager_New::Release() {
    // Saving has to come before the clearing, or the emptied table would be written over the
    // history.
    Save();
    if (xml) xml->Clear();
    xml.reset();
    personalMatchRecordDatas.Clear();
}

void UserMatchRecordDataManager_New::SetDatas() {
    personalMatchRecordDatas.Clear();
    const int rows = xml ? xml->Count() : 0;
    for (int position = 0; position < rows; ++position) {
        // Reads from the end: of 40 rows, position 0 is row 39 and position 39 is row 0.
        const std::string json = xml->GetData(rows - 1 - position, "MatchData");
        if (auto record = TryFromJson<PersonalMatchRecordData>(json)) {
            personalMatchRecordDatas.Set(position, std::move(*record));
        } else {
            // The position stays vacant and later records keep their numbers, so the keys can have
            // gaps.
            Log::Info("UserMatchRecordDataManager : the match at {0} cannot be read.", position);
        }
    }
}

}  // namespace duelgate
