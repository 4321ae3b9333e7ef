#pragma once

#include <chrono>
#include <future>
#include <thread>
#include <utility>

namespace duelgate {

/// The result of a system call that blocks and cannot be interrupted. The call has a thread of its own, which nothing
/// waits for, so it must own all that it uses.
template <class T>
class BackgroundResult {
public:
    explicit BackgroundResult(std::packaged_task<T()> work) : result(work.get_future()) {
        std::thread(std::move(work)).detach();
    }

    bool IsDone() const { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

    /// A default value until it is done.
    T Value() const { return IsDone() ? result.get() : T{}; }

private:
    std::shared_future<T> result;
};

}  // namespace duelgate
