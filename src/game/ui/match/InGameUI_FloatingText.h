#pragma once

#include <string>

#include "game/ui/framework/UIBase.h"
#include "platform/routine/Routine.h"

namespace duelgate {

class Animator;
class Image;
class Label;
class UiRect;

/// What the floating texts of the match share: `Open` plays the template's sound and hides the text after its display
/// time. The rising and fading are the template's, started by the trigger that `SetData` fires.
class InGameUI_FloatingText : public UIBase {
public:
    void Describe(Fields& fields) override;

    void Open() override;
    void Close() override;

    bool IsOpen() const { return isOpen; }
    float Duration() const { return duration; }
    Ref<Label> CostTxt() const { return costTxt; }

protected:
    void OnWake() override;
    /// Sets the display time when the text wakes.
    virtual float DisplaySeconds() const { return 1.5f; }
    /// The damage text's spawner turns it itself.
    virtual bool ResetsRotation() const { return true; }
    /// Fires the trigger if there is an animator.
    void Trigger(std::string_view trigger);

    Ref<UiRect> rtf;
    Ref<Image> costIcon;
    Ref<Label> costTxt;
    Ref<Animator> animator;
    int changedAmount = 0;
    float duration = 0;
    std::string sfxKey;
    bool isOpen = false;

private:
    Routine CloseLater();
};

}  // namespace duelgate
