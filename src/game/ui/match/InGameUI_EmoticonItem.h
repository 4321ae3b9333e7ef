#pragma once

#include "game/ui/framework/UIBase.h"

namespace duelgate {

class CustomButton;
class Image;
class InGameUI_EmoticonDeck;

/// One button of the emoticon picker, for the slot `itemIdx`; a slot without an emoticon has no button.
class InGameUI_EmoticonItem : public UIBase {
public:
    void Describe(Fields& fields) override;

    /// Shows the slot's emoticon, or deactivates the button for an empty slot.
    void SetData(Ref<InGameUI_EmoticonDeck> deck);
    void OnClick();

    int itemIdx = 0;

protected:
    void OnWake() override;

private:
    Ref<InGameUI_EmoticonDeck> refEmoticonDeck;
    Ref<Image> emoticonImg;
    Ref<CustomButton> emoticonBtn;
};

}  // namespace duelgate
