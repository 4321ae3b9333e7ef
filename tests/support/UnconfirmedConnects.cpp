#include "support/UnconfirmedConnects.h"

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/replication/UdpCookie.h"
#include "support/Descriptor.h"

namespace duelgate::test {
namespace {

enum Brought { NoCookie, ForgedCookie, OwnCookie, kBroughtCount };

struct Stranger {
    Descriptor socket;
    std::optional<uint32_t> cookie;
};

// The first at 127.0.0.2.
Stranger StrangerAt(int addressIndex) {
    Stranger stranger{Descriptor(socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0))};
    const sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK + 1 + addressIndex)}};
    if (bind(stranger.socket.Number(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        throw std::system_error(errno, std::generic_category());
    }
    return stranger;
}

/// The first packet of a connect, as any peer sends it to a server that it has no place on yet.
std::string ConnectPacket(uint32_t connectId, uint32_t data) {
    struct {
        ENetProtocolHeader header;
        ENetProtocolConnect connect;
    } packet{};
    static_assert(sizeof(packet) == sizeof(ENetProtocolHeader) + sizeof(ENetProtocolConnect));
    packet.header.peerID =
        ENET_HOST_TO_NET_16(int{ENET_PROTOCOL_MAXIMUM_PEER_ID} | ENET_PROTOCOL_HEADER_FLAG_SENT_TIME);
    packet.connect.header.command = int{ENET_PROTOCOL_COMMAND_CONNECT} | ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE;
    packet.connect.header.channelID = 0xFF;
    packet.connect.header.reliableSequenceNumber = ENET_HOST_TO_NET_16(1);
    packet.connect.outgoingPeerID = 0;
    packet.connect.incomingSessionID = 0xFF;
    packet.connect.outgoingSessionID = 0xFF;
    packet.connect.mtu = ENET_HOST_TO_NET_32(ENET_HOST_DEFAULT_MTU);
    packet.connect.windowSize = ENET_HOST_TO_NET_32(ENET_PROTOCOL_MAXIMUM_WINDOW_SIZE);
    packet.connect.channelCount = ENET_HOST_TO_NET_32(1);
    packet.connect.packetThrottleInterval = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_INTERVAL);
    packet.connect.packetThrottleAcceleration = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_ACCELERATION);
    packet.connect.packetThrottleDeceleration = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_DECELERATION);
    packet.connect.connectID = connectId;
    packet.connect.data = ENET_HOST_TO_NET_32(data);
    return {reinterpret_cast<const char*>(&packet), sizeof(packet)};
}

/// The connect id of a server's packet that takes up a connect; none for any other.
std::optional<uint32_t> VerifiedConnect(std::string_view packet) {
    if (packet.size() < sizeof(enet_uint16)) return std::nullopt;
    enet_uint16 peerId = 0;
    std::memcpy(&peerId, packet.data(), sizeof(peerId));
    const size_t headerBytes =
        ENET_NET_TO_HOST_16(peerId) & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME ? sizeof(ENetProtocolHeader) : 2;
    ENetProtocolVerifyConnect verify;
    if (packet.size() < headerBytes + sizeof(verify)) return std::nullopt;
    std::memcpy(&verify, packet.data() + headerBytes, sizeof(verify));
    if ((verify.header.command & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_VERIFY_CONNECT) {
        return std::nullopt;
    }
    return verify.connectID;
}

}  // namespace

UnconfirmedConnects::UnconfirmedConnects(int serverPort, int addressCount, std::chrono::milliseconds interval)
    : thread(&UnconfirmedConnects::Run, this, serverPort, addressCount, interval) {}

UnconfirmedConnects::~UnconfirmedConnects() {
    isEnding = true;
    thread.join();
}

void UnconfirmedConnects::Run(int serverPort, int addressCount, std::chrono::milliseconds interval) {
    std::vector<Stranger> strangers;
    for (int i = 0; i < addressCount; ++i) strangers.push_back(StrangerAt(i));
    const sockaddr_in server{
        .sin_family = AF_INET, .sin_port = htons(serverPort), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    const auto sendTo = [&](const Stranger& stranger, const std::string& bytes) {
        sendto(stranger.socket.Number(), bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&server),
               sizeof(server));
    };

    // A connect id tells what its connect brought.
    uint32_t nextId = 0;
    const auto connect = [&](const Stranger& stranger, Brought brought, uint32_t data) {
        nextId += kBroughtCount - nextId % kBroughtCount + brought;
        sendTo(stranger, ConnectPacket(nextId, data));
        ++sentCount;
    };

    auto due = std::chrono::steady_clock::now();
    std::array<char, 65536> buffer;
    while (!isEnding) {
        if (std::chrono::steady_clock::now() >= due) {
            due += interval;
            for (const Stranger& stranger : strangers) {
                sendTo(stranger, CookieAsk());
                connect(stranger, NoCookie, 0);
                if (!stranger.cookie) continue;
                connect(stranger, ForgedCookie, *stranger.cookie ^ 1u << nextId % 32);
                connect(stranger, OwnCookie, *stranger.cookie);
            }
            ++roundCount;
        }
        for (Stranger& stranger : strangers) {
            for (ssize_t size; (size = recv(stranger.socket.Number(), buffer.data(), buffer.size(), 0)) >= 0;) {
                const std::string_view packet(buffer.data(), size);
                if (const auto cookie = ReadCookieAnswer(packet)) {
                    if (!stranger.cookie) ++cookieCount;
                    stranger.cookie = cookie;
                } else if (const auto connectId = VerifiedConnect(packet)) {
                    ++taken[*connectId % kBroughtCount];
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace duelgate::test
