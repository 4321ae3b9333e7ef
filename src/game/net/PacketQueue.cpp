/*
 * Holds answers under a lock and runs their handlers one at a time on the thread that drains.
 */
#include "game/net/PacketQueue.h"

#include "game/net/NetworkManager.h"
#include "platform/log/Guard.h"
#include "platform/log/Here.h"

namespace duelgate {

void PacketQueue::Push(OnEventPacket packet) {
    const std::scoped_lock lock(csLock);
    packets.push_back(std::move(packet));
}

void PacketQueue::Drain() {
    // `Take` gives up the lock before the handler runs, so a handler can push another packet
    // without deadlocking on the non-recursive mutex; that packet is handled in this same loop.
    while (const auto packet = Take()) {
        // A request that wants no answer is sent without a callback: its reply is only dropped.
        if (packet->callback) {
            Guard([&] { packet->callback(packet->data); }, [] { return Here(); });
        } else {
            Log::Warning("{0}, the packet has no callback.", Here());
        }
        if (packet->isCount && NetworkManager::Instance()) NetworkManager::Instance()->RecvData();
    }
}

void PacketQueue::Clear() {
    const std::scoped_lock lock(csLock);
    packets.clear();
}

std::optional<OnEventPacket> PacketQueue::Take() {
    const std::scoped_lock lock(csLock);
    if (packets.empty()) return std::nullopt;
    OnEventPacket packet = std::move(packets.front());
    packets.pop_front();
    return packet;
}

}  // namespace duelgate
