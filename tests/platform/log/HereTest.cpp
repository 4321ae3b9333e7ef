/*
 * Records what Here, ThisClass and ThisMethod answer in different kinds of functions and compares
 * the whole list at the end. The order of the calls in the test is therefore the order of the
 * expected names.
 */
#include <coroutine>
#include <functional>
#include <map>

#include <gmock/gmock.h>

#include "platform/log/Here.h"

namespace duelgate {
namespace {

std::vector<std::string> places;

// A coroutine type that suspends neither at its start nor at its end: the body runs within the
// call, and the frame frees itself, so no handle is needed.
struct Eager {
    struct promise_type {
        Eager get_return_object() { return {}; }
        std::suspend_never initial_suspend() { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
};

template <class T>
struct Shelf {
    Shelf() { places.push_back(Here()); }
    ~Shelf() { places.push_back(Here()); }

    static const std::map<int, std::function<void(int)>>* Find(std::vector<T>) {
        places.push_back(ThisClass() + "/" + ThisMethod());
        return nullptr;
    }
    void Nested() const {
        // A plain lambda inside a generic one; the place must still be the enclosing method.
        [](auto) { [] { places.push_back(Here()); }(); }(1);
    }
    Eager Wait() {
        // Makes the method a coroutine, whose body the compiler moves into a function of its own.
        co_await std::suspend_never();
        places.push_back(Here());
    }
    bool operator<(int) const {
        places.push_back(Here());
        return false;
    }
};

struct Counter {
    void Plain(int) {
        [] { places.push_back(Here()); }();
    }
};

void Loose() {
    places.push_back(Here());
}

TEST(Places, AreNamedByClassAndMethod) {
    places.clear();
    {
        // The comma and brackets in the template argument must not show in the name. The inner
        // block ends before the check, so that the destructor's entry is in the list.
        Shelf<std::pair<int, int>> shelf;
        shelf.Find({});
        shelf.Nested();
        shelf.Wait();
        std::ignore = shelf < 1;
    }
    Counter().Plain(0);
    Loose();
    EXPECT_THAT(places, testing::ElementsAre("Shelf : Shelf", "Shelf/Find", "Shelf : Nested", "Shelf : Wait",
                                             "Shelf : operator<", "Shelf : ~Shelf", "Counter : Plain", "Loose"));
}

}  // namespace
}  // namespace duelgate
