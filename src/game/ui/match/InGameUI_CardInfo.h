#pragma once

#include <string>

#include "game/ui/framework/UIBase.h"

namespace duelgate {

class Image;
class Label;

/// A card panel with its numbers, which only opens and closes.
class InGameUI_CardInfo : public UIBase {
public:
    void Describe(Fields& fields) override;

    /// Does nothing.
    void SetInfoData(const std::string& /*cardKey*/) {}
    void Open() override;
    void Close() override;
    bool IsOpen() const { return isOpen; }

private:
    Ref<Image> cardImage;
    Ref<Label> power;
    Ref<Label> hp;
    Ref<Label> range;
    Ref<Label> attackSpeed;
    Ref<Label> moveSpeed;
    Ref<Label> characterName;
    Ref<Label> characterDesc;
    bool isOpen = false;
};

}  // namespace duelgate
