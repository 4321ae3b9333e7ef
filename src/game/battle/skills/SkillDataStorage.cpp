/*
 * Keeps skill rows under a store key made of skill key and level, beside a list of the plain keys.
 * Lookups round a unit's level down to an odd one, while writes use the row's own level as it is,
 * so rows have to be stored at odd levels to be found. The map and the list change together, in
 * `UpdateData` and `Clear`.
 */
#include "game/battle/skills/SkillDataStorage.h"

#include "game/core/GlobalGameData.h"
#include "platform/collections/Lists.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"

namespace duelgate {
namespace {

/// Nothing for a level that no unit has, which is logged.
std::optional<int> DataLevelOf(std::string_view key, int unitLevel) {
    // Levels pair up on the odd one: 3 gives 3 - 0 = 3, and 4 gives 4 - 1 = 3.
    if (unitLevel >= 1 && unitLevel <= GlobalGameData::MaxCardLevel) return unitLevel - (unitLevel - 1) % 2;
    Log::Error("SkillDataStorage :: GetData(), Invalided skill level. - {0} : {1}", key, unitLevel);
    return std::nullopt;
}

}  // namespace

void SkillDataStorage::AddData(const std::string& key, const SkillData& row) {
    if (datas.Contains(GlobalGameData::CreateUnitSkillKey(key, row.skillLevel))) {
        Log::Error("SkillDataStorage :: AddData(), already registed. - {0}", key);
    } else {
        UpdateData(key, row);
    }
}

void SkillDataStorage::UpdateData(const std::string& key, const SkillData& row) {
    const auto copy = std::make_shared<SkillData>(row);
    copy->skillKey = key;
    copy->unitKey.clear();
    copy->skillType = 0;
    const std::string storeKey = GlobalGameData::CreateUnitSkillKey(key, row.skillLevel);
    // Tested before `Set` makes the key present. Replacing a row must not list its key again.
    if (!datas.Contains(storeKey)) keyList.push_back(key);
    datas.Set(storeKey, copy);
}

std::shared_ptr<const SkillData> SkillDataStorage::GetData(std::string_view key, int unitLevel) const {
    // The level is valid and odd from here on, so the second rounding in `TryGetData` leaves it
    // unchanged.
    const int level = DataLevelOf(key, unitLevel).value_or(1);
    if (const auto row = TryGetData(key, level)) return row;
    Log::Error("SkillDataStorage :: GetData(), Not registed key. - {0} : {1}", key, level);
    return std::make_shared<SkillData>();
}

std::shared_ptr<const SkillData> SkillDataStorage::TryGetData(std::string_view key, int unitLevel) const {
    const auto level = DataLevelOf(key, unitLevel);
    return level ? datas.ValueOr(GlobalGameData::CreateUnitSkillKey(key, *level)) : nullptr;
}

void SkillDataStorage::Clear() {
    keyList.clear();
    datas.Clear();
}

bool SkillDataStorage::ContainsKey(std::string_view key) const {
    return Lists::Contains(keyList, key);
}

std::string SkillDataStorage::GetRandomKey() const {
    return keyList.empty() ? "" : Random::Shared().Pick(keyList);
}

}  // namespace duelgate
