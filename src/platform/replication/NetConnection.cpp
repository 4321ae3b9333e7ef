/*
 * Carries messages between one peer's transport and the replication code. Outgoing ones are
 * composed and go through SendPacket, incoming ones through Deliver, and both stop once `isEnding`
 * is set. Disconnect, Drop and Close set that flag, after which it stays set.
 */
#include "platform/replication/NetConnection.h"

#include "platform/log/Log.h"
#include "platform/replication/NetObject.h"

namespace duelgate {
namespace {

// So that a hostile peer cannot fill the disk.
constexpr int kMaxLoggedRefusals = 100;

}  // namespace

NetConnection::NetConnection(Transport& transport, int peer, int id)
    : transport(transport), peer(peer), id(id), address(transport.Address(peer)) {}

Ref<Object> NetConnection::PlayerObject() const {
    return player ? player->GetObject() : nullptr;
}

void NetConnection::Disconnect() {
    // The flag is shared with Drop, so the first of the two to be called is the one that reaches
    // the transport.
    if (!std::exchange(isEnding, true)) transport.Disconnect(peer);
}

void NetConnection::Drop() {
    if (!std::exchange(isEnding, true)) transport.Drop(peer);
}

void NetConnection::SendMessage(WireMessage type, const PayloadWriter& writePayload) {
    if (const auto message = ComposeMessage(type, writePayload)) SendPacket(*message);
}

void NetConnection::SendPacket(std::string_view packet, Reliability reliability) {
    if (!isEnding) transport.Send(peer, packet, reliability);
}

void NetConnection::Deliver(std::string_view packet, const std::function<void(OpenedMessage&)>& handle) {
    if (isEnding) return;
    try {
        OpenedMessage message = OpenMessage(packet);
        handle(message);
    } catch (const WireError& error) {
        if (refusalCount == kMaxLoggedRefusals) return;
        // The hundredth refusal is still logged, with the note; later ones are dropped in silence.
        const bool isLast = ++refusalCount == kMaxLoggedRefusals;
        Log::Error("A message from connection {0} ({1}) is dropped: {2}.{3}", id, address, error.what(),
                   isLast ? " Further ones are not logged." : "");
    } catch (const std::exception& error) {
        Log::Exception(error, Format("a message from connection {0}", id));
    }
}

void NetConnection::Close() {
    // Set first, so that code which still holds a plain reference cannot send through the
    // transport.
    isEnding = true;
    Expire();
}

}  // namespace duelgate
