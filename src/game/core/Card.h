#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/core/CardData.h"
#include "platform/object/Ref.h"

// The older card model. New code uses `CardData` and `CardUpgradeData_New`.
namespace duelgate {

class UserInfo;

struct CharacterCardData : CardData {
    std::string characterNo;
};

struct SpellCardData : CardData {
    std::string spellNo;
};

class CardDataNullException : public std::logic_error {
public:
    CardDataNullException() : std::logic_error("할당되지 않은 CardData에 접근하였습니다.") {}
};

class Card {
public:
    virtual ~Card() = default;

    /// Throws `CardDataNullException` if the card has no record.
    CardData& commonData() const;

    /// From 1 for a normal card to 4 for a legend.
    int Weight() const;

protected:
    explicit Card(std::shared_ptr<CardData> cardData) : cardData(std::move(cardData)) {}

private:
    std::shared_ptr<CardData> cardData;
};

class CharacterCard : public Card {
public:
    explicit CharacterCard(std::shared_ptr<CharacterCardData> data) : Card(std::move(data)) {}
    CharacterCardData& Data() const { return dynamic_cast<CharacterCardData&>(commonData()); }
};

class SpellCard : public Card {
public:
    explicit SpellCard(std::shared_ptr<SpellCardData> data) : Card(std::move(data)) {}
    SpellCardData& Data() const { return dynamic_cast<SpellCardData&>(commonData()); }
};

class CardListener {
public:
    static CardListener& GetInst();

    // Both answer whether the list changed.
    bool InserListener(std::shared_ptr<Card> card);
    bool RemoveListener(const std::shared_ptr<Card>& card);

    /// A card holds nothing that could be out of date.
    void CallCardInfoUpdate() const {}

private:
    std::vector<std::shared_ptr<Card>> list;
    Ref<UserInfo> userInfoScrip;
};

struct CardCollectionData {
    std::string CardNo;
    int CurrentFatigability = 0;
    int CostBlackInk = 0;
};

/// What the upgrade to one level costs. An unknown class is logged and pays as a normal card.
struct CardUpgradeData {
    int GetCount(ECardClass cardClass) const;
    int GetPrice(ECardClass cardClass) const;

    int UpgradeLevel = 0;
    int CardCount_Normal = 0;
    int CardCount_Rare = 0;
    int CardCount_Hero = 0;
    int CardCount_Legend = 0;
    int Price_Normal = 0;
    int Price_Rare = 0;
    int Price_Hero = 0;
    int Price_Legend = 0;
};

}  // namespace duelgate
