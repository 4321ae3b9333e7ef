#pragma once

#include <algorithm>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

/// Everyday work on vectors, with ints for counts and indices. A bad index throws `std::out_of_range`. Tests and keys
/// are functions or member pointers. The standard library has the rest: `std::erase_if`, `std::ranges::any_of`, ...
namespace duelgate::Lists {

int Count(const auto& list) {
    return static_cast<int>(std::size(list));
}

int CountIf(const auto& list, auto test) {
    return static_cast<int>(std::ranges::count_if(list, test));
}

bool HasIndex(const auto& list, int index) {
    return index >= 0 && index < Count(list);
}

namespace detail {

inline void RequireIndex(int index, int count) {
    if (index >= 0 && index < count) return;
    throw std::out_of_range("Index " + std::to_string(index) + " is not among " + std::to_string(count) + " places.");
}

}  // namespace detail

decltype(auto) At(auto& list, int index) {
    detail::RequireIndex(index, Count(list));
    return list[index];
}

/// A copy of the item, or the fallback for a bad index.
template <class List>
List::value_type ValueOr(const List& list, int index, typename List::value_type fallback = {}) {
    return HasIndex(list, index) ? list[index] : fallback;
}

/// The index of the first item that passes, or -1.
int IndexWhere(const auto& list, auto test) {
    const auto found = std::ranges::find_if(list, test);
    return found == std::end(list) ? -1 : static_cast<int>(std::distance(std::begin(list), found));
}

/// The index of the first equal item, or -1.
int IndexOf(const auto& list, const auto& value) {
    return IndexWhere(list, [&](const auto& item) { return item == value; });
}

bool Contains(const auto& list, const auto& value) {
    return IndexOf(list, value) >= 0;
}

/// The first item that passes, or null. The pointer holds until the list changes.
auto* Find(auto& list, auto test) {
    const auto found = std::ranges::find_if(list, test);
    return found == std::end(list) ? nullptr : &*found;
}

/// A copy of the first item that passes, or the fallback: for lists of references, where that is an empty one.
template <class List>
List::value_type FindOr(const List& list, auto test, typename List::value_type fallback = {}) {
    const auto* found = Find(list, test);
    return found ? *found : fallback;
}

template <class T>
std::vector<T> Filter(const std::vector<T>& list, auto test) {
    std::vector<T> passed;
    std::ranges::copy_if(list, std::back_inserter(passed), test);
    return passed;
}

auto Map(const auto& list, auto convert) {
    std::vector<std::decay_t<decltype(std::invoke(convert, *std::begin(list)))>> results;
    std::ranges::transform(list, std::back_inserter(results), convert);
    return results;
}

/// Adds the value unless an equal one is present.
template <class T>
bool AddUnique(std::vector<T>& list, std::type_identity_t<T> value) {
    if (Contains(list, value)) return false;
    list.push_back(std::move(value));
    return true;
}

/// `more` may be the list itself.
template <class T>
void Append(std::vector<T>& list, std::type_identity_t<std::vector<T>> more) {
    std::ranges::move(more, std::back_inserter(list));
}

/// The index may equal the count.
template <class T>
void Insert(std::vector<T>& list, int index, std::type_identity_t<T> value) {
    detail::RequireIndex(index, Count(list) + 1);
    list.insert(list.begin() + index, std::move(value));
}

/// Removes an item and answers it.
template <class T>
T RemoveAt(std::vector<T>& list, int index) {
    T item = std::move(At(list, index));
    list.erase(list.begin() + index);
    return item;
}

/// Removes the first equal item only.
template <class T>
bool Remove(std::vector<T>& list, const auto& value) {
    const int index = IndexOf(list, value);
    if (index >= 0) RemoveAt(list, index);
    return index >= 0;
}

/// Sorts by a key. Items with equal keys keep their order.
void SortBy(auto& list, auto key) {
    std::ranges::stable_sort(list, std::less(), key);
}

void SortByDescending(auto& list, auto key) {
    std::ranges::stable_sort(list, std::greater(), key);
}

}  // namespace duelgate::Lists
