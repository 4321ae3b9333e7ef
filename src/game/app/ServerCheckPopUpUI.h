#pragma once

#include "game/ui/framework/UIBase.h"

namespace duelgate {

/// Tells of maintenance, or that the server cannot be reached.
// PENDING: all but the declaration that the channel calls.
class ServerCheckPopUpUI : public UIBase {
public:
    void SetFailedMessage() {}
};

}  // namespace duelgate
