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
///
/// A peer gets one of the `maxPeers` places only once it has confirmed its connect, and a connect is taken up only if
/// it brings the cookie that its address was given, which only a peer that receives at that address has heard. Until
/// it is confirmed, a connect holds room of its own, four times the places: one address holds at most
/// `connectsPerAddress` of it, and a newer connect of its own ends its oldest; once the room is full, a new one ends
/// the oldest of the addresses that hold most. None is held longer than the time-out.
std::unique_ptr<Transport> ListenOnUdp(const std::string& address, int port, int maxPeers, float timeoutSeconds,
                                       int connectsPerAddress = 4);

/// Connects over UDP; the server is peer 0. It asks for its cookie first, again while no answer comes.
std::unique_ptr<Transport> ConnectOverUdp(const std::string& address, int port, float timeoutSeconds);

/// Two ends within this process, each the other's peer 0.
std::pair<std::unique_ptr<Transport>, std::unique_ptr<Transport>> MakeTransportPair();

}  // namespace duelgate
