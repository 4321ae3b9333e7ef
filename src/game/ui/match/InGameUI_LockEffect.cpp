/*
 * Turns the sign of an amount into one of two triggers, with zero counted as a gain, and sets its
 * text.
 */
#include "game/ui/match/InGameUI_LockEffect.h"

#include "game/ui/match/InGameUI_CardEffect.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(InGameUI_LockEffect);

void InGameUI_LockEffect::SetData(int amount) {
    changedAmount = amount;
    Trigger(amount < 0 ? "Spend" : "Get");
    costTxt->SetText(InGameUI_CardEffect::AmountText(amount));
}

}  // namespace duelgate
