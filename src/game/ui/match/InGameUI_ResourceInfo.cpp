/*
 * Shows cost, unit count and remaining cards as text, and opens a detail popup while the panel is
 * pressed. UpdateCost splits the amount into whole part and tenths and keeps both, so that
 * RefreshCostText can redraw without new data. A gain can also spawn an arrival effect and a
 * floating amount on the cost icon.
 */
#include "game/ui/match/InGameUI_ResourceInfo.h"

#include "game/battle/units/SpawnMaster.h"
#include "game/fx/UIFxBase.h"
#include "game/ui/match/InGameUI_CostEffect.h"
#include "game/ui/match/InGameUI_ResourceInfo_CostInfo.h"
#include "platform/animation/Animator.h"
#include "platform/object/Fields.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PointerRelay.h"

namespace duelgate {

namespace {

// {0} is the large number, {1} the reduced font size and {2} the small grey number.
constexpr std::string_view kCostFormat = "{0}<size={1}><color=white>.</color><color=grey>{2}</color></size>";
constexpr std::string_view kCountFormat = "{0}<size={1}><color=white> / </color><color=grey>{2}</color></size>";

// Scale, rotation and position are set after the parent because they are relative to it. A missing
// child or parent leaves everything as it was.
void PlaceUnder(const Ref<Object>& child, const Ref<Object>& parent, Vec2 anchored) {
    if (!child || !parent) return;
    child->SetParent(parent);
    child->SetLocalScale(1);
    child->SetLocalRotation(kNoRotation);
    if (const Ref<UiRect> rect = child->GetRect()) rect->SetAnchoredPosition(anchored);
}

}  // namespace

REGISTER_COMPONENT(InGameUI_ResourceInfo);

void InGameUI_ResourceInfo::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("costIcon", costIcon);
    fields.Required("costTxt", costTxt);
    fields.Optional("costInfoPopUp", costInfoPopUp);
    fields.Optional("unitCountIcon", unitCountIcon);
    fields.Required("unitCountTxt", unitCountTxt);
    fields.Optional("remainCardIconRtf", remainCardIconRtf);
    fields.Required("remainCardTxt", remainCardTxt);
    fields.Optional("clickPannelRtf", clickPannelRtf);
    fields.Optional("clickPannelEventTrigger", clickPannelEventTrigger);
}

void InGameUI_ResourceInfo::OnWake() {
    animator = FindComponent<Animator>();
    if (!clickPannelEventTrigger) return;
    // Both release and leaving the panel close the popup, since a finger may slide off before it
    // is lifted. If both events come, CloseCostInfo finds the popup closed the second time and
    // does nothing.
    clickPannelEventTrigger->onDown.Add(this, &InGameUI_ResourceInfo::OpenCostInfo);
    clickPannelEventTrigger->onUp.Add(this, &InGameUI_ResourceInfo::CloseCostInfo);
    clickPannelEventTrigger->onExit.Add(this, &InGameUI_ResourceInfo::CloseCostInfo);
}

// With a font size of 40, 3 and 5 give a large 3 and ".5" at size 25. The font size has to be
// above kSmallerBy, or the tag gets a size of 0 or less.
std::string InGameUI_ResourceInfo::CostText(int wholePart, int tenths, int fontSize) {
    return Format(kCostFormat, wholePart, fontSize - kSmallerBy, tenths);
}

std::string InGameUI_ResourceInfo::CountText(int count, int limit, int fontSize) {
    return Format(kCountFormat, count, fontSize - kSmallerBy, limit);
}

void InGameUI_ResourceInfo::RefreshCostText() {
    costTxt->SetText(CostText(mainCost, partialCost, costTxt->FontSize()));
}

void InGameUI_ResourceInfo::UpdateCost(int curCost, int preCost, bool onEffect) {
    if (animator) animator->Trigger("costupdate");
    // A cost of 35 becomes 3 and 5, shown as 3.5.
    mainCost = curCost / 10;
    partialCost = curCost % 10;
    RefreshCostText();
    // Going from 20 to 35 is a gain of 15, passed on in tenths. Spending, an unchanged cost or
    // `onEffect` being false ends here, after the text and animation are updated.
    const int gain = curCost - preCost;
    if (gain <= 0 || !onEffect) return;
    if (const Ref<UIFxBase> arrival = SpawnMaster::SpawnEffect<UIFxBase>("UEF_GetCost_End", Vec3(0))) {
        PlaceUnder(arrival->GetObject(), costIcon->GetObject(), Vec2(0));
        arrival->On();
    }
    if (const Ref<InGameUI_CostEffect> text = SpawnMaster::SpawnUi<InGameUI_CostEffect>("IngameCostEffect", Vec3(0))) {
        // The text is placed and given its amount before it opens, so that it doesn't appear at
        // the spawn point or with an old number.
        PlaceUnder(text->GetObject(), costIcon->GetObject(), Vec2(0, 1));
        text->SetData(gain);
        text->Open();
    }
}

void InGameUI_ResourceInfo::UpdateNextIncome(int /*income*/) {
    RefreshCostText();
}

void InGameUI_ResourceInfo::UpdateUnitCount(int count, int limit) {
    unitCountTxt->SetText(CountText(count, limit, unitCountTxt->FontSize()));
}

void InGameUI_ResourceInfo::UpdateRemainCardCount(int count) {
    remainCardTxt->SetText(count < 0 ? std::string("0") : ToText(count));
}

void InGameUI_ResourceInfo::OpenCostInfo() {
    if (costInfoPopUp) costInfoPopUp->Open();
}

void InGameUI_ResourceInfo::CloseCostInfo() {
    if (costInfoPopUp && costInfoPopUp->IsOpen()) costInfoPopUp->Close();
}

}  // namespace duelgate
