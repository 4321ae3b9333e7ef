#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <ranges>
#include <span>
#include <vector>

#include <enet/enet.h>
#include <enet/time.h>

#include "platform/log/Log.h"
#include "platform/replication/Protocol.h"
#include "platform/replication/Transport.h"
#include "platform/replication/UdpCookie.h"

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

// Room for connects under way, beside each place. Each address holds only a few of it, so a flood fills it only from
// many addresses that each receive what is sent to them, and even then ends their own connects before a newcomer's.
constexpr int kConnectRoomPerPlace = 4;

// An ask for a cookie, or its answer, may be lost; the answer comes within a round trip.
constexpr std::chrono::milliseconds kCookieAskInterval{250};

using Time = std::chrono::steady_clock::time_point;

using HostPointer = std::unique_ptr<ENetHost, decltype(&enet_host_destroy)>;
using PacketPointer = std::unique_ptr<ENetPacket, decltype(&enet_packet_destroy)>;

bool IsPort(int port) {
    return port > 0 && port <= UINT16_MAX;
}

Time Now() {
    return std::chrono::steady_clock::now();
}

bool IsSame(const ENetAddress& one, const ENetAddress& other) {
    return one.host == other.host && one.port == other.port;
}

/// The connect that a packet opens with, if it is addressed to no peer, as the first packet from a new peer is.
/// `isToNoPeer` tells whether it is.
std::optional<ENetProtocolConnect> ConnectIn(std::string_view packet, bool& isToNoPeer) {
    enet_uint16 peerField = 0;
    isToNoPeer = false;
    if (packet.size() < sizeof(peerField)) return std::nullopt;
    std::memcpy(&peerField, packet.data(), sizeof(peerField));
    peerField = ENET_NET_TO_HOST_16(peerField);
    isToNoPeer = (peerField & ENET_PROTOCOL_MAXIMUM_PEER_ID) == ENET_PROTOCOL_MAXIMUM_PEER_ID;
    // Nothing here compresses, so ENet drops a compressed packet unread.
    if (!isToNoPeer || (peerField & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0) return std::nullopt;
    const size_t headerBytes =
        (peerField & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? sizeof(ENetProtocolHeader) : sizeof(peerField);
    ENetProtocolConnect connect;
    if (packet.size() < headerBytes + sizeof(connect)) return std::nullopt;
    std::memcpy(&connect, packet.data() + headerBytes, sizeof(connect));
    if ((connect.header.command & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT) return std::nullopt;
    return connect;
}

class UdpTransport final : public Transport {
public:
    /// A server has `maxPeers` places, and room for connects under way beside them; a client has one.
    UdpTransport(const ENetAddress* listenAt, int maxPeers, float timeoutSeconds, int connectsPerAddress)
        : timeoutMilliseconds(static_cast<enet_uint32>(std::clamp(timeoutSeconds, 0.1f, 3600.0f) * 1000)),
          places(std::clamp<int>(maxPeers, 1, ENET_PROTOCOL_MAXIMUM_PEER_ID / (1 + kConnectRoomPerPlace))),
          connectsPerAddress(std::max(connectsPerAddress, 1)),
          isServer(listenAt != nullptr),
          unsentBytes(isServer ? (1 + kConnectRoomPerPlace) * places : places),
          connects(unsentBytes.size()) {
        [[maybe_unused]] static const int started = enet_initialize();
        host.reset(enet_host_create(listenAt, unsentBytes.size(), kStreamCount, 0, 0));
        if (!host) return;
        host->maximumPacketSize = kMaxPacketBytes;
        host->maximumWaitingData = kMaxUnreadBytes;
        host->intercept = &Intercept;
    }

    ~UdpTransport() override {
        if (host) SayFarewell();
    }

    bool IsOpen() const { return host != nullptr; }

    void Connect(const std::string& name, int port) {
        ENetAddress address{.port = static_cast<enet_uint16>(port)};
        if (!host || !IsPort(port) || enet_address_set_host(&address, name.c_str()) != 0) {
            lostPeers.push_back(0);
            return;
        }
        asking = CookieAsking{.server = address, .deadline = Now() + std::chrono::milliseconds(timeoutMilliseconds)};
    }

    std::optional<Arrival> Poll() override {
        if (asking) KeepAsking();
        if (!lostPeers.empty()) {
            const int peer = lostPeers.front();
            lostPeers.pop_front();
            return Arrival{Kind::Disconnected, peer};
        }
        if (!host) return std::nullopt;
        if (isServer) EndStaleConnects(Now());

        ENetEvent event;
        while (NextEvent(event)) {
            const int peer = static_cast<int>(event.peer - host->peers);
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                const PacketPointer packet(event.packet, &enet_packet_destroy);
                return Arrival{Kind::Packet, peer, std::string(packet->data, packet->data + packet->dataLength)};
            }
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) return Arrival{Kind::Disconnected, peer};
            if (PlacesHeldBesides(*event.peer) >= places) {
                // Told at once, rather than left to time out.
                enet_peer_disconnect_now(event.peer, 0);
                continue;
            }

            SetTimeout(*event.peer);
            // Peers answer once a frame, which ENet would take for congestion and meet by dropping unreliable packets.
            enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                         ENET_PEER_PACKET_THROTTLE_SCALE, 0);
            return Arrival{Kind::Connected, peer};
        }
        return std::nullopt;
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

    void Disconnect(int peer) override {
        if (StopAsking()) return;
        enet_peer_disconnect_later(&PeerAt(peer), 0);
    }

    // A peer that never confirms a disconnect would hold its place until it times out.
    void Drop(int peer) override {
        if (StopAsking() || PeerAt(peer).state == ENET_PEER_STATE_DISCONNECTED) return;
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
    /// A client's wait for its cookie, before it connects.
    struct CookieAsking {
        ENetAddress server;
        Time deadline;
        Time nextAsk{};
        std::optional<uint32_t> cookie;
    };

    /// A connect that its peer has not confirmed yet, as first seen.
    struct UnconfirmedConnect {
        bool isKnown = false;
        enet_uint32 connectId = 0;
        Time since{};
    };

    std::span<ENetPeer> Peers() const { return {host->peers, host->peerCount}; }
    ENetPeer& PeerAt(int peer) const { return Peers()[peer]; }

    // The transport that ENet is serving on this thread, for the callback that sees each datagram first.
    static inline thread_local UdpTransport* serving = nullptr;

    int Service(ENetEvent& event, enet_uint32 waitMilliseconds) {
        UdpTransport* const outer = std::exchange(serving, this);
        const int result = enet_host_service(host.get(), &event, waitMilliseconds);
        serving = outer;
        return result;
    }

    // An oversized datagram, which anyone can send, fails the call. It must not hold up the packets behind it.
    bool NextEvent(ENetEvent& event) {
        for (int attempt = 0; attempt < kMaxFailedReads; ++attempt) {
            if (const int result = Service(event, 0); result >= 0) return result > 0;
        }
        return false;
    }

    /// 1 drops the datagram unread.
    static int ENET_CALLBACK Intercept(ENetHost* host, ENetEvent*) {
        UdpTransport* const self = serving;
        if (!self || self->host.get() != host) return 0;
        const std::string_view datagram(reinterpret_cast<const char*>(host->receivedData), host->receivedDataLength);
        return self->Screen(datagram, host->receivedAddress) ? 0 : 1;
    }

    /// Whether ENet may read the datagram.
    bool Screen(std::string_view datagram, const ENetAddress& from) {
        if (IsCookieDatagram(datagram)) {
            if (isServer && IsCookieAsk(datagram)) Answer(from);
            if (asking && IsSame(from, asking->server)) asking->cookie = ReadCookieAnswer(datagram);
            return false;
        }
        bool isToNoPeer = false;
        const std::optional<ENetProtocolConnect> connect = ConnectIn(datagram, isToNoPeer);
        if (!isToNoPeer) return true;
        const Time now = Now();
        if (!isServer || !connect || !cookies.Takes(ENET_NET_TO_HOST_32(connect->data), from.host, from.port, now)) {
            return false;
        }
        // ENet takes a connect that it holds already for one sent again, and leaves it.
        NoteUnconfirmed(now);
        const auto isRepeat = [&](const ENetPeer& peer) {
            return peer.state != ENET_PEER_STATE_DISCONNECTED && IsSame(peer.address, from) &&
                   peer.connectID == connect->connectID;
        };
        if (std::ranges::none_of(Peers(), isRepeat)) MakeRoomForConnect(from.host);
        return true;
    }

    void Answer(const ENetAddress& to) const { SendDatagram(to, CookieAnswer(cookies.Make(to.host, to.port, Now()))); }

    void SendDatagram(const ENetAddress& to, std::string bytes) const {
        ENetBuffer buffer;
        buffer.data = bytes.data();
        buffer.dataLength = bytes.size();
        enet_socket_send(host->socket, &to, &buffer, 1);
    }

    void KeepAsking() {
        ENetEvent event;
        (void)NextEvent(event);  // Takes the answer; no peer is connected yet to have events.
        const Time now = Now();
        if (asking->cookie) {
            if (ENetPeer* peer = enet_host_connect(host.get(), &asking->server, kStreamCount, *asking->cookie)) {
                SetTimeout(*peer);
            } else {
                lostPeers.push_back(0);
            }
            asking.reset();
        } else if (now >= asking->deadline) {
            lostPeers.push_back(0);
            asking.reset();
        } else if (now >= asking->nextAsk) {
            SendDatagram(asking->server, CookieAsk());
            asking->nextAsk = now + kCookieAskInterval;
        }
    }

    /// Whether the connection was still asking for its cookie; it ends then.
    bool StopAsking() {
        if (!asking) return false;
        asking.reset();
        lostPeers.push_back(0);
        return true;
    }

    bool IsUnconfirmed(const ENetPeer& peer) const { return peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT; }

    /// Places held by confirmed peers, those whose end is still being delivered among them.
    int PlacesHeldBesides(const ENetPeer& newcomer) const {
        return static_cast<int>(std::ranges::count_if(Peers(), [&](const ENetPeer& peer) {
            return &peer != &newcomer && peer.state != ENET_PEER_STATE_DISCONNECTED && !IsUnconfirmed(peer);
        }));
    }

    void NoteUnconfirmed(Time now) {
        for (size_t index = 0; index < connects.size(); ++index) {
            const ENetPeer& peer = Peers()[index];
            UnconfirmedConnect& connect = connects[index];
            if (!IsUnconfirmed(peer)) {
                connect.isKnown = false;
            } else if (!connect.isKnown || connect.connectId != peer.connectID) {
                connect = {true, peer.connectID, now};
            }
        }
    }

    void EndStaleConnects(Time now) {
        NoteUnconfirmed(now);
        for (size_t index = 0; index < connects.size(); ++index) {
            if (connects[index].isKnown &&
                now - connects[index].since >= std::chrono::milliseconds(timeoutMilliseconds)) {
                EndUnconfirmed(index);
            }
        }
    }

    // An unconfirmed peer learns nothing: an honest one that is still waiting sends its connect again.
    void EndUnconfirmed(size_t index) {
        enet_peer_reset(&Peers()[index]);
        connects[index].isKnown = false;
    }

    /// Leaves the address fewer connects under way than it may have, and the room a free one: it ends the address's
    /// oldest, or else the oldest of the addresses that hold most, so that a flood ends its own connects first.
    void MakeRoomForConnect(enet_uint32 address) {
        std::map<enet_uint32, int> byAddress;
        int underWay = 0;
        for (const ENetPeer& peer : Peers()) {
            if (IsUnconfirmed(peer)) ++byAddress[peer.address.host], ++underWay;
        }
        const auto endOldest = [&](const auto& isAmong) {
            std::optional<size_t> oldest;
            for (size_t index = 0; index < connects.size(); ++index) {
                const ENetPeer& peer = Peers()[index];
                if (!IsUnconfirmed(peer) || !isAmong(peer.address.host)) continue;
                if (!oldest || connects[index].since < connects[*oldest].since) oldest = index;
            }
            --byAddress[Peers()[*oldest].address.host];
            --underWay;
            EndUnconfirmed(*oldest);
        };
        if (byAddress[address] >= connectsPerAddress) endOldest([&](enet_uint32 each) { return each == address; });

        const auto isFree = [](const ENetPeer& peer) { return peer.state == ENET_PEER_STATE_DISCONNECTED; };
        while (underWay > 0 && (underWay >= kConnectRoomPerPlace * places || std::ranges::none_of(Peers(), isFree))) {
            const int most = std::ranges::max(byAddress | std::views::values);
            endOldest([&](enet_uint32 each) { return byAddress[each] == most; });
        }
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
            if (Service(event, 1) > 0) enet_packet_destroy(event.packet);
        }
        enet_host_flush(host.get());
        for (ENetPeer& peer : Peers()) enet_peer_disconnect_now(&peer, 0);
    }

    enet_uint32 timeoutMilliseconds;
    int places;
    int connectsPerAddress;
    bool isServer;
    std::vector<size_t> unsentBytes;           // By peer. Packets point into it, so it outlives the host.
    std::vector<UnconfirmedConnect> connects;  // By peer.
    std::deque<int> lostPeers;                 // Those whose end ENet will not report.
    std::optional<CookieAsking> asking;
    CookieJar cookies;
    HostPointer host{nullptr, &enet_host_destroy};
};

}  // namespace

std::unique_ptr<Transport> ListenOnUdp(const std::string& address, int port, int maxPeers, float timeoutSeconds,
                                       int connectsPerAddress) {
    if (!IsPort(port)) return nullptr;
    ENetAddress listenAt{.host = ENET_HOST_ANY, .port = static_cast<enet_uint16>(port)};
    if (address == "127.0.0.1" || address == "localhost") enet_address_set_host_ip(&listenAt, "127.0.0.1");
    auto transport = std::make_unique<UdpTransport>(&listenAt, maxPeers, timeoutSeconds, connectsPerAddress);
    return transport->IsOpen() ? std::move(transport) : nullptr;
}

std::unique_ptr<Transport> ConnectOverUdp(const std::string& address, int port, float timeoutSeconds) {
    auto transport = std::make_unique<UdpTransport>(nullptr, 1, timeoutSeconds, 1);
    transport->Connect(address, port);
    return transport;
}

}  // namespace duelgate
