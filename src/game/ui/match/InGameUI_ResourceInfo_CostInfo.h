#pragma once

#include <array>
#include <string>

#include "game/ui/framework/PopUpUI.h"

namespace duelgate {

class Label;

/// The detail of the held cost, with the income of each of the next three rounds: the base income and what the
/// unkept characters bring back.
class InGameUI_ResourceInfo_CostInfo : public PopUpUI {
public:
    static constexpr int kRoundsShown = 3;

    void Describe(Fields& fields) override;

    /// Fills it from the local side, then opens it; without a side it keeps its texts.
    void Open() override;

    /// From round `startTurn` + 1 on; costs and incomes in tenths.
    void SetData(int startTurn, int haveCost, int baseIncome, const std::array<int, kRoundsShown>& extraIncomes);

    static std::string RoundLabel(int round);
    static std::string IncomeText(int baseIncome, int extraIncome);

protected:
    void OnOpenPopUp() override {}
    void OnClosePopUP() override {}

private:
    Ref<Label> nowHaveCost;
    Ref<Label> curTurnAddtionIncomeLabel;
    Ref<Label> curTurnAdditionIncome;
    Ref<Label> nxtTurnAdditionIncomeLabel;
    Ref<Label> nxtTurnAdditionIncome;
    Ref<Label> nxt2TurnAdditionIncomeLabel;
    Ref<Label> nxt2TurnAdditionIncome;
};

}  // namespace duelgate
