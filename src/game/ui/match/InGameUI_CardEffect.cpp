/*
 * Shows a signed change in the card count and fires the animation that matches its sign.
 */
#include "game/ui/match/InGameUI_CardEffect.h"

#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(InGameUI_CardEffect);

std::string InGameUI_CardEffect::AmountText(int amount) {
    // to_string already writes the minus, so a plus is the one sign added; 0 gives "+0".
    return amount < 0 ? std::to_string(amount) : "+" + std::to_string(amount);
}

void InGameUI_CardEffect::SetData(int amount) {
    changedAmount = amount;
    Trigger(amount < 0 ? "Spend" : "Get");
    costTxt->SetText(AmountText(amount));
}

}  // namespace duelgate
