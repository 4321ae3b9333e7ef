#pragma once

#include <string>

#include "game/ui/match/InGameUI_FloatingText.h"

namespace duelgate {

/// Floats a change of the held cost, in tenths of a point.
class InGameUI_CostEffect : public InGameUI_FloatingText {
public:
    /// Negative: "Spend" and -3.0; else "Get" and +1.5.
    void SetData(int amount);
    static std::string AmountText(int amount);
};

}  // namespace duelgate
