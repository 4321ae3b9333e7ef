/*
 * Drives the motion test screen, on which a tester puts cards on the field, starts and stops a
 * battle, clears the field and triggers skills. The manager offers the catalogue to the picker in
 * the standby turn; the picker's cells report a click to SelectCard, which puts the card into the
 * hand of the NORTH deck and then reserves its placement through the AllocateHelper. SetData must
 * come before the picker's Open, and its Close has to follow to bring the unit buttons back.
 * IsReadyBattle decides which of the manager's buttons are visible, so code that changes it calls
 * UpdateUI afterwards.
 */
#include "game/ui/devmodes/UIManager_MotionTest.h"

#include "game/assets/ResourceManager.h"
#include "game/battle/skills/SkillComponent.h"
#include "game/battle/skills/SpellData.h"
#include "game/battle/skills/SpellStone.h"
#include "game/battle/units/Character.h"
#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "game/match/AllocateHelper.h"
#include "game/match/DeckBase.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/InputManager.h"
#include "game/match/devmodes/MotionTestGameNetworkManager.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/object/UiRect.h"
#include "platform/text/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(UIManager_MotionTest);
REGISTER_COMPONENT(InGameUI_MotionTest_AllocateCard);
REGISTER_COMPONENT(InGameUI_MotionTest_AllocateCard_Card);

namespace {

constexpr float kToastSeconds = 1;
constexpr float kNoticeSeconds = 2;

// Looked up at each use rather than stored. The result is null while there is no game manager, so
// callers check it.
Ref<AllocateHelper> Placement() {
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    return root ? root->allcateHelper : nullptr;
}

}  // namespace

// The cell

void InGameUI_MotionTest_AllocateCard_Card::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("cardImg", cardImg);
    fields.Optional("cardCountTxt", cardCountTxt);
}

void InGameUI_MotionTest_AllocateCard_Card::SetData(Ref<InGameUI_MotionTest_AllocateCard> parent, int index,
                                                    std::string key, int count) {
    parentUI = parent;
    idx = index;
    cardKey = std::move(key);
    cardCount = count;
    if (cardImg) cardImg->SetSprite(ResourceManager::Instance().GetCardImageSprite(cardKey));
    if (cardCountTxt) cardCountTxt->SetLiteralText("x " + std::to_string(cardCount));
    // The driver finds a cell by its card.
    GetObject()->SetName("Card" + cardKey);
}

void InGameUI_MotionTest_AllocateCard_Card::OnPointerClick(const PointerEvent&) {
    if (parentUI) parentUI->SelectCard(this);
}

// The picker

void InGameUI_MotionTest_AllocateCard::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("contentRtf", contentRtf);
    fields.Required("itemTemplate", itemTemplate);
    fields.Optional("cancelBtn", cancelBtn);
    fields.Optional("remainedCardCountTxt", remainedCardCountTxt);
}

void InGameUI_MotionTest_AllocateCard::OnWake() {
    if (cancelBtn) cancelBtn->OnClickEvent.Add(this, &InGameUI_MotionTest_AllocateCard::Close);
}

// Rebuilds the list from the map, so that a cell's index and its stock entry come from the same
// data. The label shows the sum over all cards: three cards with 2 copies each give 6.
void InGameUI_MotionTest_AllocateCard::SetData(std::map<std::string, CardInfo> cardDatas) {
    cards.clear();
    cardInfos = std::move(cardDatas);
    // A separate flag, because an empty map is valid data too: the picker then opens without cards
    // instead of logging an error.
    hasData = true;
    int stock = 0;
    for (const auto& [key, info] : cardInfos) {
        cards.push_back(info);
        stock += info.cardCount;
    }
    if (!remainedCardCountTxt) return;
    remainedCardCountTxt->SetText(stock < 1 ? std::string("<color=red>남은 카드 없음</color>")
                                            : Format("남은 카드 <color=blue>{0}</color>장", stock));
}

void InGameUI_MotionTest_AllocateCard::Open() {
    if (!hasData) {
        Log::Error("SetData를 통해서 CardData List를 등록해줘야함.");
        return;
    }
    if (!itemCreator) {
        itemCreator.emplace();
        itemCreator->SetData(contentRtf, itemTemplate);
    }
    UIBase::Open();
    UpdateUI();
    // Paired with ShowAllUnitBtns in Close. Hiding the picker by another way than Close would
    // leave the unit buttons hidden.
    if (const Ref<AllocateHelper> placement = Placement()) placement->HideAllUnitBtns();
}

void InGameUI_MotionTest_AllocateCard::Close() {
    if (const Ref<AllocateHelper> placement = Placement()) placement->ShowAllUnitBtns();
    UIBase::Close();
}

void InGameUI_MotionTest_AllocateCard::UpdateUI() {
    if (!itemCreator) return;
    itemCreator->UpdateItems(
        static_cast<int>(cards.size()),
        [this](int index, Ref<InGameUI_MotionTest_AllocateCard_Card> item) { UpdateItem(index, item); });
}

void InGameUI_MotionTest_AllocateCard::UpdateItem(int index, Ref<InGameUI_MotionTest_AllocateCard_Card> item) {
    if (!item) return;
    // Cells beyond the list are closed, before cards is indexed.
    if (index >= static_cast<int>(cards.size())) {
        item->Close();
        return;
    }
    // The map is searched by the card's own number, so each key handed to SetData has to equal its
    // card's cardNo; otherwise the cell is not filled and the error below is logged. The data
    // pointer is used unchecked and must not be null.
    const std::string& key = cards[index].data->cardNo;
    const auto found = cardInfos.find(key);
    if (found == cardInfos.end()) {
        Log::Error("카드({0}) 정보를 찾지 못함.", key);
        return;
    }
    item->SetData(this, index, key, found->second.cardCount);
    item->Open();
}

// Puts the card into the hand and returns its slot, trying three cases in order: the card is still
// in the deck, it is already in the hand, or it is in neither. Returns -1 when the NORTH side has
// no deck.
int InGameUI_MotionTest_AllocateCard::ChooseHandSlot(const std::string& key, const HandCardData& card, bool isSpell) {
    std::shared_ptr<DeckBase> deck;
    DeckBase::TryGetDeck(FieldType::NORTH, deck);
    if (!deck) {
        Log::Error("{0} : {1}, Deck is null reference.", TypeName(typeid(*this)), "SelectCard");
        return -1;
    }
    // The condition has an effect: on true the card has already left the deck. The card held in
    // slot 0 then goes back in its place, so the exchange takes one card out and puts one in.
    if (deck->RemoveCardFromDeck(key)) {
        if (isSpell) Log::Info("<color=blue> Remove From Deck ({0}) </color>", key);
        const HandCardData& previous = deck->PeekHandCard(0);
        // Must run before SetHandCard: previous may refer to slot 0 itself, which the next call
        // overwrites.
        deck->AddCardToDeck(previous.cardKey, previous.level);
        deck->SetHandCard(0, card);
        return 0;
    }
    if (deck->HaveCardNoInHandCards(key)) {
        const int slot = deck->GetHandCardIdx(key);
        if (isSpell) Log::Info("<color=blue> Set Hand Card ({0}) </color>", key);
        // The card keeps its slot; only the data there is replaced by the newly built record. If
        // the card is in slot 2, 2 is returned and slot 0 is untouched.
        deck->SetHandCard(slot, card);
        return slot;
    }
    Log::Info("<color=blue> Not Found Card ({0}) </color>", key);
    // Here slot 0 is overwritten without its former card going back to the deck, since no card was
    // taken out of the deck in exchange.
    deck->SetHandCard(0, card);
    return 0;
}

void InGameUI_MotionTest_AllocateCard::SelectCard(Ref<InGameUI_MotionTest_AllocateCard_Card> selectedCard) {
    if (!selectedCard || selectedCard->cardKey.empty()) {
        Log::Error("{0} : {1}, Selected CardKey is null reference.", TypeName(typeid(*this)), "SelectCard");
        return;
    }
    const std::string key = selectedCard->cardKey;
    const Ref<AllocateHelper> placement = Placement();
    switch (GlobalGameData::GetCardType(key)) {
        case ECardType::Character:
        case ECardType::BuildingCharacter: {
            const std::shared_ptr<CardData> card = StorageMaster::TryGetCardData(key);
            // Level 1 is used throughout the picker: the cost is read from the level 1 record, and
            // the hand card is built with level 1 as well.
            const auto character = StorageMaster::TryGetCharacterData(key, 1);
            if (!card || !character) {
                ForwardCanvasHelper::ShowMessageByString("카드 데이터를 찾을 수 없습니다.", kToastSeconds);
                // Leaves the switch, not the method, so the picker also closes after a failure.
                break;
            }
            const HandCardData hand(card->cardNo, character->cost, 1, card->cardClass);
            const int slot = ChooseHandSlot(key, hand, false);
            // The hand has been changed by now, so a refused reservation leads to the message but
            // does not bring the former hand card back.
            if (!placement || !placement->ReserveAllocateCharacter(hand, Vec3(0), slot)) {
                ForwardCanvasHelper::ShowMessageByString("영웅 카드 배치를 준비할 수 없습니다.", kToastSeconds);
            }
            break;
        }
        case ECardType::Spell: {
            const std::shared_ptr<CardData> card = StorageMaster::TryGetCardData(key);
            const auto spell = StorageMaster::TryGetSpellData(key, 1);
            if (!card || !spell) {
                ForwardCanvasHelper::ShowMessageByString("카드 데이터를 찾을 수 없습니다.", kToastSeconds);
                break;
            }
            const HandCardData hand(card->cardNo, spell->cost, 1, card->cardClass);
            Ref<SpellStone> stone;
            // Checked before ChooseHandSlot, so that without a free stone neither hand nor deck is
            // changed.
            if (!SpellStone::TryGetAllocatableSpellStone(FieldType::NORTH, stone)) {
                ForwardCanvasHelper::ShowMessageByString("비어있는 주문석이 없습니다.", kToastSeconds);
                break;
            }
            const Ref<InputManager> input = InputManager::Instance();
            // The input state is set before the reservation and put back to NONE if that fails;
            // after a success it stays SELECTED_CARD for the placement that follows.
            if (input) input->ChangeState(InputManager::EState::SELECTED_CARD);
            const int slot = ChooseHandSlot(key, hand, true);
            if (!placement || !placement->ReserveAllocateSpell(key, stone, slot)) {
                if (input) input->ChangeState(InputManager::EState::NONE);
                ForwardCanvasHelper::ShowMessageByString("주문 카드 배치를 준비할 수 없습니다.", kToastSeconds);
            }
            break;
        }
        // Other card types reserve nothing; the click just closes the picker.
        default: break;
    }
    Close();
}

// The manager

void UIManager_MotionTest::Describe(Fields& fields) {
    UIManagerBase::Describe(fields);
    fields.Required("allocateCardUI", allocateCardUI);
    fields.Required("allocateCardBtn", allocateCardBtn);
    fields.Required("startBattleBtn", startBattleBtn);
    fields.Required("startBattleBtnLabel", startBattleBtnLabel);
    fields.Required("initFieldBtn", initFieldBtn);
    fields.Required("useAllSkillBtn", useAllSkillBtn);
    fields.Required("immotalBtn", immotalBtn);
    fields.Required("immotalBtnLabel", immotalBtnLabel);
    fields.Required("noticeRtf", noticeRtf);
}

void UIManager_MotionTest::OnWake() {
    noticeRtf->GetObject()->SetActive(true);
    // Has to be set before UpdateUI below, which derives the visible buttons from it.
    IsReadyBattle = false;
    UIManagerBase::OnWake();
    allocateCardBtn->OnClickEvent.Add(this, &UIManager_MotionTest::OpenAllocateCardUI);
    startBattleBtn->OnClickEvent.Add(this, &UIManager_MotionTest::StartBattleAndStop);
    initFieldBtn->OnClickEvent.Add(this, &UIManager_MotionTest::InitField);
    useAllSkillBtn->OnClickEvent.Add(this, &UIManager_MotionTest::UseAllSkill);
    immotalBtn->OnClickEvent.Add(this, &UIManager_MotionTest::ChangeImmotalMode);
    UpdateUI();
    // The notice switched on above stays until this routine hides it, so waking does not wait for
    // the match to be ready.
    StartRoutine(ReadyBattleReady());
}

Routine UIManager_MotionTest::ReadyBattleReady() {
    co_await NextFrame();
    // The two seconds count from the moment the standby turn is seen, not from waking, so a slow
    // start does not shorten the time the notice can be read.
    co_await Until([] { return GameTurnBase::IsStandbyTurn(); });
    co_await Seconds(kNoticeSeconds);
    noticeRtf->GetObject()->SetActive(false);
}

void UIManager_MotionTest::UpdateUI() {
    allocateCardBtn->GetObject()->SetActive(!IsReadyBattle);
    // Visible in both states, because the same button starts and ends the battle.
    startBattleBtn->GetObject()->SetActive(true);
    initFieldBtn->GetObject()->SetActive(!IsReadyBattle);
    useAllSkillBtn->GetObject()->SetActive(IsReadyBattle);
}

void UIManager_MotionTest::OpenAllocateCardUI() {
    // Outside the standby turn, or once the battle has been called for, the click only refreshes
    // the buttons.
    if (GameTurnBase::IsStandbyTurn() && !IsReadyBattle) {
        std::map<std::string, InGameUI_MotionTest_AllocateCard::CardInfo> offered;
        for (const auto& [key, card] : StorageMaster::Instance().cardDataStorage) {
            // Keeps null cards out of the picker, which reads each card's data without a check.
            if (!card) continue;
            switch (GlobalGameData::GetUnitType(card->cardNo)) {
                case EUnitType::Character:
                case EUnitType::Building:
                case EUnitType::Spell:
                    if (!offered.contains(key))
                        offered.emplace(key, InGameUI_MotionTest_AllocateCard::CardInfo{card, kCardStock});
                    break;
                default: break;
            }
        }
        // A new table is built for each opening, with kCardStock copies per card, so cards placed
        // earlier do not lower the stock shown.
        allocateCardUI->SetData(std::move(offered));
        allocateCardUI->Open();
    }
    UpdateUI();
}

void UIManager_MotionTest::StartBattleAndStop() {
    // The turn decides, not the flag: a second press while the standby turn still runs leaves
    // IsReadyBattle true. The label names what the button is for next, so it reads "end battle"
    // once the battle has been called for.
    if (GameTurnBase::IsStandbyTurn()) {
        startBattleBtnLabel->SetLiteralText("전투\n\r종료");
        IsReadyBattle = true;
    } else {
        startBattleBtnLabel->SetLiteralText("전투\n\r시작");
        IsReadyBattle = false;
    }
    UpdateUI();
}

void UIManager_MotionTest::InitField() {
    if (GameTurnBase::IsStandbyTurn()) {
        const Ref<MotionTestGameNetworkManager> network =
            GameNetworkManagerBase::GetGameNetworkManager<MotionTestGameNetworkManager>();
        // Without the motion test's network manager, NORTH counts as the tester's side.
        const FieldType userSide = network ? network->userFieldType : FieldType::NORTH;
        // The loop runs over its own list, so units dying in OnDie cannot disturb the iteration.
        const std::vector<Ref<Unit>> units = Unit::GetAllUnits();
        for (const Ref<Unit>& each : units) {
            Unit* unit = each.Get();
            // Takes only living, active units in their standby position. Spell stones are passed
            // over, so they remain for later spell cards.
            if (!unit || !unit->isActive || unit->isDie || !unit->IsStandbyPosState() || unit->IsSpellStone) continue;
            if (unit->ownerFieldType != userSide) continue;
            if (unit->unitType() == EUnitType::Character) {
                if (auto* character = dynamic_cast<Character*>(unit)) {
                    // Lock and returned mark are cleared before OnDie, so that a locked character
                    // meets it in the unlocked state.
                    character->isLocked = false;
                    character->SyncSetFreeLockCount(0, true);
                    character->SetReturned(false);
                }
            }
            unit->OnDie(true, true);
        }
    }
    UpdateUI();
}

void UIManager_MotionTest::UseAllSkill() {
    if (GameTurnBase::IsBattleTurn()) {
        const std::vector<Ref<Unit>> units = Unit::GetAllUnits();
        for (const Ref<Unit>& each : units) {
            Unit* unit = each.Get();
            // There is no check of the owner here, unlike in InitField: units of both sides use
            // their skills.
            if (!unit || !unit->isActive || unit->isDie || !unit->IsBattlePosState()) continue;
            // A copy of the list, so that a skill which changes the unit's components while it
            // runs does not invalidate the loop.
            const std::vector<Ref<SkillComponent>> skills = unit->skillComponents;
            for (const Ref<SkillComponent>& skill : skills) {
                if (skill) skill->UseSkill();
            }
        }
    }
    UpdateUI();
}

void UIManager_MotionTest::ChangeImmotalMode() {
    // This label shows the mode now in force, unlike the battle button's, which names the next
    // action. Flag and text are changed together so that they agree.
    if (IsOnImmotal) {
        immotalBtnLabel->SetLiteralText("무적\n\roff");
        IsOnImmotal = false;
    } else {
        immotalBtnLabel->SetLiteralText("무적\n\ron");
        IsOnImmotal = true;
    }
}

}  // namespace duelgate
