// The layer's own messages. docs/replication.md lists their layouts.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/replication/Wire.h"

namespace duelgate {

enum class WireMessage : uint16_t {
    ClientCall = 2,
    Command = 5,
    Ready = 16,
    AskForPlayer,
    SpawnCopy,
    SpawnSceneObject,
    CaughtUp,
    Unspawn,
    Ownership,
    State,
    SettledState,
    SiblingClientCall,
    SiblingCommand,
};

/// Lower message ids are the layer's.
inline constexpr uint16_t kFirstCustomMessageId = 48;

/// Network ids run from 1 to this, so that the game can put two of them into 32 bits as a × 100000 + b.
inline constexpr uint32_t kMaxNetId = 42949;

inline constexpr size_t kMessageHeaderBytes = 4;
inline constexpr size_t kMaxPayloadBytes = UINT16_MAX;

/// The id of a call name such as "Player:Cmd:CmdClientReady".
uint32_t CallIdOf(std::string_view callName);

using PayloadWriter = std::function<void(WireWriter&)>;

/// A whole message: payload length, type, payload. If it cannot be written, that is logged and nothing is answered.
std::optional<std::string> ComposeMessage(WireMessage type, const PayloadWriter& writePayload = {});

struct OpenedMessage {
    WireMessage type;
    WireReader payload;
};

/// Throws `WireError` unless the packet is exactly one message.
OpenedMessage OpenMessage(std::string_view packet);

}  // namespace duelgate
