#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/lobby/data/GameRecordData.h"
#include "platform/collections/OrderedMap.h"
#include "platform/object/Component.h"

namespace duelgate {

class XmlDataDic;

/// The player's recent personal matches, kept on the device so that the record list asks the backend only for newer
/// ones. The file holds the newest `kMaximumSaveCount` matches, oldest first; one larger batch is kept whole until the
/// next addition.
class UserMatchRecordDataManager_New {
public:
    static constexpr int kMaximumSaveCount = 40;

    /// A missing or damaged file starts an empty history, which the first addition writes.
    void Initialize(const std::string& userId);

    /// Appends the backend's records, which come oldest first, and saves. No list is an error.
    void AddUserMatchRecordDatas(const std::optional<std::vector<PersonalMatchRecordData>>& datas);

    /// The date of the newest stored match; empty if there is none.
    std::string GetLastDataRecvedTime() const;

    void Save() const;
    void Release();

    bool IsLoaded() const { return xml != nullptr; }

    /// By position, 0 being the newest. A row that cannot be read has no record.
    const OrderedMap<int, PersonalMatchRecordData>& PersonalMatchRecordDatas() const {
        return personalMatchRecordDatas;
    }

private:
    void SetDatas();

    std::shared_ptr<XmlDataDic> xml;
    OrderedMap<int, PersonalMatchRecordData> personalMatchRecordDatas;
};

/// Stands for all of a player's records on an object; it holds nothing and does nothing.
class AllMatchRecordDatas : public Component {};

}  // namespace duelgate
