/*
 * Joins two transports in one process through a shared pipe with an inbox for each side. Sending
 * appends to the other side's inbox and polling takes from the front of one's own, so packets
 * arrive in order and none is lost. Nothing here locks the pipe.
 */
#include <deque>

#include "platform/replication/Transport.h"

namespace duelgate {
namespace {

using Kind = Transport::Arrival::Kind;

struct Pipe {
    // Each side starts with its `Connected` queued, so its first poll reports the connection.
    std::deque<Transport::Arrival> inboxes[2] = {{{Kind::Connected}}, {{Kind::Connected}}};
    bool isOpen = true;
};

class PipeEnd final : public Transport {
public:
    PipeEnd(std::shared_ptr<Pipe> pipe, int side) : pipe(std::move(pipe)), side(side) {}
    ~PipeEnd() override { Disconnect(0); }

    std::optional<Arrival> Poll() override {
        auto& inbox = pipe->inboxes[side];
        if (inbox.empty()) return std::nullopt;
        Arrival arrival = std::move(inbox.front());
        inbox.pop_front();
        return arrival;
    }

    void Send(int, std::string_view packet, Reliability) override {
        if (pipe->isOpen) pipe->inboxes[1 - side].push_back({Kind::Packet, 0, std::string(packet)});
    }

    void Disconnect(int) override {
        // Only the first call from either end closes the pipe, so each inbox gets one
        // `Disconnected`, behind the packets already queued.
        if (!std::exchange(pipe->isOpen, false)) return;
        for (auto& inbox : pipe->inboxes) inbox.push_back({Kind::Disconnected});
    }

    std::string Address(int) const override { return "local"; }

private:
    // Shared, so that the surviving end can still read its inbox after the other is destroyed.
    std::shared_ptr<Pipe> pipe;
    int side;
};

}  // namespace

std::pair<std::unique_ptr<Transport>, std::unique_ptr<Transport>> MakeTransportPair() {
    const auto pipe = std::make_shared<Pipe>();
    return {std::make_unique<PipeEnd>(pipe, 0), std::make_unique<PipeEnd>(pipe, 1)};
}

}  // namespace duelgate
