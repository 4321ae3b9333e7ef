#pragma once

#include <string>

#include "game/ui/framework/CustomButton.h"

namespace duelgate {

class Image;
class Label;
class PopUpUI;
class Sprite;

/// Closes the pop-up that it lies in.
class PopUpUI_CloseButton : public CustomButton {
public:
    Ref<PopUpUI> TargetPopUpUI() const { return targetPopUpUI; }

protected:
    void OnWake() override;

private:
    Ref<PopUpUI> targetPopUpUI;
};

/// An option's switch. Listeners of its click see the new state.
class PopUpUI_OnOffButton : public CustomButton {
public:
    void Describe(Fields& fields) override;
    void OnPointerClick(const PointerEvent& event) override;

    /// Call it after setting `isOn`.
    void UpdateUI();

    bool isOn = false;

    /// Clicks are ignored.
    bool isLock = false;
    std::string onText;
    std::string offText;

protected:
    void OnWake() override;

private:
    Ref<Sprite> onSprite;
    Ref<Sprite> offSprite;
    Ref<Image> btnImage;
    Ref<Label> contentText;
};

}  // namespace duelgate
