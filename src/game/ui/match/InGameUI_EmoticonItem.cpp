/*
 * Shows the emoticon of one slot and passes a click on it back to the deck. Waking binds the
 * button, while SetData supplies the picture and the deck reference that the click needs.
 */
#include "game/ui/match/InGameUI_EmoticonItem.h"

#include "game/assets/ResourceManager.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/match/InGameUI_EmoticonDeck.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/ui/Image.h"

namespace duelgate {

REGISTER_COMPONENT(InGameUI_EmoticonItem);

void InGameUI_EmoticonItem::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("itemIdx", itemIdx);
    fields.Required("emoticonImg", emoticonImg);
    fields.Required("emoticonBtn", emoticonBtn);
}

void InGameUI_EmoticonItem::OnWake() {
    emoticonBtn->OnClickEvent.Add(this, &InGameUI_EmoticonItem::OnClick);
}

void InGameUI_EmoticonItem::SetData(Ref<InGameUI_EmoticonDeck> deck) {
    refEmoticonDeck = deck;
    const std::string id = deck ? deck->GetEmoticonId(itemIdx) : std::string();
    // A null deck, an index outside the deck's list and an empty id all end here, before a sprite
    // is looked up. The deck reference is kept in each case, so it follows the latest call.
    if (id.empty()) return SetActive(false);
    emoticonImg->SetSprite(ResourceManager::Instance().GetEmoticonSprite(id));
    SetActive(true);
}

void InGameUI_EmoticonItem::OnClick() {
    // A click that arrives while no deck is set is logged and dropped.
    if (!refEmoticonDeck) return Log::Error("{0}, refEmoticonDeck is null reference", Here());
    refEmoticonDeck->ShowEmoticon(itemIdx);
}

}  // namespace duelgate
