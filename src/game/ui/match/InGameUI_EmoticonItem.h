#pragma once

#include "game/ui/framework/UIBase.h"

namespace duelgate {

/// One button of the emoticon picker.
// PENDING: the picker's button.
class InGameUI_EmoticonItem : public UIBase {
public:
    int itemIdx = 0;
};

}  // namespace duelgate
