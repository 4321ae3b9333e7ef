#pragma once

#include <string_view>

#include "game/ui/framework/UIBase.h"

namespace duelgate {

class Label;
class SliceSliderUI;
class UiRect;

/// The hit points of both nexuses, as numbers and bars; each trailing bar catches up with a loss within a second.
/// Each side has its own maximum, from its own rank score.
class InGameUI_NexusHpBar : public UIBase {
public:
    static constexpr std::string_view DamageUfxKey = "UEF_Nocard_Damage";

    void Describe(Fields& fields) override;

    /// Stores that side's maximum; nothing is redrawn.
    void SetNexusMapHp(int hp, bool isMine);
    void SetNexusHp(int hp, bool isMine);

    int MyHp() const { return myHp; }
    int OtherHp() const { return otherHp; }

    Ref<UiRect> MyHpTextFrame() const { return myHpTextFrame; }
    Ref<SliceSliderUI> MyHpSlider() const { return myHpSlider; }
    Ref<UiRect> OtherHpTextFrame() const { return otherHpTextFrame; }
    Ref<SliceSliderUI> OtherHpSlider() const { return otherHpSlider; }

protected:
    void OnFrame() override;

private:
    void CatchUp(Ref<SliceSliderUI> main, Ref<SliceSliderUI> trailing, float& timer, float prevProgress);

    int myHp = 0;
    Ref<Label> myHpText;
    Ref<UiRect> myHpTextFrame;
    Ref<SliceSliderUI> myHpSlider;
    Ref<SliceSliderUI> mySubHpSlider;
    int otherHp = 0;
    Ref<Label> otherHpText;
    Ref<UiRect> otherHpTextFrame;
    Ref<SliceSliderUI> otherHpSlider;
    Ref<SliceSliderUI> otherSubHpSlider;
    int myMaxHp = 0;
    int otherMaxHp = 0;
    float mTimer = 0;
    float oTimer = 0;
    float mPrevProgress = 1;
    float oPrevProgress = 1;
};

}  // namespace duelgate
