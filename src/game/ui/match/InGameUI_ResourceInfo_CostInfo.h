#pragma once

#include "game/ui/framework/PopUpUI.h"

namespace duelgate {

/// The detail of the held cost and the incomes of the next turns.
// PENDING: the cost detail pop-up.
class InGameUI_ResourceInfo_CostInfo : public PopUpUI {};

}  // namespace duelgate
