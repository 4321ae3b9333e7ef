#pragma once

#include <memory>

#include "game/ui/framework/UIBase.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

class Image;
class Label;
struct UICardData;

/// A card's face with its numbers.
// PENDING: the counts and their bar, the grey look, the animations and the legend frame effect.
class CardInfoUI : public UIBase {
public:
    NAMED_MEMBER_ENUM(EStyle, Inventory, Deck, Monster);

    void Describe(Fields& fields) override;

    /// Keeps the card and draws it.
    void SetData(const UICardData& data, int count, bool gray, int level, EStyle newStyle);

    /// The picture in the frame of the card's class, its cost and its level.
    void UpdateUI();

    EStyle Style() const { return style; }
    int HaveCount() const { return haveCount; }
    int CardLevel() const { return cardLevel; }

private:
    std::shared_ptr<UICardData> refData;
    int haveCount = 0;
    bool grayEffect = false;
    int cardLevel = 1;
    EStyle style = EStyle::Inventory;

    Ref<Image> cardImage;
    Ref<Image> cardFrame;
    Ref<Label> cost;
    Ref<Label> levelTxt;
};

}  // namespace duelgate
