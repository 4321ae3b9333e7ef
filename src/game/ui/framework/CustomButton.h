#pragma once

#include <string>

#include "game/ui/framework/UIAnimation.h"
#include "platform/routine/Event.h"

namespace duelgate {

/// What the buttons share whose click always raises their event. The click sound is one of that event's listeners.
class ClickButton : public UIAnimation, public PointerClickHandler {
public:
    void OnPointerClick(const PointerEvent&) override { OnClickEvent.Raise(); }
    bool IsUnbound() const override {
        return OnClickEvent.Count() == OnClickEvent.Has(this, &ClickButton::PlayClickSound);
    }

    Event<> OnClickEvent;

protected:
    void OnWake() override;
    virtual const std::string& SfxKey() const = 0;

private:
    void PlayClickSound();
};

/// The plain button.
class CustomButton : public ClickButton {
public:
    void Describe(Fields& fields) override;

    /// Empty for no sound.
    std::string cliskSfxKey;

protected:
    const std::string& SfxKey() const override { return cliskSfxKey; }
};

class Image;
class Sprite;

/// A plain button that shows another picture while it is pressed.
class CustomButton_Ex : public ClickButton {
public:
    void Describe(Fields& fields) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    bool IsPointDown() const { return isPointDown; }

protected:
    const std::string& SfxKey() const override { return clickSfxKey; }
    void OnDeactivated() override;

private:
    void ShowPressed(bool isPressed);

    std::string clickSfxKey;
    Ref<Image> targetImage;
    Ref<Sprite> pressedImage;
    Ref<Sprite> normalImage;
    bool isPointDown = false;
};

}  // namespace duelgate
