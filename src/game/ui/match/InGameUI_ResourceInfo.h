#pragma once

#include "game/ui/framework/UIBase.h"

namespace duelgate {

class Image;
class InGameUI_ResourceInfo_CostInfo;
class Label;
class UiRect;

/// The held cost, the unit count and the cards left, with their icons. Amounts in tenths.
// PENDING: the resource panel; only what the match and the interface manager call is declared.
class InGameUI_ResourceInfo : public UIBase {
public:
    void UpdateCost(int curCost, int preCost, bool onEffect);
    void UpdateNextIncome(int income);
    void UpdateUnitCount(int count, int limit);
    /// "0" below 0.
    void UpdateRemainCardCount(int count);
    void OpenCostInfo();
    void CloseCostInfo();

    Ref<Image> CostIcon() const { return costIcon; }
    Ref<Label> CostTxt() const { return costTxt; }
    Ref<InGameUI_ResourceInfo_CostInfo> CostInfoPopUp() const { return costInfoPopUp; }
    Ref<Image> UnitCountIcon() const { return unitCountIcon; }
    Ref<Label> UnitCountTxt() const { return unitCountTxt; }
    Ref<UiRect> RemainCardIconRtf() const { return remainCardIconRtf; }
    Ref<Label> RemainCardTxt() const { return remainCardTxt; }
    Ref<UiRect> ClickPannelRtf() const { return clickPannelRtf; }

protected:
    Ref<Image> costIcon;
    Ref<Label> costTxt;
    Ref<InGameUI_ResourceInfo_CostInfo> costInfoPopUp;
    Ref<Image> unitCountIcon;
    Ref<Label> unitCountTxt;
    Ref<UiRect> remainCardIconRtf;
    Ref<Label> remainCardTxt;
    Ref<UiRect> clickPannelRtf;
};

}  // namespace duelgate
