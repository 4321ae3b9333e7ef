#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/ui/framework/UIBase.h"
#include "game/ui/match/IngameMonstCardData.h"
#include "game/ui/match/SpawnMonsterData.h"
#include "platform/collections/OrderedMap.h"

namespace duelgate {

class CardInfoUI_UnitStatus;
class IngameMonsterCard;
class Label;
class Monster;
struct InputData;
enum class EInputType : int32_t;

/// The match's information panel: the next income, the cards left and the next wave, or the status of a touched unit.
class InGameUI_Info : public UIBase {
public:
    void Describe(Fields& fields) override;

    /// Tenths as "whole.tenth".
    static std::string IncomeText(int income);
    /// A negative count shows as a full deck.
    static std::string RemainCardText(int remainCardCount);

    /// One record per monster key, in the order the keys first come.
    void SetDatas(std::span<const SpawnMonsterData> newDatas);
    const OrderedMap<std::string, IngameMonstCardData>& Datas() const { return datas; }

    void Open() override;
    void Close() override;

    /// Tenths.
    void UpdateNextIncome(int nextIncome);
    void UpdateRemainCardCount(int remainCardCount);
    void UpdateNextWaveMonsters();

    void OpenPannel_UnitStatusInfo(const std::string& unitKey);
    void OpenPannel_MonsterStatusInfo(Ref<Monster> monster);
    void ClosePannel();

    void InputListener(InputData& inputData, EInputType type);

protected:
    void OnWake() override;

private:
    OrderedMap<std::string, IngameMonstCardData> datas;
    Ref<Object> defaultPannel;
    Ref<Label> nextIncomeTxt;
    Ref<Label> remainCardCountTxt;
    std::vector<Ref<IngameMonsterCard>> cards;
    /// A unit's numbers and skills at level 1, as the lobby's card information shows them.
    Ref<CardInfoUI_UnitStatus> unitStatusInfoUI;
};

}  // namespace duelgate
