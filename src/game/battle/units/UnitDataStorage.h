#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/battle/units/UnitData.h"
#include "platform/collections/OrderedMap.h"

namespace duelgate {

/// Stat rows by unit key and level. Registering the row of level 1 makes those of all levels, with damage and hit
/// points grown. Units share their rows, so numbers change only by `UpdateData`, which makes new ones.
template <class Row>
class UnitDataStorage {
public:
    void Clear();

    /// A key that is registered is logged, and keeps its rows.
    void AddData(const std::string& key, const Row& base);
    void UpdateData(const std::string& key, const Row& base);

    /// Never null: a miss gives a default row, and is logged unless the key is "None", the empty hand slot.
    std::shared_ptr<const Row> GetData(std::string_view key, int level) const;
    std::shared_ptr<const Row> TryGetData(std::string_view key, int level) const;

    /// Empty if the storage is.
    std::string GetRandomKey() const;
    bool ContainsKey(std::string_view key) const;
    const std::vector<std::string>& GetKeyList() const { return keyList; }
    int Count() const { return static_cast<int>(keyList.size()); }

    // The rows of all levels, each with its storage key.
    auto begin() const { return datas.begin(); }
    auto end() const { return datas.end(); }

private:
    void MakeLevels(std::string key, Row base);

    std::vector<std::string> keyList;
    OrderedMap<std::string, std::shared_ptr<const Row>> datas;
};

extern template class UnitDataStorage<CharacterData>;
extern template class UnitDataStorage<MonsterData>;

class CharacterDataStorage : public UnitDataStorage<CharacterData> {};

class MonsterDataStorage : public UnitDataStorage<MonsterData> {
public:
    // Both are empty if there is no monster of the kind.
    std::string GetBossMonsterRandomKey(bool isSemiBoss) const;
    std::string GetNoramlMonsterRandomKey() const;
};

}  // namespace duelgate
