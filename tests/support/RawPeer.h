#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/replication/Protocol.h"
#include "platform/replication/Transport.h"

namespace duelgate::test {

/// A message of the replication layer, or a custom one, with these values as its payload.
std::string MessageOf(auto type, const auto&... values) {
    return ComposeMessage(static_cast<WireMessage>(type), [&](WireWriter& writer) { writer.Write(values...); }).value();
}

/// Bytes as "F1 01".
std::string Hex(std::string_view bytes);

/// The far end of a connection, played by the test, byte for byte. Hand `NearEnd` to a manager's `Serve` to play a
/// client, or to its `StartClient` to play the server. Packets are read in the next frame.
class RawPeer {
public:
    RawPeer() { std::tie(nearEnd, farEnd) = MakeTransportPair(); }

    /// One whose near end tells the server that it comes from `address`, as a peer over the network would.
    explicit RawPeer(std::string address);

    std::unique_ptr<Transport> NearEnd() { return std::move(nearEnd); }

    void SendBytes(std::string_view packet) { farEnd->Send(0, packet, Reliability::Reliable); }
    void Send(auto type, const auto&... values) { SendBytes(MessageOf(type, values...)); }
    void Disconnect() { farEnd->Disconnect(0); }

    /// The packets that came since the last call.
    std::vector<std::string> Take();

private:
    std::unique_ptr<Transport> nearEnd;
    std::unique_ptr<Transport> farEnd;
};

}  // namespace duelgate::test
