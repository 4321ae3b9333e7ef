#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace duelgate {

enum class Reliability { Reliable, Unreliable };

/// Carries packets to and from numbered peers. A peer's packets arrive in the order in which they were sent, reliable
/// or not; an unreliable one may be missing. Destroying a transport disconnects its peers.
class Transport {
public:
    struct Arrival {
        enum class Kind { Connected, Packet, Disconnected };

        Kind kind;
        int peer = 0;  // Free for another peer after `Disconnected`.
        std::string packet;
    };

    virtual ~Transport() = default;

    /// Never waits. A connection that cannot be made arrives as `Disconnected`.
    virtual std::optional<Arrival> Poll() = 0;

    virtual void Send(int peer, std::string_view packet, Reliability reliability) = 0;
    virtual void Flush() {}

    /// Delivers what was sent before; then both ends get `Disconnected`.
    virtual void Disconnect(int peer) = 0;

    /// Ends the connection at once, without waiting for what was sent, so that its place is free again at once; then
    /// `Disconnected` arrives here.
    virtual void Drop(int peer) { Disconnect(peer); }

    virtual std::string Address(int peer) const = 0;
    virtual float RoundTripSeconds(int /*peer*/) const { return 0; }
};

/// Listens on UDP: on the loopback interface alone if `address` is that, otherwise on all. Null if the port is taken.
std::unique_ptr<Transport> ListenOnUdp(const std::string& address, int port, int maxPeers, float timeoutSeconds);

/// Connects over UDP; the server is peer 0.
std::unique_ptr<Transport> ConnectOverUdp(const std::string& address, int port, float timeoutSeconds);

/// Two ends within this process, each the other's peer 0.
std::pair<std::unique_ptr<Transport>, std::unique_ptr<Transport>> MakeTransportPair();

}  // namespace duelgate
