#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// The custom messages of the connection handshake. They travel as 16 bits; GameNetMessages.h has their bodies.
NAMED_ENUM(GameNetMsgType,
           C2S_ConnectRequest = 48,  // ConnectMessage
           C2S_GameDataRequest,      // DummyMessage
           C2S_ReconnectEnd,         // ReconnectEndMessage
           S2C_GameDataResponse,     // GameDataMessage
           S2C_ConnectResult,        // BooleanMessage
           S2C_PlayerSetEnd,         // DummyMessage
           S2C_BreakRoom             // DummyMessage
);

}  // namespace duelgate
