/*
 * Shows a monster's picture, class frame and count from data that SetData must supply before Open.
 * The widgets are optional, so a template may leave some out.
 */
#include "game/ui/framework/IngameMonsterCard.h"

#include "game/assets/ResourceManager.h"
#include "game/core/GlobalGameData.h"
#include "platform/object/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(IngameMonsterCard);

void IngameMonsterCard::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("cardImage", cardImage);
    fields.Optional("cardFrame", cardFrame);
    fields.Optional("countTxt", countTxt);
}

void IngameMonsterCard::Open() {
    if (!data) return Log::Error("IngameMonsterCard : Open()을 호출하기 전에 SetData()를 호출해야합니다.");
    UIBase::Open();
    if (cardImage) cardImage->SetSprite(ResourceManager::Instance().GetCardImageSprite(data->cardKey));
    if (cardFrame) cardFrame->SetSprite(ResourceManager::Instance().GetMonsterFrameImageSprite(data->cardClass));
    // The count text is built for the label's own font size, so it has to be made again if that
    // size changes.
    if (countTxt) countTxt->SetText(GlobalGameData::CreateCardCountText(data->cardCount, countTxt->FontSize()));
}

void IngameMonsterCard::Close() {
    // Only the widgets are reset: the data stays, so a later Open works without a new SetData.
    if (cardImage) cardImage->SetSprite(ResourceManager::Instance().defaultSprite);
    if (countTxt) countTxt->SetText("");
    UIBase::Close();
}

}  // namespace duelgate
