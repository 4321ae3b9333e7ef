#pragma once

#include <unordered_map>
#include <vector>

#include "platform/object/Ref.h"

namespace duelgate {

/// A set in order of arrival that may change while it is walked: the enabled components of one kind, typically.
template <class T>
class LiveList {
public:
    void Add(Ref<T> member) {
        if (places.try_emplace(member, members.size()).second) members.push_back(member);
    }

    void Remove(Ref<T> member) {
        const auto place = places.find(member);
        if (place == places.end()) return;
        members[place->second] = nullptr;
        places.erase(place);
        CloseGaps();
    }

    /// Calls `visit(T&)` for each member. One that is removed meanwhile is skipped; one that is added waits for the
    /// next walk.
    template <class Visit>
    void ForEach(Visit visit) {
        const Walk walk(*this);
        for (size_t i = 0, count = members.size(); i < count; ++i) {
            if (T* member = members[i].Get()) visit(*member);
        }
    }

    bool IsEmpty() const { return places.empty(); }

private:
    struct Walk {
        explicit Walk(LiveList& list) : list(list) { ++list.walks; }
        ~Walk() {
            --list.walks;
            list.CloseGaps();
        }
        LiveList& list;
    };

    void CloseGaps() {
        if (walks > 0 || members.size() <= 2 * places.size()) return;
        std::erase_if(members, [](Ref<T> member) { return !member; });
        places.clear();
        for (size_t i = 0; i < members.size(); ++i) places.emplace(members[i], i);
    }

    std::vector<Ref<T>> members;
    std::unordered_map<Ref<T>, size_t> places;
    int walks = 0;
};

}  // namespace duelgate
