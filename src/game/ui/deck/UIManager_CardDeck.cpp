/*
 * Runs the lobby's deck page: the tab that joins the current deck with the collection, the page
 * that owns that tab, and the slot buttons that light up for the current tab. Other screens reach
 * the deck tab through FindDeckTab, which goes by way of the registered page manager. While the
 * tutorials are unfinished, the deck tab also carries a table of card counts, loaded once when it
 * wakes. Opening and closing the tab reach into the main lobby manager, for the new-card pop-up
 * and the tutorial display.
 */
#include "game/ui/deck/UIManager_CardDeck.h"

#include "game/lobby/data/UserInfo.h"
#include "game/tutorial/ETutorialStep.h"
#include "game/ui/deck/DeckPageUI_DeckTab_Collection.h"
#include "game/ui/deck/DeckPageUI_DeckTab_Deck.h"
#include "game/ui/deck/DeckPageUI_EmoticonTab.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/shop/RewardItems.h"
#include "platform/object/Fields.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(UIManager_CardDeck);
REGISTER_COMPONENT(UIManager_CardCollection);
REGISTER_COMPONENT(DeckPageUI_DeckTab);
REGISTER_COMPONENT(DeckUI_TabButton);
REGISTER_COMPONENT(DeckUpdatedIconUI);

namespace {

/// Together one full deck: what the deck-setting tutorial has the player put in, card by card.
const std::vector<DeckPageUI_DeckTab::TutorialGuideData> kTutorialDeckGuide = {
    {"C0003", 4}, {"C0005", 3}, {"C0016", 3}, {"C0012", 4}, {"C0001", 4},
    {"C0007", 3}, {"C2002", 3}, {"S0001", 2}, {"S0003", 4},
};

/// The count that the slider allows for a card outside the table.
constexpr int kUnguidedCount = 5;

// The saved flag is a plain int, so the steps are cast for the comparison.
bool IsCardStep(int flag) {
    return flag == static_cast<int>(ETutorialStep::Lobby2) || flag == static_cast<int>(ETutorialStep::Lobby3);
}

}  // namespace

void DeckPageUI_DeckTab::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("deckUI", deckUI);
    fields.Required("collectionUI", collectionUI);
}

void DeckPageUI_DeckTab::OnWake() {
    // Decided once, at waking: finishing the tutorials later does not empty the table of a tab
    // that is already awake. The counts add up to 4+3+3+4+4+3+3+2+4 = 30.
    if (!UserInfo::Instance().isCompletedAllTutorial()) tutorialDeckGuideDatas = kTutorialDeckGuide;
}

bool DeckPageUI_DeckTab::TryGetTutorialDeckGuideData(std::string_view cardKey, TutorialGuideData& data) const {
    if (tutorialDeckGuideDatas) {
        for (const TutorialGuideData& row : *tutorialDeckGuideDatas) {
            if (row.cardKey == cardKey) {
                data = row;
                return true;
            }
        }
    }
    // "C0005" yields its row with 3 and true; an unlisted key ends here with 5 and false, as does
    // any key when there is no table. The output is overwritten in both cases, so nothing of the
    // caller's old value survives.
    data = {"", kUnguidedCount};
    return false;
}

void DeckPageUI_DeckTab::Open() {
    UIBase::Open();
    const auto lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    if (lobby && lobby->NewCardPopUpUI() && lobby->NewCardPopUpUI()->newCardCount() > 0)
        lobby->NewCardPopUpUI()->Open();
}

void DeckPageUI_DeckTab::Close() {
    if (IsCardStep(UserInfo::Instance().tutorialFlag)) {
        // Routines of this tab stop before the lobby sets its tutorial display, so none of them
        // goes on working behind it.
        StopAllRoutines();
        if (const auto lobby = UIManagerBase::GetManager<UIManager_MainLobby>()) lobby->SetTutorialUI();
    }
    UIBase::Close();
}

// Passes the request on to both halves; the tab itself stays open.
void DeckPageUI_DeckTab::CloseAllUI() {
    if (deckUI) deckUI->CloseAllUI();
    if (collectionUI) collectionUI->CloseAllUI();
}

void UIManager_CardDeck::Describe(Fields& fields) {
    PageUI_Tab::Describe(fields);
    fields.Required("deckTab", deckTab);
    fields.Required("emoticonTab", emoticonTab);
}

Ref<DeckPageUI_DeckTab> UIManager_CardDeck::FindDeckTab() {
    const auto page = UIManagerBase::GetManager<UIManager_CardDeck>();
    // Null both without a page and when the page has no deck tab, so callers check the result
    // once.
    return page ? page->DeckTab() : nullptr;
}

void DeckUI_TabButton::Describe(Fields& fields) {
    CustomButton::Describe(fields);
    fields.Optional("tabIndex", tabIndex);
    fields.Optional("disableSprite", disableSprite);
    fields.Optional("enableSprite", enableSprite);
    fields.Optional("tabImage", tabImage);
    fields.Optional("tabName", tabName);
    fields.Optional("enableNameColor", enableNameColor);
    fields.Optional("disableNameColor", disableNameColor);
    fields.Optional("targetGo", targetGo);
}

void DeckUI_TabButton::UpdateUI() {
    // A successful search is kept for later refreshes; an unsuccessful one is repeated at the next
    // call. If several components answer ITabButton, the first one found wins.
    if (!tabInterface && targetGo) {
        for (const Ref<Component>& component : targetGo->FindComponents<Component>()) {
            if (dynamic_cast<const ITabButton*>(component.Get())) {
                tabInterface = component;
                break;
            }
        }
    }
    // The field is typed as a plain Component, hence the second cast to reach the interface.
    const auto* owner = tabInterface ? dynamic_cast<const ITabButton*>(tabInterface.Get()) : nullptr;
    if (!owner) return;
    // With tabIndex 1 and an owner whose current index is 1, the button takes the enabled sprite
    // and colour; once the owner moves to 2, the next refresh gives it the disabled ones.
    const bool isCurrent = owner->GetCurrentTabIndex() == tabIndex;
    if (tabImage) tabImage->SetSprite(isCurrent ? enableSprite : disableSprite);
    if (tabName) tabName->SetColor(isCurrent ? enableNameColor : disableNameColor);
}

}  // namespace duelgate
