#pragma once

#include <string>

#include "game/ui/framework/UIBase.h"

namespace duelgate {

class SpriteButton;

/// The emoticon picker of the match.
// PENDING: the emoticon picker; only what the bottom panel calls is declared.
class InGameUI_EmoticonDeck : public UIBase {
public:
    /// Empty outside the list.
    std::string GetEmoticonId(int index) const;
    void ShowEmoticon(int index);

    Ref<SpriteButton> EmoticonTabBtn() const { return emoticonTabBtn; }

private:
    Ref<SpriteButton> emoticonTabBtn;
};

}  // namespace duelgate
