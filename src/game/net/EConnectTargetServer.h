#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// The backend that the game talks to.
NAMED_ENUM(EConnectTargetServer, LocalHost, DevServer, QAServer, QUIBRENNA_QAServer, QUIBRENNA_REALServer_A,
           QUIBRENNA_REALServer_B);

}  // namespace duelgate
