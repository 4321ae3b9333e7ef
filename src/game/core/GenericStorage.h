#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/assets/ObjectPoolKey.h"
#include "game/assets/TemplateType.h"
#include "platform/collections/OrderedMap.h"
#include "platform/math/Random.h"

namespace duelgate {

/// Shared records by text key. Adding a key again replaces its record.
template <class T>
class GenericStorage : public ObjectPoolKey {
public:
    /// The asset group makes no difference to a record.
    void AddData(std::string key, std::shared_ptr<T> value, TemplateType = {}) {
        datas.Set(std::move(key), std::move(value));
    }

    /// Null for a missing key.
    std::shared_ptr<T> TryGetData(std::string_view key) const { return datas.ValueOr(key); }

    /// For a missing key a new, empty record, which is not stored.
    std::shared_ptr<T> GetData(std::string_view key) const {
        const auto* found = datas.Find(key);
        return found ? *found : std::make_shared<T>();
    }

    /// Empty if the storage is.
    std::string GetRandomKey() const { return datas.IsEmpty() ? std::string() : Random::Shared().Pick(datas.Keys()); }

    std::vector<std::shared_ptr<T>> GetDataList() const { return datas.Values(); }
    bool ContainsKey(std::string_view key) const { return datas.Contains(key); }
    int Count() const { return datas.Count(); }
    void Clear() { datas.Clear(); }

    auto begin() const { return datas.begin(); }
    auto end() const { return datas.end(); }

private:
    OrderedMap<std::string, std::shared_ptr<T>> datas;
};

}  // namespace duelgate
