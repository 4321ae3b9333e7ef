/*
 * Shows a signed change given in tenths and fires the animation that matches its sign.
 */
#include "game/ui/match/InGameUI_CostEffect.h"

#include <cstdlib>

#include "platform/text/Format.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(InGameUI_CostEffect);

std::string InGameUI_CostEffect::AmountText(int amount) {
    // The sign is taken off first, since / and % would lose or repeat it: -5 becomes 5 and reads
    // "-0.5".
    const int size = std::abs(amount);
    return Format(amount < 0 ? "-{0}.{1}" : "+{0}.{1}", size / 10, size % 10);
}

void InGameUI_CostEffect::SetData(int amount) {
    changedAmount = amount;
    Trigger(amount < 0 ? "Spend" : "Get");
    costTxt->SetText(AmountText(amount));
}

}  // namespace duelgate
