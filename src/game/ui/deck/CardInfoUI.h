#pragma once

#include "game/ui/framework/UIBase.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

/// A card's face with its numbers.
// PENDING: all but its styles.
class CardInfoUI : public UIBase {
public:
    NAMED_MEMBER_ENUM(EStyle, Inventory, Deck, Monster);
};

}  // namespace duelgate
