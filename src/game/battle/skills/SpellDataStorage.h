#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/battle/skills/SpellData.h"
#include "platform/collections/OrderedMap.h"

namespace duelgate {

/// Spell definitions by key and level. Their readers share them, so one changes only by `UpdateData`.
class SpellDataStorage {
public:
    void Clear();

    /// A second definition of one key and level is logged and dropped.
    void AddData(const std::string& key, int level, SpellData data);
    void UpdateData(const std::string& key, int level, SpellData data);

    /// Never null: a miss is logged and gives a definition that costs and does nothing.
    std::shared_ptr<const SpellData> GetData(std::string_view key, int level) const;
    std::shared_ptr<const SpellData> TryGetData(std::string_view key, int level) const;

    /// A key stands here once for each of its levels.
    const std::vector<std::string>& GetKeyList() const { return keyList; }
    bool ContainsKey(std::string_view key) const;
    int Count() const { return static_cast<int>(keyList.size()); }

    /// Empty if the storage is.
    std::string GetRandomKey() const;

    auto begin() const { return datas.begin(); }
    auto end() const { return datas.end(); }

private:
    std::vector<std::string> keyList;
    OrderedMap<std::string, std::shared_ptr<const SpellData>> datas;
};

}  // namespace duelgate
