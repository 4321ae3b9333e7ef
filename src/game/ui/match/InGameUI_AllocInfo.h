#pragma once

#include <string>

#include "game/ui/framework/UIBase.h"

namespace duelgate {

/// The tag over a card being placed: its name and maybe its cost.
// PENDING: the placement tag; only what the placement calls is declared.
class InGameUI_AllocInfo : public UIBase {
public:
    void Set(const std::string& cardKey, Vec3 worldPos, bool showCost);
    void ChangePos(Vec3 worldPos);
    bool IsOpen() const { return isOpen; }

private:
    bool isOpen = false;
};

}  // namespace duelgate
