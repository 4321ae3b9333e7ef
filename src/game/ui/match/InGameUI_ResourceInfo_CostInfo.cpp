/*
 * Fills a popup with the held cost and the expected income of the next three rounds. Open reads
 * the local player's values and passes them to SetData, which formats them with the static
 * helpers, and only then shows the popup. Amounts stay whole numbers in tenths until they are
 * turned into text.
 */
#include "game/ui/match/InGameUI_ResourceInfo_CostInfo.h"

#include <cmath>

#include "game/core/UITextManager.h"
#include "game/match/GameTurnBase.h"
#include "game/match/PlayerInfo.h"
#include "game/ui/match/InGameUI_ResourceInfo.h"
#include "platform/object/Fields.h"
#include "platform/text/Format.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(InGameUI_ResourceInfo_CostInfo);

void InGameUI_ResourceInfo_CostInfo::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Required("nowHaveCost", nowHaveCost);
    fields.Required("curTurnAddtionIncomeLabel", curTurnAddtionIncomeLabel);
    fields.Required("curTurnAdditionIncome", curTurnAdditionIncome);
    fields.Required("nxtTurnAdditionIncomeLabel", nxtTurnAdditionIncomeLabel);
    fields.Required("nxtTurnAdditionIncome", nxtTurnAdditionIncome);
    fields.Required("nxt2TurnAdditionIncomeLabel", nxt2TurnAdditionIncomeLabel);
    fields.Required("nxt2TurnAdditionIncome", nxt2TurnAdditionIncome);
}

std::string InGameUI_ResourceInfo_CostInfo::RoundLabel(int round) {
    return Format("Round {0} {1} :", round, UIText("00037"));
}

std::string InGameUI_ResourceInfo_CostInfo::IncomeText(int baseIncome, int extraIncome) {
    // Both parts are in tenths: a base of 30 and an extra of 5 give 3.0 + 0.5, shown as "+3.5".
    const double points = baseIncome * 0.1 + extraIncome * 0.1;
    return Format("+{0:0.0}", points);
}

void InGameUI_ResourceInfo_CostInfo::SetData(int startTurn, int haveCost, int baseIncome,
                                             const std::array<int, kRoundsShown>& extraIncomes) {
    // A held cost of 35 is split into 3 and 5, the form CostText expects.
    nowHaveCost->SetText(InGameUI_ResourceInfo::CostText(static_cast<int>(std::floor(haveCost * 0.1)), haveCost % 10,
                                                         nowHaveCost->FontSize()));
    // Labels and values are paired by index with `extraIncomes`, so the three arrays have to keep
    // the same order.
    const std::array<Ref<Label>, kRoundsShown> labels{curTurnAddtionIncomeLabel, nxtTurnAdditionIncomeLabel,
                                                      nxt2TurnAdditionIncomeLabel};
    const std::array<Ref<Label>, kRoundsShown> values{curTurnAdditionIncome, nxtTurnAdditionIncome,
                                                      nxt2TurnAdditionIncome};
    for (int k = 0; k < kRoundsShown; ++k) {
        // With startTurn 4 the rows read rounds 5, 6 and 7. The base income is the same in each
        // row; only the extra part differs.
        labels[static_cast<size_t>(k)]->SetText(RoundLabel(startTurn + k + 1));
        values[static_cast<size_t>(k)]->SetText(IncomeText(baseIncome, extraIncomes[static_cast<size_t>(k)]));
    }
}

void InGameUI_ResourceInfo_CostInfo::Open() {
    if (const Ref<PlayerInfo> side = PlayerInfo::GetMyPlayerInfoAtClient()) {
        // The turn is read once, so the round labels and the incomes fetched for t + 1 to t + 3
        // belong together.
        const int t = GameTurnBase::NowTurn();
        SetData(t, side->HaveCost(), side->income.Get(),
                {side->GetClientIncomeByTurn(t + 1), side->GetClientIncomeByTurn(t + 2),
                 side->GetClientIncomeByTurn(t + 3)});
    }
    PopUpUI::Open();
}

}  // namespace duelgate
