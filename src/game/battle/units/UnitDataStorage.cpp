/*
 * Keeps one stat row per unit and level, worked out ahead when a key is registered, so that a
 * lookup only builds a key and reads a map. The key list holds each unit once, for membership
 * tests and random picks, while the map holds a row for each level. Both are filled by UpdateData
 * and emptied by Clear, and have to stay in step.
 */
#include "game/battle/units/UnitDataStorage.h"

#include "game/core/GlobalGameData.h"
#include "platform/collections/Lists.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"

namespace duelgate {
namespace {

template <class Row>
constexpr bool kIsMonster = std::is_same_v<Row, MonsterData>;

template <class Row>
constexpr const char* kLogName = kIsMonster<Row> ? "MonsterDataStorage" : "CharacterStorage";

// Monster keys carry an extra "_0_": at level 3, "abc" is stored as "abc_0_3" for a monster and
// "abc_3" for a character.
template <class Row>
std::string StorageKey(std::string_view key, int level) {
    return Format(kIsMonster<Row> ? "{0}_0_{1}" : "{0}_{1}", key, level);
}

std::string PickOrEmpty(const std::vector<std::string>& keys) {
    return keys.empty() ? "" : Random::Shared().Pick(keys);
}

/// The second character of a monster's key is its kind.
std::string PickOfKind(const std::vector<std::string>& keys, char kind) {
    // Keys of fewer than two characters have no kind and are passed over; "m1x" would be of kind
    // '1'.
    return PickOrEmpty(Lists::Filter(keys, [&](const std::string& key) { return key.size() > 1 && key[1] == kind; }));
}

}  // namespace

template <class Row>
void UnitDataStorage<Row>::Clear() {
    keyList.clear();
    datas.Clear();
}

template <class Row>
void UnitDataStorage<Row>::AddData(const std::string& key, const Row& base) {
    if (ContainsKey(key)) {
        Log::Error("{0} :: AddData(), already registed. - {1}", kLogName<Row>, key);
    } else {
        UpdateData(key, base);
    }
}

template <class Row>
void UnitDataStorage<Row>::UpdateData(const std::string& key, const Row& base) {
    // An update of a known key doesn't list it again, which would make random picks favour it.
    Lists::AddUnique(keyList, key);
    MakeLevels(key, base);
}

template <class Row>
std::shared_ptr<const Row> UnitDataStorage<Row>::GetData(std::string_view key, int level) const {
    if (const auto row = TryGetData(key, level)) return row;
    if (key != "None") {
        const std::string shownKey = kIsMonster<Row> ? StorageKey<Row>(key, level) : std::string(key);
        Log::Error("{0} :: GetData(), Not registed key. - {1} : {2}", kLogName<Row>, shownKey, level);
    }
    return std::make_shared<Row>();
}

template <class Row>
std::shared_ptr<const Row> UnitDataStorage<Row>::TryGetData(std::string_view key, int level) const {
    return datas.ValueOr(StorageKey<Row>(key, level));
}

template <class Row>
std::string UnitDataStorage<Row>::GetRandomKey() const {
    return PickOrEmpty(keyList);
}

template <class Row>
bool UnitDataStorage<Row>::ContainsKey(std::string_view key) const {
    return Lists::Contains(keyList, key);
}

// Takes copies, because the caller's may belong to a row that is about to be replaced.
template <class Row>
void UnitDataStorage<Row>::MakeLevels(std::string key, Row base) {
    for (int level = 1; level <= GlobalGameData::MaxCardLevel; ++level) {
        // Each level is computed from the base row, not from the level before, so rounding doesn't
        // build up. Set puts in a new row, and whoever holds the old one keeps its numbers.
        const auto row = std::make_shared<Row>(base);
        row->Damage = GlobalGameData::CalculateUnitAbility(base.Damage, level);
        row->hp = GlobalGameData::CalculateUnitAbility(base.hp, level);
        datas.Set(StorageKey<Row>(key, level), row);
    }
}

// The templates are defined only here and the header declares these instantiations extern, so
// another row type needs its own line in both places.
template class UnitDataStorage<CharacterData>;
template class UnitDataStorage<MonsterData>;

std::string MonsterDataStorage::GetBossMonsterRandomKey(bool isSemiBoss) const {
    // Kind '1' is a semi-boss and '2' a full boss; '0', used below, is a normal monster.
    return PickOfKind(GetKeyList(), isSemiBoss ? '1' : '2');
}

std::string MonsterDataStorage::GetNoramlMonsterRandomKey() const {
    return PickOfKind(GetKeyList(), '0');
}

}  // namespace duelgate
