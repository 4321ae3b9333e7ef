#pragma once

#include <deque>
#include <mutex>
#include <string>

#include "support/Wait.h"

namespace duelgate::test {

/// What handlers on other threads note, taken in order by the test.
class Notes {
public:
    void Add(std::string note) {
        const std::scoped_lock lock(mutex);
        notes.push_back(std::move(note));
    }

    /// "nothing" if none comes in time.
    std::string Next(Limit limit = kGenerousLimit) {
        std::string note = "nothing";
        std::ignore = WaitFor(
            [&] {
                const std::scoped_lock lock(mutex);
                if (notes.empty()) return false;
                note = std::move(notes.front());
                notes.pop_front();
                return true;
            },
            limit);
        return note;
    }

private:
    std::mutex mutex;
    std::deque<std::string> notes;
};

}  // namespace duelgate::test
