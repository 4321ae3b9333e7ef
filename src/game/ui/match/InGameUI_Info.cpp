/*
 * Feeds the match's information panel, which shows either its default page or the status of
 * something touched. SetDatas groups the next wave by monster, and UpdateNextWaveMonsters draws
 * those groups on the cards. Open resets to the default page and pulls the current numbers, while
 * presses reported by the input manager switch between the pages.
 */
#include "game/ui/match/InGameUI_Info.h"

#include "game/battle/units/Monster.h"
#include "game/battle/units/Unit.h"
#include "game/match/InputManager.h"
#include "game/match/PlayerInfo.h"
#include "game/ui/deck/CardInfoPopUpUI.h"
#include "game/ui/framework/IngameMonsterCard.h"
#include "platform/object/Fields.h"
#include "platform/text/Format.h"
#include "platform/ui/Label.h"

namespace duelgate {

namespace {

constexpr std::string_view kFullDeckText = "30";

}  // namespace

REGISTER_COMPONENT(InGameUI_Info);

void InGameUI_Info::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("defaultPannel", defaultPannel);
    fields.Required("nextIncomeTxt", nextIncomeTxt);
    fields.Required("remainCardCountTxt", remainCardCountTxt);
    fields.Optional("cards", cards);
    fields.Optional("unitStatusInfoUI", unitStatusInfoUI);
}

void InGameUI_Info::OnWake() {
    // Registered on waking and not in Open, so closing and reopening the panel does not add a
    // second listener.
    InputManager::RegistInputEvent(WhileAlive(this, &InGameUI_Info::InputListener));
}

std::string InGameUI_Info::IncomeText(int income) {
    // 125 gives "12.5" and 7 gives "0.7".
    return Format("{0}.{1}", income / 10, income % 10);
}

std::string InGameUI_Info::RemainCardText(int remainCardCount) {
    return remainCardCount < 0 ? std::string(kFullDeckText) : std::to_string(remainCardCount);
}

void InGameUI_Info::SetDatas(std::span<const SpawnMonsterData> newDatas) {
    // The former wave is dropped whole. The cards on screen change only with the next
    // UpdateNextWaveMonsters.
    datas.Clear();
    for (const SpawnMonsterData& entry : newDatas) {
        // A repeated key only raises the count and keeps the cost of its first entry: the keys A,
        // B, A give A with 2 and B with 1.
        if (IngameMonstCardData* known = datas.Find(entry.monsterKey)) {
            ++known->cardCount;
        } else {
            datas.Set(entry.monsterKey, {entry.monsterKey, ECardClass::ECardClass_Normal, entry.cost, 1});
        }
    }
}

void InGameUI_Info::Open() {
    UIBase::Open();
    ClosePannel();
    // Without the own player's record the two numbers keep their last text; the wave is drawn
    // regardless.
    if (const Ref<PlayerInfo> mine = PlayerInfo::GetMyPlayerInfoAtClient()) {
        UpdateNextIncome(mine->income.Get());
        UpdateRemainCardCount(mine->deckCardCount.Get());
    }
    UpdateNextWaveMonsters();
}

void InGameUI_Info::Close() {
    UIBase::Close();
    ClosePannel();
}

void InGameUI_Info::UpdateNextIncome(int nextIncome) {
    nextIncomeTxt->SetText(IncomeText(nextIncome));
}

void InGameUI_Info::UpdateRemainCardCount(int remainCardCount) {
    remainCardCountTxt->SetText(RemainCardText(remainCardCount));
}

void InGameUI_Info::UpdateNextWaveMonsters() {
    size_t slot = 0;
    for (const auto& [key, record] : datas) {
        // Monster kinds beyond the number of cards are not shown. An empty reference in the list
        // still uses up its slot, and the record that falls on it is skipped.
        if (slot >= cards.size()) break;
        if (const Ref<IngameMonsterCard>& card = cards[slot]) {
            card->SetData(record);
            card->Open();
        }
        ++slot;
    }
    // Closes the cards left over from a longer wave: with 5 cards and 3 kinds, slots 3 and 4
    // close.
    for (; slot < cards.size(); ++slot) {
        if (const Ref<IngameMonsterCard>& card = cards[slot]) card->Close();
    }
}

void InGameUI_Info::OpenPannel_UnitStatusInfo(const std::string& unitKey) {
    defaultPannel->SetActive(false);
    if (!unitStatusInfoUI) return;
    unitStatusInfoUI->SetData(unitKey, 0, false, 1, CardInfoUI::EStyle::Deck, false);
    unitStatusInfoUI->Open();
}

void InGameUI_Info::OpenPannel_MonsterStatusInfo(Ref<Monster> /*monster*/) {
    defaultPannel->SetActive(false);
    // A monster's panel keeps what it showed: the panel has no form for monsters.
    if (unitStatusInfoUI) unitStatusInfoUI->Open();
}

void InGameUI_Info::ClosePannel() {
    if (unitStatusInfoUI) unitStatusInfoUI->Close();
    defaultPannel->SetActive(true);
}

void InGameUI_Info::InputListener(InputData& inputData, EInputType type) {
    // Only the press itself switches pages; other input types are ignored.
    if (type != EInputType::PointDown) return;
    const Ref<Object> touched = inputData.clickObj;
    const std::string tag = touched ? touched->Tag() : std::string();
    if (tag == "Info_Character") {
        // A touched object with this tag but no unit component leaves the page as it is.
        const Ref<Unit> unit = touched->FindComponent<Unit>();
        if (unit) OpenPannel_UnitStatusInfo(unit->unitKey);
    } else if (tag == "Info_Monster") {
        OpenPannel_MonsterStatusInfo(touched->FindComponent<Monster>());
    } else if (tag != "Info_Object") {
        ClosePannel();
    }
}

}  // namespace duelgate
