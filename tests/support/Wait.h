#pragma once

#include <chrono>
#include <thread>

namespace duelgate::test {

using Limit = std::chrono::milliseconds;

/// Long enough on a loaded machine: only a failing test waits it out.
inline constexpr Limit kGenerousLimit = std::chrono::seconds(60);

/// Asks `isDone` again and again, in real time, and answers whether it held within the limit.
[[nodiscard]] bool WaitFor(auto&& isDone, Limit limit = kGenerousLimit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!isDone()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace duelgate::test
