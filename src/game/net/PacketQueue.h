#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace duelgate {

using TextCallback = std::function<void(const std::string&)>;

/// An answer that waits for the main thread, with its handler.
struct OnEventPacket {
    TextCallback callback;
    std::string data;
    /// It answers a request that the hub counts as in flight.
    bool isCount = false;
};

/// Carries answers from any thread to the main thread.
class PacketQueue {
public:
    void Push(OnEventPacket packet);

    /// Runs the handlers outside the lock, also those of packets that arrive meanwhile. One that throws is logged, and
    /// its count is given back all the same.
    void Drain();

    void Clear();

private:
    std::optional<OnEventPacket> Take();

    std::mutex csLock;
    std::deque<OnEventPacket> packets;
};

}  // namespace duelgate
