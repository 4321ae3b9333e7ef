#include <algorithm>
#include <chrono>
#include <deque>
#include <span>
#include <vector>

#include <enet/enet.h>
#include <enet/time.h>

#include "platform/log/Log.h"
#include "platform/replication/Protocol.h"
#include "platform/replication/Transport.h"

namespace duelgate {
namespace {

using Kind = Transport::Arrival::Kind;

// ENet orders reliable and unreliable packets against each other only within one of its channels. With a single one, a
// position can neither overtake the spawn of its object nor undo a later warp.
constexpr size_t kStreamCount = 1;

// What one peer can make us hold. A packet somewhat over the longest message still arrives, to be logged and dropped.
constexpr size_t kMaxPacketBytes = 2 * kMaxPayloadBytes;
constexpr size_t kMaxUnreadBytes = 2 << 20;
constexpr size_t kMaxUnsentBytes = 16 << 20;
constexpr size_t kPacketOverheadBytes = sizeof(ENetPacket) + sizeof(ENetOutgoingCommand);

constexpr int kMaxFailedReads = 256;
constexpr enet_uint32 kMaxResendWaitMilliseconds = 250;
constexpr std::chrono::milliseconds kFarewellLimit{300};

using HostPointer = std::unique_ptr<ENetHost, decltype(&enet_host_destroy)>;
using PacketPointer = std::unique_ptr<ENetPacket, decltype(&enet_packet_destroy)>;

bool IsPort(int port) {
    return port > 0 && port <= UINT16_MAX;
}

class UdpTransport final : public Transport {
public:
    UdpTransport(const ENetAddress* listenAt, int maxPeers, float timeoutSeconds)
        : timeoutMilliseconds(static_cast<enet_uint32>(std::clamp(timeoutSeconds, 0.1f, 3600.0f) * 1000)),
          unsentBytes(std::clamp<int>(maxPeers, 1, ENET_PROTOCOL_MAXIMUM_PEER_ID)) {
        [[maybe_unused]] static const int started = enet_initialize();
        host.reset(enet_host_create(listenAt, unsentBytes.size(), kStreamCount, 0, 0));
        if (!host) return;
        host->maximumPacketSize = kMaxPacketBytes;
        host->maximumWaitingData = kMaxUnreadBytes;
    }

    ~UdpTransport() override {
        if (host) SayFarewell();
    }

    bool IsOpen() const { return host != nullptr; }

    void Connect(const std::string& name, int port) {
        ENetAddress address{.port = static_cast<enet_uint16>(port)};
        const bool canTry = host && IsPort(port) && enet_address_set_host(&address, name.c_str()) == 0;
        if (ENetPeer* peer = canTry ? enet_host_connect(host.get(), &address, kStreamCount, 0) : nullptr) {
            SetTimeout(*peer);
        } else {
            lostPeers.push_back(0);
        }
    }

    std::optional<Arrival> Poll() override {
        if (!lostPeers.empty()) {
            const int peer = lostPeers.front();
            lostPeers.pop_front();
            return Arrival{Kind::Disconnected, peer};
        }

        ENetEvent event;
        if (!host || !NextEvent(event)) return std::nullopt;
        const int peer = static_cast<int>(event.peer - host->peers);
        if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            const PacketPointer packet(event.packet, &enet_packet_destroy);
            return Arrival{Kind::Packet, peer, std::string(packet->data, packet->data + packet->dataLength)};
        }
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) return Arrival{Kind::Disconnected, peer};

        SetTimeout(*event.peer);
        // Peers answer once a frame, which ENet would take for congestion and meet by dropping unreliable packets.
        enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE,
                                     0);
        return Arrival{Kind::Connected, peer};
    }

    void Send(int peer, std::string_view bytes, Reliability reliability) override {
        if (PeerAt(peer).state != ENET_PEER_STATE_CONNECTED) return;
        if (unsentBytes[peer] > kMaxUnsentBytes) {
            Log::Warning("{0} does not keep up with what is sent, and is disconnected.", Address(peer));
            enet_peer_disconnect_now(&PeerAt(peer), 0);
            lostPeers.push_back(peer);
            return;
        }

        const enet_uint32 flags = reliability == Reliability::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
        if (!packet) throw std::bad_alloc();
        unsentBytes[peer] += bytes.size() + kPacketOverheadBytes;
        packet->userData = &unsentBytes[peer];
        packet->freeCallback = [](ENetPacket* sent) {
            *static_cast<size_t*>(sent->userData) -= sent->dataLength + kPacketOverheadBytes;
        };
        if (enet_peer_send(&PeerAt(peer), 0, packet) != 0) enet_packet_destroy(packet);
    }

    void Flush() override {
        if (!host) return;
        enet_host_flush(host.get());
        for (ENetPeer& peer : Peers()) LimitResendWaits(peer);
    }

    void Disconnect(int peer) override { enet_peer_disconnect_later(&PeerAt(peer), 0); }

    // A peer that never confirms a disconnect would hold its place until it times out.
    void Drop(int peer) override {
        if (PeerAt(peer).state == ENET_PEER_STATE_DISCONNECTED) return;
        enet_peer_disconnect_now(&PeerAt(peer), 0);
        lostPeers.push_back(peer);
    }

    std::string Address(int peer) const override {
        char text[INET_ADDRSTRLEN] = "";
        enet_address_get_host_ip(&PeerAt(peer).address, text, sizeof(text));
        return text;
    }

    float RoundTripSeconds(int peer) const override { return static_cast<float>(PeerAt(peer).roundTripTime) / 1000; }

private:
    std::span<ENetPeer> Peers() const { return {host->peers, host->peerCount}; }
    ENetPeer& PeerAt(int peer) const { return Peers()[peer]; }

    // An oversized datagram, which anyone can send, fails the call. It must not hold up the packets behind it.
    bool NextEvent(ENetEvent& event) {
        for (int attempt = 0; attempt < kMaxFailedReads; ++attempt) {
            if (const int result = enet_host_service(host.get(), &event, 0); result >= 0) return result > 0;
        }
        return false;
    }

    void SetTimeout(ENetPeer& peer) const { enet_peer_timeout(&peer, 0, timeoutMilliseconds, timeoutMilliseconds); }

    // ENet doubles the wait before each resend without limit, and has no setting for it. On a poor line one unlucky
    // packet would freeze the match for seconds, and a time-out would be noticed up to twice as late.
    static void LimitResendWaits(ENetPeer& peer) {
        const enet_uint32 limit = std::max(kMaxResendWaitMilliseconds, 2 * peer.roundTripTime);
        ENetList* const sent = &peer.sentReliableCommands;
        for (auto node = enet_list_begin(sent); node != enet_list_end(sent); node = enet_list_next(node)) {
            auto& command = *reinterpret_cast<ENetOutgoingCommand*>(node);
            command.roundTripTimeout = std::min(command.roundTripTimeout, limit);
            const enet_uint32 dueTime = command.sentTime + command.roundTripTimeout;
            if (ENET_TIME_LESS(dueTime, peer.nextTimeout)) peer.nextTimeout = dueTime;
        }
    }

    // A peer discards what it has not read when a disconnect arrives, so the last packets get a moment to be confirmed.
    void SayFarewell() {
        for (ENetPeer& peer : Peers()) enet_peer_disconnect_later(&peer, 0);
        const auto isDelivering = [](const ENetPeer& peer) { return peer.state == ENET_PEER_STATE_DISCONNECT_LATER; };
        const auto deadline = std::chrono::steady_clock::now() + kFarewellLimit;
        while (std::ranges::any_of(Peers(), isDelivering) && std::chrono::steady_clock::now() < deadline) {
            ENetEvent event;
            if (enet_host_service(host.get(), &event, 1) > 0) enet_packet_destroy(event.packet);
        }
        enet_host_flush(host.get());
        for (ENetPeer& peer : Peers()) enet_peer_disconnect_now(&peer, 0);
    }

    enet_uint32 timeoutMilliseconds;
    std::vector<size_t> unsentBytes;  // By peer. Packets point into it, so it outlives the host.
    std::deque<int> lostPeers;        // Those whose end ENet will not report.
    HostPointer host{nullptr, &enet_host_destroy};
};

}  // namespace

std::unique_ptr<Transport> ListenOnUdp(const std::string& address, int port, int maxPeers, float timeoutSeconds) {
    if (!IsPort(port)) return nullptr;
    ENetAddress listenAt{.host = ENET_HOST_ANY, .port = static_cast<enet_uint16>(port)};
    if (address == "127.0.0.1" || address == "localhost") enet_address_set_host_ip(&listenAt, "127.0.0.1");
    auto transport = std::make_unique<UdpTransport>(&listenAt, maxPeers, timeoutSeconds);
    return transport->IsOpen() ? std::move(transport) : nullptr;
}

std::unique_ptr<Transport> ConnectOverUdp(const std::string& address, int port, float timeoutSeconds) {
    auto transport = std::make_unique<UdpTransport>(nullptr, 1, timeoutSeconds);
    transport->Connect(address, port);
    return transport;
}

}  // namespace duelgate
