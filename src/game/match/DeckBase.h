#pragma once

#include <array>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/units/FieldType.h"
#include "game/core/ECardType.h"
#include "game/match/DeckData.h"
#include "game/match/HandCardData.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

/// The kind of a side's in-match deck.
NAMED_ENUM(EIngameDeckType, Player, AIPlayer, PlayerTutorial, MotionTest);

/// A side's in-match deck: the shuffled cards not drawn yet, the forced next cards, and the five hand slots. The
/// server owns the real one; the local client keeps a mirror of its own hand.
class DeckBase {
public:
    static constexpr int kHandSize = 5;
    static constexpr int kNoCost = std::numeric_limits<int>::max();

    NAMED_MEMBER_ENUM(AddNextCardResult, IsClient = -1, AddHandCard, AddDeck);

    virtual ~DeckBase() = default;

    /// False for the side NONE and for a kind without a deck.
    static bool CreateDeck(EIngameDeckType deckType, FieldType fieldType, std::shared_ptr<DeckBase>& deck);
    static std::shared_ptr<DeckBase> GetDeck(FieldType fieldType);
    static bool TryGetDeck(FieldType fieldType, std::shared_ptr<DeckBase>& deck);

    /// The side's deck as a `T`, none if it is another kind; true whenever the side has a state.
    template <class T>
    static bool TryGetDeck(FieldType fieldType, std::shared_ptr<T>& deck) {
        std::shared_ptr<DeckBase> any;
        const bool found = TryGetDeck(fieldType, any);
        deck = std::dynamic_pointer_cast<T>(any);
        return found;
    }

    // The virtual operations, in order.

    virtual bool CompareFieldType(FieldType fieldType) const { return ownerFieldType == fieldType; }
    virtual EIngameDeckType deckType() const = 0;
    virtual void AddCardToDeck(const std::string& key, int level);
    virtual void InitDeck(const std::vector<DeckData>& deckDatas);
    virtual void InitHandCard();
    virtual void UseCard(int handIdx, bool isDiscard);
    virtual void NotifyHandCards();
    virtual void ResetHandCards();
    virtual HandCardData DrawCard(const std::string& prevKey, bool isDiscard);

    // Server

    AddNextCardResult AddNextCard(const DeckInCardData& cardData, bool useAddDeckCardCounting);
    bool RemoveCardFromDeck(const std::string& key);
    void AddCardLevelByCardKey(const std::string& key, int level);
    bool TryGetCardLevelByCardKey(const std::string& key, int& level) const;

    // Client

    void SetHandCard(int handIdx, const HandCardData& card);
    const HandCardData& PeekHandCard(int handIdx) const { return handCard[handIdx]; }

    // Counts and queries

    int DeckCardsCount() const { return static_cast<int>(deck.size()); }
    int NextCardsCount() const { return static_cast<int>(nextCards.size()); }
    const DeckInCardData* PeekNextCard() const { return nextCards.empty() ? nullptr : &nextCards.front(); }
    int HandCardsCount() const;
    FieldType OwnerFieldType() const { return ownerFieldType; }
    int GetHandCardIdx(const std::string& key) const;
    int GetCardIndexMatchKey(const std::string& key) const { return GetHandCardIdx(key); }
    bool HaveCardNoInHandCards(const std::string& key) const { return GetHandCardIdx(key) >= 0; }
    bool IsHasCardInHand(const std::string& key) const { return GetHandCardIdx(key) >= 0; }
    bool HaveCardTypeInHandCards(const std::vector<ECardType>& cardTypes) const;
    int GetMinCostOnHandCards() const;
    int GetMinCostOnDeckCards() const;
    float GetDeckAvgLevel() const;
    int TryGetMaxCostHandCard(int limitCost, HandCardData& maxCostCard, const std::vector<ECardType>& cardTypes) const;
    int TryGetHandCardByKey(int limitCost, const std::string& cardKey, HandCardData& cardData) const;
    int GetMinimumHandCardCost() const;
    int GetMinimunHandSpellCardCost() const;
    int GetMinimunHandCharacterCardCost() const;
    int GetMinimunHandBuildingCardCost() const;
    static int GetCardCost(const std::string& key);
    int GetMinimumCostCardIndexMatchCardType(ECardType type) const;
    int GetMaximumCostCardIndexComparativeHaveCost(int haveCost) const;
    int GetFirstIndexMatchCardType(ECardType type) const;
    bool IsHaveCharacterCardInHand() const;
    bool IsHaveBuildingCardInHand() const;
    bool IsHaveSpellCardInHand() const;

protected:
    explicit DeckBase(FieldType ownerFieldType) : ownerFieldType(ownerFieldType) {}

    FieldType ownerFieldType;
    std::deque<DeckInCardData> nextCards;
    std::map<std::string, int> cardLevelByCardKey;
    std::deque<DeckInCardData> deck;
    std::array<HandCardData, kHandSize> handCard;

    /// Until the first deal the slots count as unset, so a given card waits in the forced queue.
    bool isDealt = false;

private:
    /// The deck's count on the side's state, or the error line with `missing` where the side has none.
    void PublishDeckCount(std::string_view method, std::string_view missing) const;
};

/// A human side's deck.
class PlayerDeck final : public DeckBase {
public:
    explicit PlayerDeck(FieldType ownerFieldType) : DeckBase(ownerFieldType) {}
    EIngameDeckType deckType() const override { return EIngameDeckType::Player; }
};

/// The deck kind kept for a tutorial side. The factory makes none: the tutorial plays with a `PlayerDeck` and an
/// `AIPlayerDeck`.
class PlayerTutorialDeck final : public DeckBase {
public:
    explicit PlayerTutorialDeck(FieldType ownerFieldType) : DeckBase(ownerFieldType) {}
    EIngameDeckType deckType() const override { return EIngameDeckType::PlayerTutorial; }
};

}  // namespace duelgate
