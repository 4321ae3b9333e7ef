#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/collections/OrderedMap.h"

namespace duelgate {

template <class...>
class GenericCollection;

/// Values by key. It refuses a key that it already holds, so clear it before loading it again.
template <class Key, class Value>
class GenericCollection<Key, Value> {
public:
    using Map = OrderedMap<Key, Value>;

    GenericCollection() = default;
    GenericCollection(const GenericCollection&) = delete;
    GenericCollection& operator=(const GenericCollection&) = delete;

    /// Throws `std::invalid_argument` for a key that is present, whose value stays.
    void AddData(Key key, Value value) { datas->Add(std::move(key), std::move(value)); }

    /// Null for a missing key.
    const Value* TryGetData(const Key& key) const { return datas->Find(key); }

    /// An empty value for a missing key.
    Value GetData(const Key& key) const { return datas->ValueOr(key); }

    bool ContainKey(const Key& key) const { return datas->Contains(key); }
    int Count() const { return datas->Count(); }
    void Clear() { datas->Clear(); }

    /// Works on that map from now on, together with whoever else holds it.
    void Set(std::shared_ptr<Map> map) { datas = std::move(map); }

    auto begin() const { return std::as_const(*datas).begin(); }
    auto end() const { return std::as_const(*datas).end(); }

private:
    std::shared_ptr<Map> datas = std::make_shared<Map>();
};

/// Shared records by text key, under the same rules.
template <class T>
class GenericCollection<T> : public GenericCollection<std::string, std::shared_ptr<T>> {
public:
    /// Null for a missing key.
    std::shared_ptr<T> TryGetData(const std::string& key) const { return this->GetData(key); }
};

/// Plain records by text key, stored and handed out as copies. Adding a key again replaces its record.
template <class T>
class GenericStructCollection {
public:
    void AddData(std::string key, T value) { datas.Set(std::move(key), std::move(value)); }

    std::optional<T> TryGetData(std::string_view key) const {
        const T* found = datas.Find(key);
        return found ? std::optional(*found) : std::nullopt;
    }

    /// An empty record for a missing key.
    T GetData(std::string_view key) const { return datas.ValueOr(key); }

    bool ContainKey(std::string_view key) const { return datas.Contains(key); }
    int Count() const { return datas.Count(); }
    void Clear() { datas.Clear(); }

    auto begin() const { return datas.begin(); }
    auto end() const { return datas.end(); }

private:
    OrderedMap<std::string, T> datas;
};

}  // namespace duelgate
