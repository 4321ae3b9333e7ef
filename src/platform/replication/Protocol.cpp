/*
 * Frames and unframes the layer's messages: payload length and type, two bytes each, then the
 * payload. Composing turns a WireError into a log line and an empty result, while opening lets it
 * reach the caller.
 */
#include "platform/replication/Protocol.h"

#include "platform/log/Log.h"

namespace duelgate {

// Call names are ASCII, so each byte is one UTF-16 unit.
uint32_t CallIdOf(std::string_view callName) {
    uint32_t hash = 0;
    // Unsigned arithmetic wraps at 32 bits, so a name of any length has an id: "ab" gives 97 * 31
    // + 98 = 3105.
    for (const char unit : callName) hash = hash * 31 + static_cast<uint8_t>(unit);
    return hash;
}

std::optional<std::string> ComposeMessage(WireMessage type, const PayloadWriter& writePayload) {
    try {
        WireWriter payload;
        if (writePayload) writePayload(payload);
        const size_t length = payload.Bytes().size();
        // Must come before the cast below, which would turn a length of 65536 into 0.
        if (length > kMaxPayloadBytes) throw WireError(Format("A message of {0} bytes is too long.", length));
        return WireWriter::Encode(static_cast<uint16_t>(length), static_cast<uint16_t>(type)) + payload.Bytes();
    } catch (const WireError& error) {
        Log::Error(error.what());
        return std::nullopt;
    }
}

OpenedMessage OpenMessage(std::string_view packet) {
    WireReader reader(packet);
    const auto length = reader.Read<uint16_t>();
    const auto type = static_cast<WireMessage>(reader.Read<uint16_t>());
    // The header is consumed by now, so what remains is the payload alone. Both missing and
    // surplus bytes are refused.
    if (length != reader.Remaining()) {
        throw WireError(Format("it announces {0} bytes and has {1}", length, reader.Remaining()));
    }
    return {type, reader};
}

}  // namespace duelgate
