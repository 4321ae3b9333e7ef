#pragma once

#include <functional>
#include <initializer_list>
#include <list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace duelgate {

/// A hash map that iterates in insertion order. Replacing a value keeps its place. References and iterators stay valid
/// until their own entry is removed; walk `Keys()` or `Values()` where the walk may remove entries.
template <class Key, class Value>
class OrderedMap {
    using KeyView = std::conditional_t<std::is_same_v<Key, std::string>, std::string_view, Key>;

public:
    using Entry = std::pair<const Key, Value>;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<Entry> initial) {
        for (const auto& [key, value] : initial) Set(key, value);
    }
    OrderedMap(const OrderedMap& other) {
        for (const auto& [key, value] : other) Set(key, value);
    }
    OrderedMap(OrderedMap&&) noexcept = default;
    OrderedMap& operator=(OrderedMap other) noexcept {
        entries.swap(other.entries);
        index.swap(other.index);
        return *this;
    }

    /// Adds the pair unless the key is present.
    bool TryAdd(Key key, Value value) {
        if (Contains(key)) return false;
        Append(std::move(key), std::move(value));
        return true;
    }

    /// Adds the pair; throws `std::invalid_argument` if the key is present.
    void Add(Key key, Value value) {
        if (!TryAdd(std::move(key), std::move(value))) throw std::invalid_argument("The key is already in the map.");
    }

    /// Adds the pair or replaces the key's value.
    Value& Set(Key key, Value value) {
        if (Value* present = Find(key)) return *present = std::move(value);
        return Append(std::move(key), std::move(value));
    }

    /// The key's value, which is added as a default one if missing.
    Value& operator[](const KeyView& key) {
        Value* present = Find(key);
        return present ? *present : Append(Key(key), Value());
    }

    /// The key's value, or null.
    Value* Find(const KeyView& key) { return FindValue(key); }
    const Value* Find(const KeyView& key) const { return FindValue(key); }

    /// The key's value; throws `std::out_of_range` if it is missing.
    Value& At(const KeyView& key) { return ExistingValue(key); }
    const Value& At(const KeyView& key) const { return ExistingValue(key); }

    /// A copy of the key's value, or the fallback.
    Value ValueOr(const KeyView& key, Value fallback = {}) const {
        const Value* present = Find(key);
        return present ? *present : fallback;
    }

    bool Contains(const KeyView& key) const { return index.contains(key); }

    bool Remove(const KeyView& key) {
        const auto found = index.find(key);
        if (found == index.end()) return false;
        const auto entry = found->second;
        index.erase(found);
        entries.erase(entry);
        return true;
    }

    void Clear() {
        index.clear();
        entries.clear();
    }

    int Count() const { return static_cast<int>(entries.size()); }
    bool IsEmpty() const { return entries.empty(); }

    std::vector<Key> Keys() const {
        std::vector<Key> keys;
        for (const Entry& entry : entries) keys.push_back(entry.first);
        return keys;
    }

    std::vector<Value> Values() const {
        std::vector<Value> values;
        for (const Entry& entry : entries) values.push_back(entry.second);
        return values;
    }

    auto begin() { return entries.begin(); }
    auto end() { return entries.end(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

private:
    Value& Append(Key key, Value value) {
        const auto entry = entries.emplace(entries.end(), std::move(key), std::move(value));
        index.emplace(entry->first, entry);
        return entry->second;
    }

    Value* FindValue(const KeyView& key) const {
        const auto found = index.find(key);
        return found == index.end() ? nullptr : &found->second->second;
    }

    Value& ExistingValue(const KeyView& key) const {
        if (Value* present = FindValue(key)) return *present;
        throw std::out_of_range("The key is not in the map.");
    }

    std::list<Entry> entries;
    std::unordered_map<KeyView, typename std::list<Entry>::iterator> index;  // Text keys point into `entries`.
};

}  // namespace duelgate
