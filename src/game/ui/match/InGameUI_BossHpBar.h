#pragma once

#include "game/ui/framework/UIBase.h"
#include "platform/routine/Routine.h"

namespace duelgate {

class Image;
class Label;
class TextureImage;
class UiRect;

/// In a monster phase: the local side's share of the damage dealt to the monster, as a bar, an arrow and a
/// percentage.
class InGameUI_BossHpBar : public UIBase {
public:
    void Describe(Fields& fields) override;

    /// `northPerc` is the north side's share, 0 to 1.
    void SetPerc(float northPerc);
    void Open() override;
    /// Back to half and half, and hidden.
    void Close() override;

    /// "{share}<size={font size - 10}>%</size>".
    static std::string PercentText(float share, int fontSize);

    Ref<Image> Frame() const { return frame; }
    Ref<Image> BlueBar() const { return blueBar; }
    Ref<Image> Arrow() const { return arrow; }
    Ref<Label> MyPercTxt() const { return myPercTxt; }

    float curMyPerc = 0.5f;

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateText();
    Routine Animate();

    Ref<Image> frame;
    Ref<Image> blueBar;
    Ref<UiRect> blueBarRtf;
    Ref<Image> arrow;
    Ref<UiRect> arrowRtf;
    Ref<Label> myPercTxt;
    Ref<TextureImage> effectImg;
    RoutineHandle animation;
};

}  // namespace duelgate
