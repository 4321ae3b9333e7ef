/*
 * Shows two sides' hit points, each as a number, a main bar that jumps to the new value and a
 * trailing bar that runs down to it. SetNexusHp sets the number and the main bar and restarts that
 * side's timer; OnFrame then moves the trailing bars through CatchUp. The maximum has to be stored
 * before the hit points, because the fill is worked out only when hit points arrive.
 */
#include "game/ui/match/InGameUI_NexusHpBar.h"

#include <algorithm>
#include <string>

#include "game/ui/framework/SliceSliderUI.h"
#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"
#include "platform/object/UiRect.h"
#include "platform/time/Clock.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(InGameUI_NexusHpBar);

void InGameUI_NexusHpBar::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("myHpText", myHpText);
    fields.Optional("myHpTextFrame", myHpTextFrame);
    fields.Required("myHpSlider", myHpSlider);
    fields.Required("mySubHpSlider", mySubHpSlider);
    fields.Required("otherHpText", otherHpText);
    fields.Optional("otherHpTextFrame", otherHpTextFrame);
    fields.Required("otherHpSlider", otherHpSlider);
    fields.Required("otherSubHpSlider", otherSubHpSlider);
}

void InGameUI_NexusHpBar::SetNexusMapHp(int hp, bool isMine) {
    (isMine ? myMaxHp : otherMaxHp) = hp;
}

void InGameUI_NexusHpBar::SetNexusHp(int hp, bool isMine) {
    const int maxHp = isMine ? myMaxHp : otherMaxHp;
    const Ref<SliceSliderUI> main = isMine ? myHpSlider : otherHpSlider;
    const Ref<SliceSliderUI> trailing = isMine ? mySubHpSlider : otherSubHpSlider;
    (isMine ? myHp : otherHp) = hp;
    (isMine ? myHpText : otherHpText)->SetText(std::to_string(hp));
    // A maximum that has not come yet leaves the bar empty rather than dividing by nothing.
    const float fill = hp >= 1 && maxHp > 0 ? std::clamp(static_cast<float>(hp) / maxHp, 0.0f, 1.0f) : 0.0f;
    main->SetFillAmount(fill);
    // An empty trailing bar takes the main fill directly. Otherwise it stays put, and its present
    // fill becomes the start of a new one-second run, even if an earlier run was unfinished.
    if (trailing->FillAmount() == 0) trailing->SetFillAmount(main->FillAmount());
    (isMine ? mPrevProgress : oPrevProgress) = trailing->FillAmount();
    (isMine ? mTimer : oTimer) = 0;
}

void InGameUI_NexusHpBar::OnFrame() {
    CatchUp(myHpSlider, mySubHpSlider, mTimer, mPrevProgress);
    CatchUp(otherHpSlider, otherSubHpSlider, oTimer, oPrevProgress);
}

void InGameUI_NexusHpBar::CatchUp(Ref<SliceSliderUI> main, Ref<SliceSliderUI> trailing, float& timer,
                                  float prevProgress) {
    if (trailing->FillAmount() <= main->FillAmount()) return;
    timer += Clock::Delta();
    // With a fall from 1.0 to 0.5, a quarter of a second gives Lerp(1.0, 0.5, 0.25) = 0.875. The
    // start value stays fixed during the run, which keeps the movement linear.
    trailing->SetFillAmount(Lerp(prevProgress, main->FillAmount(), std::min(1.0f, timer)));
}

}  // namespace duelgate
