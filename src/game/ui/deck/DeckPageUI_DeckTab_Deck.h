#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/lobby/data/Listener.h"
#include "game/ui/framework/TabButtons.h"
#include "game/ui/framework/UIBase.h"
#include "game/ui/framework/UIItemCreator.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class CardInfoUI;
class CustomButton;
class Deck;
class DeckUI_TabButton;
class Image;
class Label;
class ScrollView;
class UiRect;
struct UICardData;

/// One card of the deck row, with its copies.
class LobbyDeckCard : public UIBase, public PointerDownHandler, public PointerClickHandler {
public:
    void Describe(Fields& fields) override;
    void SetData(int newItemIdx, const std::string& cardKey);
    void UpdateUI();
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

    int itemIdx = 0;
    std::string cardkey;
    std::shared_ptr<UICardData> refCardData;
    Ref<CardInfoUI> CardInfo() const { return cardInfoUI; }

private:
    Ref<CardInfoUI> cardInfoUI;
    Ref<Image> noticeIcon;
};

/// The marker of the player's main card, which moves onto the collection cell of that card.
class LobbyDeckUI_MainCardUI : public UIBase {
public:
    void Describe(Fields& fields) override;
    static std::string mainCardNo();
    void SetTargetCard(Ref<Object> target);
    void Open() override;
    void Close() override;
    Ref<Object> TargetCardGobj() const { return targetCardGobj; }

private:
    Ref<Object> mainCardIcon;
    Vec3 mainCardIconOffset{0};
    Ref<Object> targetCardGobj;
};

/// A deck widget that plays its animation when the message bus says "Deck".
class CurrrentDeckInfoUI : public UIBase, public IListener<std::string> {
public:
    /// The state of its animator that it plays.
    static constexpr std::string_view kPlayState = "play";

    void Describe(Fields& fields) override;
    void Listen(const std::string& message) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Label> deckNumber;
};

/// The current deck: a row of its cards with their copies, its count of 30 and its average cost, the deck slots and
/// the button that empties it.
class DeckPageUI_DeckTab_Deck : public UIBase, public ITabButton, public PointerDownHandler {
public:
    static constexpr std::string_view kCountFormat = "<color=#FFFFFFFF>{0}</color><color=#626262FF>/{1}</color>";
    static constexpr std::string_view kUpdatedCountFormat = "<color=#FFB13CFF>{0}</color><color=#626262FF>/{1}</color>";

    void Describe(Fields& fields) override;

    Ref<LobbyDeckCard> selectedCard;
    void SetSelectCard(Ref<LobbyDeckCard> card) { selectedCard = card; }
    void InitSelectCard() { selectedCard = nullptr; }
    void CloseAllUI() { selectedCard = nullptr; }

    static Deck& GetDeck();
    static int GetCurrentWeight();
    int GetCurrentTabIndex() const override;
    void UpdateTabButtonUI();

    void CreateDeckView();
    void UpdateDeckView(bool directScroll);
    void UpdateDeckItemUI(int itemIdx, Ref<LobbyDeckCard> cell);

    /// A deck slot's button; the scene binds each with its index.
    void ChangeDeck(int index);
    void OpenDeckClearPopUp();
    void DeckClear();
    void OnClickDeckCard();
    void OnPointerDown(const PointerEvent& event) override;

    bool stopLerp = true;
    Ref<Label> DeckCardCount() const { return deckCardCount; }

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    void RefreshRow();
    void ChangeDeck0() { ChangeDeck(0); }
    void ChangeDeck1() { ChangeDeck(1); }
    void ChangeDeck2() { ChangeDeck(2); }

    Ref<ScrollView> scroll;
    Ref<LobbyDeckCard> itemTemplate;
    Ref<UiRect> contentRtf;
    UIItemCreator<LobbyDeckCard> itemCreator;
    Ref<Label> deckCardCount;
    Ref<Label> deckAvgCost;
    Ref<CustomButton> deckClearBtn;
    std::vector<Ref<DeckUI_TabButton>> tabBtns;
};

}  // namespace duelgate
