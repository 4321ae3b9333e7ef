#pragma once

#include <string>

#include "platform/object/Ref.h"

namespace duelgate {

class Sprite;

/// A skill of a card as the card screens show it: its name, icon and filled-in description.
struct CardSkillUIData {
    std::string name;
    Ref<Sprite> icon;
    std::string explain;
    bool isUpgradable = false;
};

}  // namespace duelgate
