#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/battle/skills/SkillData.h"
#include "platform/collections/OrderedMap.h"

namespace duelgate {

/// Skill rows by key and level. A skill improves at every second level, so a unit of an even level reads the row below.
class SkillDataStorage {
public:
    /// Stores a copy. A second row of one key and level is logged and dropped.
    void AddData(const std::string& key, const SkillData& row);
    void UpdateData(const std::string& key, const SkillData& row);

    /// Never null: a miss is logged and gives an empty row. A level that no unit has is logged and counts as 1.
    std::shared_ptr<const SkillData> GetData(std::string_view key, int unitLevel) const;

    /// Null on a miss, and for a level that no unit has, which is logged.
    std::shared_ptr<const SkillData> TryGetData(std::string_view key, int unitLevel) const;

    void Clear();
    bool ContainsKey(std::string_view key) const;

    /// A key stands here once for each of its rows.
    const std::vector<std::string>& GetKeyList() const { return keyList; }
    int Count() const { return static_cast<int>(keyList.size()); }

    /// Empty if the storage is.
    std::string GetRandomKey() const;

    auto begin() const { return datas.begin(); }
    auto end() const { return datas.end(); }

private:
    std::vector<std::string> keyList;
    OrderedMap<std::string, std::shared_ptr<const SkillData>> datas;
};

}  // namespace duelgate
