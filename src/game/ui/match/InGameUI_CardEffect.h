#pragma once

#include <string>

#include "game/ui/match/InGameUI_FloatingText.h"

namespace duelgate {

/// Floats the change of the cards in hand over the cards-left icon.
class InGameUI_CardEffect : public InGameUI_FloatingText {
public:
    /// Negative: "Spend" and the amount; else "Get" and a plus sign.
    void SetData(int amount);
    static std::string AmountText(int amount);
};

}  // namespace duelgate
