#pragma once

#include <string>

#include "game/ui/framework/UIBase.h"

namespace duelgate {

class Animator;
class Image;
class InGameUI_ResourceInfo_CostInfo;
class Label;
class PointerRelay;
class UiRect;

/// The held cost, the placed units against their limit and the cards left in the deck. Pressing it shows the cost's
/// detail for as long as the finger rests on it. Amounts in tenths.
class InGameUI_ResourceInfo : public UIBase {
public:
    /// The small part of a number is so many points smaller than its text.
    static constexpr int kSmallerBy = 15;

    void Describe(Fields& fields) override;

    void UpdateCost(int curCost, int preCost, bool onEffect);

    /// Only refreshes the cost text.
    void UpdateNextIncome(int income);
    void UpdateUnitCount(int count, int limit);

    /// "0" below 0.
    void UpdateRemainCardCount(int count);
    void OpenCostInfo();
    void CloseCostInfo();

    /// A cost in tenths as its large whole part, a small white point and a small grey tenths digit.
    static std::string CostText(int wholePart, int tenths, int fontSize);
    static std::string CountText(int count, int limit, int fontSize);

    Ref<Image> CostIcon() const { return costIcon; }
    Ref<Label> CostTxt() const { return costTxt; }
    Ref<InGameUI_ResourceInfo_CostInfo> CostInfoPopUp() const { return costInfoPopUp; }
    Ref<Image> UnitCountIcon() const { return unitCountIcon; }
    Ref<Label> UnitCountTxt() const { return unitCountTxt; }
    Ref<UiRect> RemainCardIconRtf() const { return remainCardIconRtf; }
    Ref<Label> RemainCardTxt() const { return remainCardTxt; }
    Ref<UiRect> ClickPannelRtf() const { return clickPannelRtf; }

protected:
    void OnWake() override;

private:
    void RefreshCostText();

    Ref<Animator> animator;
    Ref<Image> costIcon;
    Ref<Label> costTxt;
    Ref<InGameUI_ResourceInfo_CostInfo> costInfoPopUp;
    Ref<Image> unitCountIcon;
    Ref<Label> unitCountTxt;
    Ref<UiRect> remainCardIconRtf;
    Ref<Label> remainCardTxt;
    Ref<UiRect> clickPannelRtf;
    Ref<PointerRelay> clickPannelEventTrigger;
    int mainCost = 0;
    int partialCost = 0;
};

}  // namespace duelgate
