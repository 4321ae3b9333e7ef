#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/CardData.h"
#include "game/ui/framework/UIBase.h"
#include "game/ui/framework/UIItemCreator.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class CustomButton;
class Image;
class InGameUI_CreateCardDeck;
class Label;
class PlayerInfo;
class UiRect;

/// One card of the AI deck builder: its picture and its copies in the deck. A tap or a left click adds a copy, a right
/// click removes one.
class InGameUI_CreateCardDeck_Card : public UIBase, public PointerClickHandler {
public:
    void Describe(Fields& fields) override;
    void SetData(Ref<InGameUI_CreateCardDeck> parent, int index, std::string key, int count);
    void OnPointerClick(const PointerEvent& event) override;

    Ref<InGameUI_CreateCardDeck> parentUI;
    std::string cardKey;
    int idx = 0;
    int cardCount = 0;

protected:
    void OnFrame() override;

private:
    Ref<Image> cardImg;
    Ref<Label> cardCountTxt;
};

/// The developer screen on which a tester builds a deck of up to 30 cards of the whole catalogue and gives it, with a
/// fixed developer profile, to one side of the match as that side's player data.
class InGameUI_CreateCardDeck : public UIBase {
public:
    struct DeckCardInfo {
        std::string cardKey;
        int count = 0;
    };

    static constexpr int kDeckSize = 30;

    /// The copies that a deck may hold of one card, and the level of its deck entry, by the card's class.
    struct ClassRule {
        int copyLimit = 8;
        int level = 1;
    };
    static ClassRule RuleOf(ECardClass cardClass);

    void Describe(Fields& fields) override;

    /// Must come before `Open`.
    void SetData(Ref<PlayerInfo> receiver, std::string fileName);
    void Open() override;

    void CreateCardDeck();
    void ClearCardDeck();
    void SaveToFile();
    void SelectCard(Ref<InGameUI_CreateCardDeck_Card> selectedCard, bool isRemoved);
    void UpdateUI();
    void UpdateItem(int index, Ref<InGameUI_CreateCardDeck_Card> item);

    int GetCurDeckCardCount() const;
    const std::map<std::string, DeckCardInfo>& DeckCardInfos() const { return deckCardInfos; }
    const std::vector<std::shared_ptr<CardData>>& Cards() const { return cards; }
    Ref<Label> CurDeckCardCount() const { return curDeckCardCount; }
    Ref<CustomButton> CreateCardDeckBtn() const { return createCardDeckBtn; }
    Ref<CustomButton> ClearCardDeckBtn() const { return clearCardDeckBtn; }
    Ref<CustomButton> SaveToFileBtn() const { return saveToFileBtn; }

protected:
    void OnWake() override;

private:
    std::vector<std::shared_ptr<CardData>> cards;
    bool isCardsBuilt = false;
    Ref<UiRect> contentRtf;
    Ref<InGameUI_CreateCardDeck_Card> itemTemplate;
    std::optional<UIItemCreator<InGameUI_CreateCardDeck_Card>> itemCreator;
    std::map<std::string, DeckCardInfo> deckCardInfos;
    Ref<Label> curDeckCardCount;
    Ref<CustomButton> createCardDeckBtn;
    Ref<CustomButton> clearCardDeckBtn;
    Ref<CustomButton> saveToFileBtn;
    std::string outputFileName;
    Ref<PlayerInfo> playerInfo;
};

}  // namespace duelgate
