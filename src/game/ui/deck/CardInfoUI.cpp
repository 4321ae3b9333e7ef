#include "game/ui/deck/CardInfoUI.h"

#include "game/assets/ResourceManager.h"
#include "game/core/GlobalGameData.h"
#include "game/core/UICardData.h"
#include "platform/object/Fields.h"
#include "platform/text/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(CardInfoUI);

void CardInfoUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("cardImage", cardImage);
    fields.Optional("cardFrame", cardFrame);
    fields.Optional("cost", cost);
    fields.Optional("levelTxt", levelTxt);
}

void CardInfoUI::SetData(const UICardData& data, int count, bool gray, int level, EStyle newStyle) {
    refData = std::make_shared<UICardData>(data);
    haveCount = count;
    grayEffect = gray;
    cardLevel = level;
    style = newStyle;
    UpdateUI();
}

void CardInfoUI::UpdateUI() {
    if (!refData) return;
    const ResourceManager& resources = ResourceManager::Instance();
    if (cardImage) cardImage->SetSprite(resources.GetCardImageSprite(refData->cardNo));
    if (cardFrame) cardFrame->SetSprite(resources.GetCardFrameImageSprite(refData->cardClass));
    if (cost) cost->SetText(Format("{0}", refData->cost));
    if (levelTxt) levelTxt->SetText(GlobalGameData::CreateCardLevelText(cardLevel, levelTxt->FontSize()));
}

}  // namespace duelgate
