/*
 * Keeps spell definitions in a map under a key built from spell key and level, next to a list of
 * the plain spell keys. `UpdateData` is the one place that adds to either, and `Clear` empties
 * both, which keeps them in step.
 */
#include "game/battle/skills/SpellDataStorage.h"

#include "game/core/GlobalGameData.h"
#include "platform/collections/Lists.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"

namespace duelgate {

void SpellDataStorage::Clear() {
    keyList.clear();
    datas.Clear();
}

void SpellDataStorage::AddData(const std::string& key, int level, SpellData data) {
    if (TryGetData(key, level)) {
        Log::Error("SpellDataStorage :: AddData(), already registed. - {0}", key);
    } else {
        UpdateData(key, level, std::move(data));
    }
}

void SpellDataStorage::UpdateData(const std::string& key, int level, SpellData data) {
    const std::string storeKey = GlobalGameData::CreateSpellKey(key, level);
    // Only a new pair of key and level extends the list, so replacing a definition does not change
    // `Count`.
    if (!datas.Contains(storeKey)) keyList.push_back(key);
    // Puts in a new object; a reader that holds the old pointer keeps the old definition.
    datas.Set(storeKey, std::make_shared<SpellData>(std::move(data)));
}

std::shared_ptr<const SpellData> SpellDataStorage::GetData(std::string_view key, int level) const {
    if (const auto spell = TryGetData(key, level)) return spell;
    Log::Error("SpellDataStorage :: GetData(), Not registed key. - {0} : {1}", key, level);
    return std::make_shared<SpellData>();
}

std::shared_ptr<const SpellData> SpellDataStorage::TryGetData(std::string_view key, int level) const {
    return datas.ValueOr(GlobalGameData::CreateSpellKey(key, level));
}

bool SpellDataStorage::ContainsKey(std::string_view key) const {
    return Lists::Contains(keyList, key);
}

std::string SpellDataStorage::GetRandomKey() const {
    // A key with three levels stands in the list three times and is three times as likely as one
    // with a single level.
    return keyList.empty() ? "" : Random::Shared().Pick(keyList);
}

}  // namespace duelgate
