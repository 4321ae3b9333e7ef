/*
 * Lets a tester assemble a deck from the card catalogue and hands it to a PlayerInfo as that
 * player's data. SetData must supply the receiver before Open, which builds the list of offered
 * cards the first time and then draws the cells. Clicks on a cell come back through SelectCard,
 * which changes deckCardInfos; UpdateUI then redraws cells and total from that map, so the map is
 * the one source of the counts. CreateCardDeck converts the map into deck entries, passes them on
 * and closes the screen.
 */
#include "game/ui/devmodes/InGameUI_CreateCardDeck.h"

#include "game/assets/ResourceManager.h"
#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "game/match/GameManagerBase.h"
#include "game/match/PlayerInfo.h"
#include "game/ui/framework/CustomButton.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/object/UiRect.h"
#include "platform/text/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PointerRouter.h"

namespace duelgate {

REGISTER_COMPONENT(InGameUI_CreateCardDeck);
REGISTER_COMPONENT(InGameUI_CreateCardDeck_Card);

namespace {

constexpr std::string_view kProfileId = "CreateAIDataPlayer";

}  // namespace

// The cell

void InGameUI_CreateCardDeck_Card::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("cardImg", cardImg);
    fields.Optional("cardCountTxt", cardCountTxt);
}

void InGameUI_CreateCardDeck_Card::SetData(Ref<InGameUI_CreateCardDeck> parent, int index, std::string key, int count) {
    parentUI = parent;
    idx = index;
    cardKey = std::move(key);
    cardCount = count;
    if (cardImg) cardImg->SetSprite(ResourceManager::Instance().GetCardImageSprite(cardKey));
    if (cardCountTxt) cardCountTxt->SetLiteralText("x " + std::to_string(cardCount));
    // The cell showing C0003 is named CardC0003, and the name changes when the cell is given
    // another card.
    GetObject()->SetName("Card" + cardKey);
}

void InGameUI_CreateCardDeck_Card::OnPointerClick(const PointerEvent&) {
    // A tap, and a click of the primary button, which a finished touch counts as.
    if (parentUI) parentUI->SelectCard(this, false);
}

void InGameUI_CreateCardDeck_Card::OnFrame() {
    // The pointer routing knows only the primary button: a secondary click over the cell is looked for here.
    if (!parentUI || !Input::WasReleased(MouseButton::Secondary)) return;
    // Each cell polls for the release itself; comparing the target under the cursor with its own
    // object keeps the other cells from reacting to the same click.
    if (PointerRouter::PressTargetAt(Input::MousePosition()) == GetObject()) parentUI->SelectCard(this, true);
}

// The builder

InGameUI_CreateCardDeck::ClassRule InGameUI_CreateCardDeck::RuleOf(ECardClass cardClass) {
    // One row serves two purposes: SelectCard reads the copy limit and CreateCardDeck the level,
    // so editing a row changes both. A Hero card may be in the deck 4 times and enters it at level
    // 4.
    switch (cardClass) {
        case ECardClass::ECardClass_Normal: return {8, 1};
        case ECardClass::ECardClass_Rare: return {6, 2};
        case ECardClass::ECardClass_Hero: return {4, 4};
        case ECardClass::ECardClass_Legend: return {2, 6};
        default: return {8, 1};
    }
}

void InGameUI_CreateCardDeck::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("contentRtf", contentRtf);
    fields.Required("itemTemplate", itemTemplate);
    fields.Required("curDeckCardCount", curDeckCardCount);
    fields.Required("createCardDeckBtn", createCardDeckBtn);
    fields.Required("clearCardDeckBtn", clearCardDeckBtn);
    fields.Required("saveToFileBtn", saveToFileBtn);
}

void InGameUI_CreateCardDeck::OnWake() {
    deckCardInfos.clear();
    createCardDeckBtn->OnClickEvent.Add(this, &InGameUI_CreateCardDeck::CreateCardDeck);
    clearCardDeckBtn->OnClickEvent.Add(this, &InGameUI_CreateCardDeck::ClearCardDeck);
    saveToFileBtn->OnClickEvent.Add(this, &InGameUI_CreateCardDeck::SaveToFile);
}

void InGameUI_CreateCardDeck::SetData(Ref<PlayerInfo> receiver, std::string fileName) {
    playerInfo = receiver;
    outputFileName = std::move(fileName);
}

void InGameUI_CreateCardDeck::Open() {
    // Returns before UIBase::Open, so without a receiver the screen does not appear at all.
    if (!playerInfo) {
        Log::Info("SetData를 호출 해줘야 열 수 잇음;;");
        return;
    }
    // Runs at the first successful opening only. Later openings reuse the list and the cell
    // creator, so cards added to the storage afterwards are not offered.
    if (!isCardsBuilt) {
        itemCreator.emplace();
        itemCreator->SetData(contentRtf, itemTemplate);
        for (const auto& [key, card] : StorageMaster::Instance().cardDataStorage) {
            if (!card) continue;
            const EUnitType type = GlobalGameData::GetUnitType(key);
            // Other unit types are left out of the list.
            if (type == EUnitType::Character || type == EUnitType::Building || type == EUnitType::Spell) {
                cards.push_back(card);
            }
        }
        isCardsBuilt = true;
    }
    UIBase::Open();
    UpdateUI();
}

int InGameUI_CreateCardDeck::GetCurDeckCardCount() const {
    int count = 0;
    for (const auto& [key, info] : deckCardInfos) count += info.count;
    return count;
}

void InGameUI_CreateCardDeck::UpdateUI() {
    // The creator exists only after the first successful Open; before that, a refresh updates just
    // the total.
    if (itemCreator) {
        itemCreator->UpdateItems(
            static_cast<int>(cards.size()),
            [this](int index, Ref<InGameUI_CreateCardDeck_Card> item) { UpdateItem(index, item); });
    }
    curDeckCardCount->SetText(Format("현재 덱에 포함된 카드 <color=yellow>{0}</color>장", GetCurDeckCardCount()));
}

void InGameUI_CreateCardDeck::UpdateItem(int index, Ref<InGameUI_CreateCardDeck_Card> item) {
    if (!item) return;
    // An index past the list closes its cell, which also keeps cards from being read out of
    // bounds.
    if (index >= static_cast<int>(cards.size())) {
        item->Close();
        return;
    }
    const std::string& key = cards[index]->cardNo;
    const auto found = deckCardInfos.find(key);
    // A card without an entry in the map is drawn with 0 copies.
    item->SetData(this, index, key, found == deckCardInfos.end() ? 0 : found->second.count);
    item->Open();
}

void InGameUI_CreateCardDeck::SelectCard(Ref<InGameUI_CreateCardDeck_Card> selectedCard, bool isRemoved) {
    if (!selectedCard || selectedCard->cardKey.empty()) {
        Log::Error("{0} : {1}, Selected CardKey is null reference.", TypeName(typeid(*this)), "SelectCard");
        return;
    }
    // This refers to the cell's own string, and UpdateUI below gives the cells their data anew, so
    // key must not be used after that call.
    const std::string& key = selectedCard->cardKey;
    // Only an addition can overfill the deck; a full deck must still let a copy go.
    if (!isRemoved && GetCurDeckCardCount() >= kDeckSize) {
        // The early return matters: UpdateUI writes the total into this same label and would
        // replace the warning at once.
        curDeckCardCount->SetText("<color=red>덱 30장이 꽉 찼습니다.</color>");
        return;
    }
    const auto found = deckCardInfos.find(key);
    if (found != deckCardInfos.end()) {
        DeckCardInfo& entry = found->second;
        if (isRemoved) {
            // The lower bound keeps a further removal at 0 from making the count negative. The
            // entry itself stays in the map.
            entry.count = std::max(0, entry.count - 1);
        } else if (const std::shared_ptr<CardData> card = StorageMaster::TryGetCardData(key); !card) {
            Log::Error("카드({0}) 데이터를 찾지 못함.", key);
        } else {
            // This switch only reports a class without a rule of its own. The addition still goes
            // on, with the default limit of 8 from RuleOf.
            switch (card->cardClass) {
                case ECardClass::ECardClass_Normal:
                case ECardClass::ECardClass_Rare:
                case ECardClass::ECardClass_Hero:
                case ECardClass::ECardClass_Legend: break;
                default:
                    Log::Error("카드 등급({0}) 별 최대 보유 개수가 구현되지 않았음. 확인바람.",
                               NameOf(card->cardClass));
            }
            // For a Legend card with limit 2, the second click raises 1 to 2 and the third leaves
            // it at 2. The deck size was checked above, so both limits hold.
            if (entry.count < RuleOf(card->cardClass).copyLimit) ++entry.count;
        }
    } else if (!isRemoved) {
        // The first copy needs no check against the class limit, since the lowest limit is 2.
        // Removing a card that has no entry changes nothing.
        deckCardInfos.emplace(key, DeckCardInfo{key, 1});
    }
    UpdateUI();
}

void InGameUI_CreateCardDeck::ClearCardDeck() {
    deckCardInfos.clear();
    UpdateUI();
}

void InGameUI_CreateCardDeck::CreateCardDeck() {
    if (!playerInfo) {
        Log::Error("PlayerInfo 또는 DeckCardInfos를 찾을 수 없음");
        return;
    }
    std::vector<DeckData> deck;
    for (const auto& [key, info] : deckCardInfos) {
        const std::shared_ptr<CardData> card = StorageMaster::TryGetCardData(key);
        // The level comes from the card's class, not from the tester: a Rare card gets 2. A key
        // that the storage does not know gets 1.
        deck.push_back({info.cardKey, info.count, card ? RuleOf(card->cardClass).level : 1});
    }
    IngameUserInfoData profile(std::string(kProfileId), std::string(kProfileId), "C0001", 0, 0, 0);
    // The profile is moved into the call and must not be read after it.
    playerInfo->SetInGamePlayerData(EIngameDeckType::Player, std::move(profile), deck, {});
    Close();
}

void InGameUI_CreateCardDeck::SaveToFile() {
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) root->GameEnd();
    CreateCardDeck();
}

}  // namespace duelgate
