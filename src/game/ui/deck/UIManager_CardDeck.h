#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/Tabs.h"
#include "game/ui/framework/UpdatedIconUI.h"

namespace duelgate {

class DeckPageUI_DeckTab_Collection;
class DeckPageUI_DeckTab_Deck;
class DeckPageUI_EmoticonTab;
class Image;
class Label;
class ITabButton;

/// The deck tab: the current deck above the collection, and the deck-guide table of the deck-setting tutorial.
class DeckPageUI_DeckTab : public UIBase {
public:
    /// How many copies of a card the deck-setting tutorial has the player put in.
    struct TutorialGuideData {
        std::string cardKey;
        int cardCount = 0;
    };

    void Describe(Fields& fields) override;
    void Open() override;
    void Close() override;

    Ref<DeckPageUI_DeckTab_Deck> DeckUI() const { return deckUI; }
    Ref<DeckPageUI_DeckTab_Collection> CollectionUI() const { return collectionUI; }

    /// Empty unless the tutorials were still running when the tab woke.
    std::optional<std::vector<TutorialGuideData>> tutorialDeckGuideDatas;

    /// The first row of the card; else false with an empty key and a count of 5.
    bool TryGetTutorialDeckGuideData(std::string_view cardKey, TutorialGuideData& data) const;

    /// Forgets the card chosen in the deck list and in the collection.
    void CloseAllUI();

protected:
    void OnWake() override;

private:
    Ref<DeckPageUI_DeckTab_Deck> deckUI;
    Ref<DeckPageUI_DeckTab_Collection> collectionUI;
};

/// The deck page of the lobby, with the deck tab and the emoticon tab.
class UIManager_CardDeck : public PageUI_Tab {
public:
    void Describe(Fields& fields) override;

    Ref<DeckPageUI_DeckTab> DeckTab() const { return deckTab; }
    Ref<DeckPageUI_EmoticonTab> EmoticonTab() const { return emoticonTab; }

    /// The deck page's deck tab, if the lobby has a deck page.
    static Ref<DeckPageUI_DeckTab> FindDeckTab();

private:
    Ref<DeckPageUI_DeckTab> deckTab;
    Ref<DeckPageUI_EmoticonTab> emoticonTab;
};

/// An interface manager with nothing of its own.
class UIManager_CardCollection : public UIManagerBase {};

/// A deck slot's tab, lit while its owner's current tab is its own.
class DeckUI_TabButton : public CustomButton {
public:
    void Describe(Fields& fields) override;
    void UpdateUI();

    int tabIndex = 0;

private:
    Ref<Sprite> disableSprite;
    Ref<Sprite> enableSprite;
    Ref<Image> tabImage;
    Ref<Label> tabName;
    Color enableNameColor{1, 1, 1, 1};
    Color disableNameColor{0.5f, 0.5f, 0.5f, 1};
    Ref<Object> targetGo;
    /// The component of `targetGo` that answers `ITabButton`, found at the first refresh.
    Ref<Component> tabInterface;
};

/// The badge of the lobby's deck button: a new card or a new emoticon.
class DeckUpdatedIconUI : public UpdatedIconUI {
public:
    bool IsUpdatedIconUI() const { return isUpdatedNewCard || isUpdatedNewEmo; }
};

}  // namespace duelgate
