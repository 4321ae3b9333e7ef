#pragma once

#include <string>

namespace duelgate {

/// What "RequestSetEmoticonSlot" asked for, which its reply handler equips: the reply's own values are only logged.
struct EmoticonSlotInfo {
    int slotIdx = 0;
    std::string emoticonId;
};

}  // namespace duelgate
