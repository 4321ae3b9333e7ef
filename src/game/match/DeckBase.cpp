/*
 * Keeps one side's cards in a match: a shuffled pile, a hand of fixed size and a queue of cards
 * that go ahead of the pile. InitDeck fills the pile, InitHandCard deals the hand, and UseCard
 * then refills a used slot through DrawCard, which serves the queue before the pile. Changes of
 * the hand go to the side's Player by remote call, and the pile's count is copied to its
 * PlayerInfo. The queries at the end read the hand or the pile without changing them; most
 * searches for a slot answer with an index, or -1 for no match.
 */
#include "game/match/DeckBase.h"

#include <algorithm>

#include "game/battle/skills/SpellStone.h"
#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "game/match/GameManagerBase.h"
#include "game/match/Player.h"
#include "game/match/PlayerInfo.h"
#include "game/match/ai/AIPlayerDeck.h"
#include "game/match/devmodes/MotionTestDeck.h"
#include "platform/log/Log.h"
#include "platform/replication/Replication.h"

namespace duelgate {

namespace {

bool StartsWith(std::string_view key, std::string_view prefix) {
    return key.starts_with(prefix);
}

// A slot can be empty in two ways, with no key at all or with the kNone key, and both must be
// tested.
bool IsEmptySlot(const HandCardData& slot) {
    return slot.cardKey.empty() || slot.cardKey == HandCardData::kNone;
}

// Null when there is no match manager or it has no player for the side, so callers must check.
Ref<Player> PlayerOf(FieldType side) {
    Ref<Player> player;
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    if (root) root->TryGetPlayer(side, player);
    return player;
}

/// The lowest slot cost among the keys that `matches` accepts.
int MinimumSlotCost(const std::array<HandCardData, DeckBase::kHandSize>& hand, auto matches) {
    // Stays at kNoCost when no slot matches; callers must tell that value from a real cost.
    int lowest = DeckBase::kNoCost;
    for (const HandCardData& slot : hand) {
        if (matches(slot.cardKey)) lowest = std::min(lowest, slot.cost);
    }
    return lowest;
}

bool IsBuildingKey(std::string_view key) {
    return StartsWith(key, "C2");
}

/// A key that selects a card type, as the hand queries count them: "C2" buildings, "C" characters (buildings too),
/// "S" spells.
bool MatchesCardType(std::string_view key, ECardType type) {
    switch (type) {
        case ECardType::BuildingCharacter: return IsBuildingKey(key);
        case ECardType::Character: return StartsWith(key, "C");
        case ECardType::Spell: return StartsWith(key, "S");
        default: return false;
    }
}

}  // namespace

bool DeckBase::CreateDeck(EIngameDeckType deckType, FieldType fieldType, std::shared_ptr<DeckBase>& deck) {
    // Cleared first, so a failed call leaves the caller with null and not with an earlier deck.
    deck = nullptr;
    // A deck needs a side; NONE is refused without a log, unlike an unknown deck type below.
    if (fieldType == FieldType::NONE) return false;
    switch (deckType) {
        case EIngameDeckType::Player: deck = std::make_shared<PlayerDeck>(fieldType); return true;
        case EIngameDeckType::AIPlayer: deck = std::make_shared<AIPlayerDeck>(fieldType); return true;
        case EIngameDeckType::MotionTest: deck = std::make_shared<MotionTestDeck>(fieldType); return true;
        default:
            Log::Error("DeckBase : {0}, EIngameDeckType({1}) is not implemented.", "CreateDeck", NameOf(deckType));
            return false;
    }
}

std::shared_ptr<DeckBase> DeckBase::GetDeck(FieldType fieldType) {
    const Ref<PlayerInfo> info = PlayerInfo::GetPlayerInfo(fieldType);
    return info ? info->Deck() : nullptr;
}

bool DeckBase::TryGetDeck(FieldType fieldType, std::shared_ptr<DeckBase>& deck) {
    Ref<PlayerInfo> info;
    PlayerInfo::TryGetPlayerInfo(fieldType, info);
    deck = info ? info->Deck() : nullptr;
    // Tells whether the side has a PlayerInfo, not whether that holds a deck: on true the deck can
    // still be null.
    return static_cast<bool>(info);
}

void DeckBase::PublishDeckCount(std::string_view method, std::string_view missing) const {
    if (const Ref<PlayerInfo> info = PlayerInfo::GetPlayerInfo(ownerFieldType)) {
        info->deckCardCount = DeckCardsCount();
    } else if (ownerFieldType != FieldType::NONE) {
        // A deck without a side has no PlayerInfo to find, so only a real side is worth an error.
        Log::Error("{0} : {1}, PlayerInfo({2}) {3}", "DeckBase", method, NameOf(ownerFieldType), missing);
    }
}

// Goes to the back of the pile without a shuffle, so it is drawn after the cards already there.
void DeckBase::AddCardToDeck(const std::string& key, int level) {
    deck.emplace_back(key, level);
}

void DeckBase::InitDeck(const std::vector<DeckData>& deckDatas) {
    cardLevelByCardKey.clear();
    std::vector<DeckInCardData> working;
    for (const DeckData& entry : deckDatas) {
        // One element for each copy: entries with counts of 2 and 1 give three cards to shuffle.
        for (int copy = 0; copy < entry.cardCount; ++copy) working.emplace_back(entry);
    }
    Random& random = GameManagerBase::MatchRandom();
    while (!working.empty()) {
        // Each round moves a randomly picked card from the rest to the pile's back and erases it
        // from the rest, so every copy lands in the pile exactly once.
        const int index = random.Int(0, static_cast<int>(working.size()));
        deck.push_back(working[index]);
        AddCardLevelByCardKey(working[index].cardKey, working[index].level);
        working.erase(working.begin() + index);
    }
    PublishDeckCount("InitDeck", "is not found.");
}

HandCardData DeckBase::DrawCard(const std::string& /*prevKey*/, bool /*isDiscard*/) {
    DeckInCardData card;
    // Queued cards come first, in the order they were added.
    if (!nextCards.empty()) {
        card = nextCards.front();
        nextCards.pop_front();
        // Takes one card of the same key out of the pile, if there is one, so a queued card that
        // was also in the pile is not drawn a second time. The match is by key alone, whatever the
        // level.
        RemoveCardFromDeck(card.cardKey);
    } else if (deck.empty()) {
        // Pile and queue are both exhausted; the slot is given a default card and the count stays
        // as published.
        return HandCardData();
    } else {
        card = deck.front();
        deck.pop_front();
    }
    HandCardData slot;
    const std::shared_ptr<CardData> record = StorageMaster::TryGetCardData(card.cardKey);
    // A card without a record still leaves the pile, but its slot gets the kNone key and so counts
    // as empty.
    slot.cardKey = record ? record->cardNo : std::string(HandCardData::kNone);
    slot.cardClass = record ? record->cardClass : ECardClass::ECardClass_Normal;
    slot.level = card.level;
    if (card.cardKey.find('S') != std::string::npos) {
        // The cost is read at the card's own level, unlike GetCardCost, which reads level 1. A
        // spell without data costs 0, a character without data the default of CharacterData.
        const std::shared_ptr<const SpellData> spell = StorageMaster::TryGetSpellData(card.cardKey, card.level);
        slot.cost = spell ? spell->cost : 0;
    } else {
        const std::shared_ptr<const CharacterData> character =
            StorageMaster::TryGetCharacterData(card.cardKey, card.level);
        slot.cost = character ? character->cost : CharacterData().cost;
    }
    PublishDeckCount("DrawCard", "is not found.");
    return slot;
}

void DeckBase::InitHandCard() {
    // From here on AddNextCard may put cards straight into empty slots; before the deal it only
    // queues them.
    isDealt = true;
    for (int index = 0; index < kHandSize; ++index) handCard[index] = DrawCard("", false);
    if (NormalGameAIDataRecorder* recorder = InGameManager::RecordingAiData()) {
        recorder->SetPlayerHandCards(ownerFieldType, std::vector<HandCardData>(handCard.begin(), handCard.end()));
    }
    if (Player* player = PlayerOf(ownerFieldType).Get()) {
        // The first deal goes out as one message with the whole hand, where later changes are sent
        // slot by slot.
        player->CallRpcSetAllHandCard(std::vector<HandCardData>(handCard.begin(), handCard.end()));
    } else {
        Log::Error("{0} : {1}, Player({2}) is null reference.", "DeckBase", "InitHandCard", NameOf(ownerFieldType));
    }
    PublishDeckCount("InitHandCard", "is null reference.");
}

void DeckBase::UseCard(int handIdx, bool /*isDiscard*/) {
    if (handIdx < 0 || handIdx >= kHandSize) {
        Log::Error("{0} : {1}, handIdx({2}) out idx", "DeckBase", "UseCard", handIdx);
        return;
    }
    // The new card takes the same index, so the other slots keep theirs. The used card is not put
    // back into the pile here.
    handCard[handIdx] = DrawCard("", false);
    if (NormalGameAIDataRecorder* recorder = InGameManager::RecordingAiData()) {
        recorder->AddPlayerHandCard(ownerFieldType, handIdx, &handCard[handIdx]);
    }
    if (Player* player = PlayerOf(ownerFieldType).Get()) player->CallRpcSetHandCard(handIdx, handCard[handIdx]);
}

// Returns the hand to the pile, shuffles both together and deals anew: three filled slots and five
// pile cards make eight to shuffle. The queue is left alone, so its cards are still dealt first.
void DeckBase::ResetHandCards() {
    std::vector<DeckInCardData> working;
    for (const HandCardData& slot : handCard) {
        // Empty slots are left out, or they would be shuffled in as cards.
        if (!IsEmptySlot(slot)) working.emplace_back(slot.cardKey, slot.level);
    }
    working.insert(working.end(), deck.begin(), deck.end());
    // The pile was copied above and must be emptied before the shuffled cards go in, or each would
    // be there twice.
    deck.clear();
    Random& random = GameManagerBase::MatchRandom();
    while (!working.empty()) {
        const int index = random.Int(0, static_cast<int>(working.size()));
        deck.push_back(working[index]);
        working.erase(working.begin() + index);
    }
    if (NormalGameAIDataRecorder* recorder = InGameManager::RecordingAiData()) {
        const HandCardData marker(std::string(HandCardData::kReset), 1, 1, ECardClass::ECardClass_Normal);
        // The marker is recorded before InitHandCard records the new hand, so the reset comes
        // ahead of it in the recorder's calls.
        recorder->AddPlayerHandCard(ownerFieldType, 0, &marker);
    }
    InitHandCard();
}

// Gives the side an extra card: into the first empty slot once the hand is dealt, else to the end
// of the queue for a later DrawCard. The result tells which happened; off the server nothing
// changes.
DeckBase::AddNextCardResult DeckBase::AddNextCard(const DeckInCardData& cardData, bool /*useAddDeckCardCounting*/) {
    if (!Replication::IsServerActive()) return AddNextCardResult::IsClient;
    if (deckType() == EIngameDeckType::AIPlayer) {
        Log::Info("# AddNextCard Field({0}) CardKey({1}) CardLevel({2})", NameOf(ownerFieldType), cardData.cardKey,
                  cardData.level);
    }
    // Before the deal every slot is due to be overwritten by InitHandCard, so a card placed now
    // would be lost. In the queue it is dealt first.
    if (isDealt) {
        for (int index = 0; index < kHandSize; ++index) {
            if (!IsEmptySlot(handCard[index])) continue;
            handCard[index] = HandCardData(cardData);
            if (Player* player = PlayerOf(ownerFieldType).Get()) player->CallRpcSetHandCard(index, handCard[index]);
            return AddNextCardResult::AddHandCard;
        }
    }
    nextCards.push_back(cardData);
    return AddNextCardResult::AddDeck;
}

// Sends every slot again, empty ones included, so the receiver gets the full hand. Does nothing
// while the side has no player.
void DeckBase::NotifyHandCards() {
    Player* player = PlayerOf(ownerFieldType).Get();
    if (!player) return;
    for (int index = 0; index < kHandSize; ++index) player->CallRpcSetHandCard(index, handCard[index]);
}

// Removes only the copy nearest the front and leaves the published count to the caller; false if
// the pile has none.
bool DeckBase::RemoveCardFromDeck(const std::string& key) {
    const auto found = std::ranges::find(deck, key, &DeckInCardData::cardKey);
    if (found == deck.end()) return false;
    deck.erase(found);
    return true;
}

void DeckBase::AddCardLevelByCardKey(const std::string& key, int level) {
    // The first level stored for a key stays. If copies come at levels 3 and 5, the one shuffled
    // into the pile first decides.
    cardLevelByCardKey.try_emplace(key, level);
}

bool DeckBase::TryGetCardLevelByCardKey(const std::string& key, int& level) const {
    const auto found = cardLevelByCardKey.find(key);
    // On a miss the caller's level is left untouched.
    if (found == cardLevelByCardKey.end()) return false;
    level = found->second;
    return true;
}

void DeckBase::SetHandCard(int handIdx, const HandCardData& card) {
    if (handIdx < 0 || handIdx >= kHandSize) {
        Log::Error("{0} : {1}, HandIdx({2}) out of length", "DeckBase", "SetHandCard", handIdx);
        return;
    }
    // Changes the server-side array alone: no card is drawn and no message sent. NotifyHandCards
    // can pass the hand on.
    handCard[handIdx] = card;
}

// Queries

int DeckBase::HandCardsCount() const {
    return static_cast<int>(
        std::ranges::count_if(handCard, [](const HandCardData& slot) { return !IsEmptySlot(slot); }));
}

int DeckBase::GetHandCardIdx(const std::string& key) const {
    for (int index = 0; index < kHandSize; ++index) {
        if (handCard[index].cardKey == key) return index;
    }
    return -1;
}

bool DeckBase::HaveCardTypeInHandCards(const std::vector<ECardType>& cardTypes) const {
    return std::ranges::any_of(handCard, [&](const HandCardData& slot) {
        return std::ranges::find(cardTypes, GlobalGameData::GetCardType(slot.cardKey)) != cardTypes.end();
    });
}

int DeckBase::GetMinCostOnHandCards() const {
    int lowest = kNoCost;
    for (const HandCardData& slot : handCard) {
        // Takes the cost from the card tables, where GetMinimumHandCardCost uses the cost stored
        // in the slot.
        if (slot.IsUsableCard()) lowest = std::min(lowest, StorageMaster::GetCardCost(slot.cardKey));
    }
    return lowest;
}

int DeckBase::GetMinCostOnDeckCards() const {
    int lowest = kNoCost;
    // Covers the pile alone, neither queue nor hand; an empty pile gives kNoCost.
    for (const DeckInCardData& card : deck) lowest = std::min(lowest, StorageMaster::GetCardCost(card.cardKey));
    return lowest;
}

float DeckBase::GetDeckAvgLevel() const {
    int sum = 0;
    for (const DeckInCardData& card : deck) sum += card.level;
    // An empty pile has a sum of 0 and answers 1, which also keeps the division below from a zero
    // size. Levels 3, 4 and 4 give 11 / 3, about 3.67.
    if (sum < 1) return 1;
    return static_cast<float>(sum) / static_cast<float>(deck.size());
}

int DeckBase::TryGetMaxCostHandCard(int limitCost, HandCardData& maxCostCard,
                                    const std::vector<ECardType>& cardTypes) const {
    int found = -1;
    for (int index = 0; index < kHandSize; ++index) {
        const HandCardData& slot = handCard[index];
        // The limit counts in tenths of a cost point: with 45, a card of cost 4 (40) fits and one
        // of cost 5 (50) does not.
        if (slot.cardKey.empty() || slot.cost * 10 > limitCost) continue;
        const ECardType type = GlobalGameData::GetCardType(slot.cardKey);
        if (std::ranges::find(cardTypes, type) == cardTypes.end()) continue;
        Ref<SpellStone> freeStone;
        // A spell counts only while the side has a stone to take it, so the answer is not a spell
        // that has no place.
        if (type == ECardType::Spell && !SpellStone::TryGetAllocatableSpellStone(ownerFieldType, freeStone)) continue;
        // Strictly greater, so among equal costs the lowest index wins.
        if (found < 0 || slot.cost > handCard[found].cost) found = index;
    }
    maxCostCard = found >= 0 ? handCard[found] : HandCardData();
    return found;
}

int DeckBase::TryGetHandCardByKey(int limitCost, const std::string& cardKey, HandCardData& cardData) const {
    for (int index = 0; index < kHandSize; ++index) {
        // The limit is in tenths here too. A copy that is too dear is passed over, and a later,
        // cheaper slot with the same key can still be found.
        if (handCard[index].cardKey == cardKey && handCard[index].cost * 10 <= limitCost) {
            cardData = handCard[index];
            return index;
        }
    }
    cardData = HandCardData();
    return -1;
}

int DeckBase::GetMinimumHandCardCost() const {
    return MinimumSlotCost(handCard, [](std::string_view key) { return key != HandCardData::kNone; });
}

int DeckBase::GetMinimunHandSpellCardCost() const {
    return MinimumSlotCost(handCard, [](std::string_view key) { return StartsWith(key, "S"); });
}

int DeckBase::GetMinimunHandCharacterCardCost() const {
    // Building keys begin with "C" as well, so the lowest cost may be a building's.
    return MinimumSlotCost(handCard, [](std::string_view key) { return StartsWith(key, "C"); });
}

int DeckBase::GetMinimunHandBuildingCardCost() const {
    return MinimumSlotCost(handCard, [](std::string_view key) { return IsBuildingKey(key); });
}

int DeckBase::GetCardCost(const std::string& key) {
    // Costs are those of level 1, whatever level the side's card has. Keys that begin with neither
    // "C" nor "S" cost 0.
    if (StartsWith(key, "C")) {
        const std::shared_ptr<const CharacterData> character = StorageMaster::TryGetCharacterData(key, 1);
        return character ? character->cost : CharacterData().cost;
    }
    if (StartsWith(key, "S")) {
        const std::shared_ptr<const SpellData> spell = StorageMaster::TryGetSpellData(key, 1);
        return spell ? spell->cost : 0;
    }
    return 0;
}

int DeckBase::GetMinimumCostCardIndexMatchCardType(ECardType type) const {
    int found = -1;
    for (int index = 0; index < kHandSize; ++index) {
        if (!MatchesCardType(handCard[index].cardKey, type)) continue;
        // On equal costs the earlier slot stays. For the Character type the result can be a
        // building.
        if (found < 0 || handCard[index].cost < handCard[found].cost) found = index;
    }
    return found;
}

int DeckBase::GetMaximumCostCardIndexComparativeHaveCost(int haveCost) const {
    int found = -1;
    for (int index = 0; index < kHandSize; ++index) {
        const HandCardData& slot = handCard[index];
        // haveCost is compared in whole cost points, without the factor of ten used above: with 4
        // to spend and characters of cost 3, 4 and 5, the one of cost 4 is chosen. Spells are
        // never picked.
        if (!StartsWith(slot.cardKey, "C") || slot.cost > haveCost) continue;
        if (found < 0 || slot.cost > handCard[found].cost) found = index;
    }
    return found;
}

int DeckBase::GetFirstIndexMatchCardType(ECardType type) const {
    for (int index = 0; index < kHandSize; ++index) {
        if (MatchesCardType(handCard[index].cardKey, type)) return index;
    }
    return -1;
}

bool DeckBase::IsHaveCharacterCardInHand() const {
    // Also true for a hand whose only "C" cards are buildings; IsHaveBuildingCardInHand tells
    // those apart.
    return std::ranges::any_of(handCard, [](const HandCardData& slot) { return StartsWith(slot.cardKey, "C"); });
}

bool DeckBase::IsHaveBuildingCardInHand() const {
    return std::ranges::any_of(handCard, [](const HandCardData& slot) { return IsBuildingKey(slot.cardKey); });
}

bool DeckBase::IsHaveSpellCardInHand() const {
    return std::ranges::any_of(handCard, [](const HandCardData& slot) { return StartsWith(slot.cardKey, "S"); });
}

}  // namespace duelgate
