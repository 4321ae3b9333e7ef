#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/object/Object.h"
#include "platform/replication/Protocol.h"
#include "platform/replication/Transport.h"

namespace duelgate {

class NetObject;

/// On the server, the line to one client; on a client, the line to the server. Hold it by `Ref`, which tests false once
/// the connection has ended and the manager has been told.
class NetConnection final : public Tracked {
public:
    NetConnection(Transport& transport, int peer, int id);
    NetConnection(const NetConnection&) = delete;
    NetConnection& operator=(const NetConnection&) = delete;

    /// A server never gives the same id twice. A host's own client has 0.
    int Id() const { return id; }
    const std::string& Address() const { return address; }
    float RoundTripSeconds() const { return transport.RoundTripSeconds(peer); }

    /// Whether the client gets objects, their changes and client calls.
    bool IsReady() const { return isReady; }
    Ref<Object> PlayerObject() const;

    /// Sends a custom message, reliably, in order with all calls and whether or not the connection is ready. Ids begin
    /// at `kFirstCustomMessageId`. The body is any value that Wire.h lists.
    template <WireEnum Id, class Body>
    void Send(Id messageId, const Body& body) {
        SendMessage(static_cast<WireMessage>(messageId), [&](WireWriter& writer) { writer.Write(body); });
    }

    /// Ends the connection once what was sent has arrived. Nothing more is taken from it.
    void Disconnect();

    /// Ends the connection at once, and frees its place at once, whatever it still had to receive. Nothing more is
    /// taken from it.
    void Drop();

    /// After `Disconnect` or `Drop`, or once the connection has ended.
    bool IsEnding() const { return isEnding; }

private:
    friend class ReplicationClient;
    friend class ReplicationServer;

    void SendMessage(WireMessage type, const PayloadWriter& writePayload = {});
    void SendPacket(std::string_view packet, Reliability reliability = Reliability::Reliable);

    /// Hands the packet's message to `handle`. What that refuses with a `WireError` is logged as dropped.
    void Deliver(std::string_view packet, const std::function<void(OpenedMessage&)>& handle);

    /// Empties every `Ref`. The transport is not touched again.
    void Close();

    Transport& transport;
    int peer;
    int id;
    std::string address;
    bool isReady = false;
    bool isEnding = false;
    int refusalCount = 0;
    Ref<NetObject> player;
};

}  // namespace duelgate
