#pragma once

#include <string>

#include "game/ui/match/InGameUI_FloatingText.h"

namespace duelgate {

/// Floats the change of the unit limit over the unit-count icon.
class InGameUI_LockEffect : public InGameUI_FloatingText {
public:
    /// Negative: "Spend" and the amount; else "Get" and a plus sign.
    void SetData(int amount);
};

}  // namespace duelgate
