#pragma once

#include <string>

#include "game/ui/framework/UIBase.h"

namespace duelgate {

class Image;
class Label;
class UIManager_InGame;

/// The tag over the spot where a card or a character is being placed: the card's name, and its cost when it costs.
class InGameUI_AllocInfo : public UIBase {
public:
    /// World units above the placement point.
    static constexpr float kOffsetY = 8;

    void Describe(Fields& fields) override;

    /// Opens the tag; a card without an interface record leaves it as it was.
    void Set(const std::string& cardKey, Vec3 worldPos, bool showCost);
    void ChangePos(Vec3 worldPos);
    void Open() override;
    void Close() override;
    bool IsOpen() const { return isOpen; }

    Ref<Label> NameText() const { return allocObjName; }
    Ref<Label> CostText() const { return allocObjCost; }

private:
    void TakeManager();

    Ref<Object> infoUiObj;
    Ref<Label> allocObjName;
    Ref<Label> allocObjCost;
    Ref<Image> allocObjCostImg;
    Ref<UIManager_InGame> uiManager;
    bool isOpen = false;
    float offsetY = kOffsetY;
};

}  // namespace duelgate
