#pragma once

#include <string>

#include "game/ui/framework/UIAnimation.h"
#include "platform/routine/Event.h"

namespace duelgate {

class Image;
class Label;
class Sprite;

/// A button that can be disabled. A click then raises another event, in silence.
class CustomButton_New : public UIAnimation, public PointerClickHandler {
public:
    void Describe(Fields& fields) override;
    void OnPointerClick(const PointerEvent& event) override;
    bool IsUnbound() const override { return !onClickEvent && !onDisableEvent; }

    void EnableButton() { IsEnable = true; }
    void DisableButton() { IsEnable = false; }
    void SetActiveLabel(bool isShown);
    void SetContentText(std::string content);

    /// Waking enables it.
    bool IsEnable = false;
    Event<> onClickEvent;
    Event<> onDisableEvent;

protected:
    void OnWake() override;

private:
    std::string cliskSfxKey;
    Ref<Object> m_ContentObj;
    Ref<Label> m_ContentLabel;
};

/// One that each click switches on or off, with a text and a picture for either.
class CustomButton_OnOff : public CustomButton_New {
public:
    void Describe(Fields& fields) override;
    void OnPointerClick(const PointerEvent& event) override;
    bool IsUnbound() const override { return false; }

    bool IsActiveButton() const { return m_IsActive; }
    void SetActiveButton(bool isOn);
    void UpdateUI();

    std::string onText;
    std::string offText;

protected:
    void OnEnable() override { UpdateUI(); }

private:
    bool m_IsActive = false;
    Ref<Sprite> m_EnableSprite;
    Ref<Sprite> m_DisableSprite;
    Ref<Image> m_TargetImage;
};

}  // namespace duelgate
