/*
 * Writes bytes as hex and gives a test's connection a chosen address. FromAddress passes polls,
 * sends and disconnects on to the transport it owns and answers only the address itself.
 */
#include "support/RawPeer.h"

#include <fmt/core.h>

namespace duelgate::test {

std::string Hex(std::string_view bytes) {
    std::string text;
    // Without the cast, a byte such as F1 would be formatted as a negative number where char is
    // signed.
    for (const char byte : bytes) text += fmt::format("{}{:02X}", text.empty() ? "" : " ", static_cast<uint8_t>(byte));
    return text;
}

namespace {

/// A near end with an address of its own.
class FromAddress final : public Transport {
public:
    FromAddress(std::unique_ptr<Transport> inner, std::string address)
        : inner(std::move(inner)), address(std::move(address)) {}
    std::optional<Arrival> Poll() override { return inner->Poll(); }
    void Send(int peer, std::string_view packet, Reliability reliability) override {
        inner->Send(peer, packet, reliability);
    }
    void Disconnect(int peer) override { inner->Disconnect(peer); }
    std::string Address(int) const override { return address; }

private:
    std::unique_ptr<Transport> inner;
    std::string address;
};

}  // namespace

// The default constructor runs first and links the pair, so the wrapped near end still talks to
// farEnd.
RawPeer::RawPeer(std::string address) : RawPeer() {
    nearEnd = std::make_unique<FromAddress>(std::move(nearEnd), std::move(address));
}

std::vector<std::string> RawPeer::Take() {
    std::vector<std::string> packets;
    // Arrivals of other kinds are taken and dropped, so a disconnect does not show here.
    while (auto arrival = farEnd->Poll()) {
        if (arrival->kind == Transport::Arrival::Kind::Packet) packets.push_back(std::move(arrival->packet));
    }
    return packets;
}

}  // namespace duelgate::test
