#include "support/RawPeer.h"

#include <fmt/core.h>

namespace duelgate::test {

std::string Hex(std::string_view bytes) {
    std::string text;
    for (const char byte : bytes) text += fmt::format("{}{:02X}", text.empty() ? "" : " ", static_cast<uint8_t>(byte));
    return text;
}

std::vector<std::string> RawPeer::Take() {
    std::vector<std::string> packets;
    while (auto arrival = farEnd->Poll()) {
        if (arrival->kind == Transport::Arrival::Kind::Packet) packets.push_back(std::move(arrival->packet));
    }
    return packets;
}

}  // namespace duelgate::test
