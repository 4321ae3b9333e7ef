#pragma once

#include <optional>
#include <vector>

#include "game/ui/framework/CustomButton.h"
#include "platform/math/Color.h"

namespace duelgate {

class Label;

// These only look disabled: a click raises their event in either state, and its listeners test the state.

/// Shows its state by a sprite and a colour.
class SpriteButton : public CustomButton {
public:
    NAMED_MEMBER_ENUM(EState, Enable, Disable);

    void Describe(Fields& fields) override;

    EState State() const { return state; }

    /// Only stores it; `SetButtonState` also shows it.
    void SetState(EState newState) { state = newState; }
    virtual void SetButtonState(EState newState);

    /// With these colours in place of its own; disabled, the picture takes the colour too.
    virtual void SetButtonState(EState newState, Color enabled, Color disabled);

    Ref<Image> targetGraphic;
    Ref<Sprite> enableSprite;
    Ref<Sprite> disableSprite;
    Ref<Label> targetText;
    Color enableColor = kWhite;
    Color disableColor{0.5f, 0.5f, 0.5f, 1};
    Event<> OnEnableEvent;
    Event<> OnDisableEvent;

protected:
    void OnWake() override;

private:
    void Show(EState newState, Color color, bool tintsPicture);

    EState state = EState::Enable;
};

/// Shows its state by turning its pictures grey, and by the colours of its texts.
class ActivatableButton : public CustomButton {
public:
    NAMED_MEMBER_ENUM(EState, Activation, Disabled);

    struct TextInfo {
        void Describe(Fields& fields);

        Ref<Label> targetText;
        Color activationColor = kWhite;
        Color disabledColor = kWhite;
    };

    void Describe(Fields& fields) override;

    EState State() const { return state; }

    /// Only stores it; `SetButtonState` also shows it.
    void SetState(EState newState) { state = newState; }
    virtual void SetButtonState(EState newState);

    std::vector<Ref<Image>> targetGraphics;
    std::vector<TextInfo> targetTexts;
    Event<> OnActivation;
    Event<> OnDisabled;

protected:
    void OnWake() override;

private:
    EState state = EState::Activation;
};

}  // namespace duelgate
