/*
 * Shows the current deck as a row of cards with its count and average cost, and lets the player
 * switch or clear it. The cells keep an index and read the key from the current deck when they
 * draw, so the row must be refreshed after each change of deck. Switching and clearing run as
 * queued steps on the network manager: the requests go first, and the last step redraws row and
 * collection and takes the wait screen down. The main-card marker and a small deck widget that
 * plays an animation on a broadcast live here too.
 */
#include "game/ui/deck/DeckPageUI_DeckTab_Deck.h"

#include <cmath>

#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "game/core/UICardData.h"
#include "game/core/UITextManager.h"
#include "game/fx/SoundManager.h"
#include "game/lobby/data/BroadcastManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/tutorial/ETutorialStep.h"
#include "game/ui/deck/CardInfoUI.h"
#include "game/ui/deck/DeckPageSteps.h"
#include "game/ui/deck/DeckPageUI_DeckTab_Collection.h"
#include "game/ui/deck/DeckSliderPopUpUI.h"
#include "game/ui/deck/UIManager_CardDeck.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "game/ui/framework/Scroll.h"
#include "game/ui/lobby/LobbyManager.h"
#include "platform/animation/Animator.h"
#include "platform/object/Fields.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace duelgate {

REGISTER_COMPONENT(LobbyDeckCard);
REGISTER_COMPONENT(LobbyDeckUI_MainCardUI);
REGISTER_COMPONENT(DeckPageUI_DeckTab_Deck);
REGISTER_COMPONENT(CurrrentDeckInfoUI);

namespace {

constexpr std::string_view kClass = "DeckPageUI_DeckTab_Deck";
// Share of the remaining way that the row scrolls in one frame.
constexpr float kGlidePerFrame = 0.2f;
constexpr float kTapVolume = 0.6f;

using namespace deckpage;

// Null while no deck tab is found.
Ref<DeckPageUI_DeckTab_Deck> DeckList() {
    const Ref<DeckPageUI_DeckTab> tab = UIManager_CardDeck::FindDeckTab();
    return tab ? tab->DeckUI() : nullptr;
}

void CloseAllDeckPageUI() {
    if (const Ref<DeckPageUI_DeckTab> tab = UIManager_CardDeck::FindDeckTab()) tab->CloseAllUI();
}

/// "4" for 4, "3.5" for 3.5.
std::string PlainDecimal(float value) {
    // Rounds to whole tenths first, so the test for a plain number works on what will be shown:
    // 3.46 becomes 35 and reads "3.5", 2.96 becomes 30 and reads "3".
    const long tenths = std::lround(value * 10);
    return tenths % 10 == 0 ? ToText(tenths / 10) : Format("{0}.{1}", tenths / 10, std::abs(tenths % 10));
}

}  // namespace

// --- A cell.

void LobbyDeckCard::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("cardInfoUI", cardInfoUI);
    fields.Optional("noticeIcon", noticeIcon);
}

// Keeps the index alone; UpdateUI fetches the key from the deck itself.
void LobbyDeckCard::SetData(int newItemIdx, const std::string&) {
    itemIdx = newItemIdx;
}

// Reads the key at this index anew, so the same cell serves any deck. An index past the deck's
// cards gives an empty key, and then, as for a card without a record, the old face stays.
void LobbyDeckCard::UpdateUI() {
    UserInfo& user = UserInfo::Instance();
    cardkey = user.GetCurrentDeck().GetKeyByIndex(itemIdx);
    if (cardkey.empty()) return;
    const auto record = StorageMaster::Common::TryGetUICardData(cardkey);
    if (!record) return;
    refCardData = record;
    // In the deck the face shows the copies included, where the collection shows the pieces owned.
    const int count = user.GetCurrentDeck().GetIncludedCardCount(cardkey);
    const Ref<LobbyDataManager> lobby = LobbyDataManager::Instance();
    const bool grey = lobby && lobby->isBugCard(cardkey);
    if (noticeIcon) noticeIcon->SetActive(grey);
    const auto owned = user.inventory.TryGetData(cardkey);
    // A card in the deck without an inventory entry is drawn at the level its class begins at.
    const int level = owned ? owned->level : GlobalGameData::GetCardFirstLevel(record->cardClass);
    cardInfoUI->SetData(*record, count, grey, level, CardInfoUI::EStyle::Deck);
}

void LobbyDeckCard::OnPointerDown(const PointerEvent& event) {
    CloseAllDeckPageUI();
    // The press lands on the cell, so it is passed on to stop the row's glide.
    if (const auto list = DeckList()) list->OnPointerDown(event);
}

// A deck must not be edited during matchmaking, so the tap gives a message instead. In the Lobby3
// step it is ignored without one.
void LobbyDeckCard::OnPointerClick(const PointerEvent&) {
    if (LobbyManager::IsMatchmaking()) return ForwardCanvasHelper::ShowMessageByTextNo("00400", 1);
    if (UserInfo::Instance().tutorialFlag == static_cast<int>(ETutorialStep::Lobby3)) return;
    SoundManager::PlayUISfx("SFX_5003", false, kTapVolume);
    const auto list = DeckList();
    if (!list) return;
    // Must come before OnClickDeckCard, which does nothing without a selection.
    list->SetSelectCard(Ref<LobbyDeckCard>(this));
    list->OnClickDeckCard();
}

// --- The main-card marker.

void LobbyDeckUI_MainCardUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("mainCardIcon", mainCardIcon);
    fields.Optional("mainCardIconOffset", mainCardIconOffset);
}

std::string LobbyDeckUI_MainCardUI::mainCardNo() {
    return UserInfo::Instance().MainCardNo();
}

// Hangs the icon on the given cell as its last child. A null target is stored, but the icon stays
// where it is.
void LobbyDeckUI_MainCardUI::SetTargetCard(Ref<Object> target) {
    targetCardGobj = target;
    if (!target) return;
    mainCardIcon->SetParent(target);
    // The icon is already counted as a child here, so the last place is the count less one: a cell
    // that had 5 children now has 6, and the icon goes to 5.
    mainCardIcon->SetSiblingPlace(target->ChildCount() - 1);
    if (const Ref<UiRect> rect = mainCardIcon->GetRect()) {
        // Set after the change of parent, since the offset is meant relative to the new cell.
        rect->SetAnchoredPosition(Vec2(mainCardIconOffset.x, mainCardIconOffset.y));
    }
}

void LobbyDeckUI_MainCardUI::Open() {
    UIBase::Open();
    mainCardIcon->SetActive(true);
}

void LobbyDeckUI_MainCardUI::Close() {
    UIBase::Close();
    mainCardIcon->SetActive(false);
    // Takes the icon back under the marker's own object, so it does not stay behind on a card
    // cell.
    mainCardIcon->SetParent(GetObject());
}

// --- The deck widget.

void CurrrentDeckInfoUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("deckNumber", deckNumber);
}

// Starts listening and plays the animation once straight away, as if a "Deck" message had come.
// OnDisable takes the listener off again, and the two must stay a pair.
void CurrrentDeckInfoUI::OnEnable() {
    BroadcastManager::Instance().RegistListener(BroadcastManager::EKey::UI, this);
    Listen("Deck");
}

void CurrrentDeckInfoUI::OnDisable() {
    BroadcastManager::Instance().UnregistListener(BroadcastManager::EKey::UI, this);
}

// Other messages on the same channel are ignored, and so is "Deck" when the object has no
// animator.
void CurrrentDeckInfoUI::Listen(const std::string& message) {
    if (message != "Deck") return;
    if (const Ref<Animator> animator = FindComponent<Animator>()) animator->Play(kPlayState);
}

// --- The deck list.

void DeckPageUI_DeckTab_Deck::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("scroll", scroll);
    fields.Required("itemTemplate", itemTemplate);
    fields.Required("contentRtf", contentRtf);
    fields.Required("deckCardCount", deckCardCount);
    fields.Required("deckAvgCost", deckAvgCost);
    fields.Required("deckClearBtn", deckClearBtn);
    fields.Optional("tabBtns", tabBtns);
    // The names under which these actions can be bound from the outside; a renamed one breaks such
    // a binding.
    fields.Action("ChangeDeck0", &DeckPageUI_DeckTab_Deck::ChangeDeck0);
    fields.Action("ChangeDeck1", &DeckPageUI_DeckTab_Deck::ChangeDeck1);
    fields.Action("ChangeDeck2", &DeckPageUI_DeckTab_Deck::ChangeDeck2);
}

void DeckPageUI_DeckTab_Deck::OnWake() {
    // The creator needs its parent and template before CreateDeckView asks for cells.
    itemCreator.SetData(contentRtf, itemTemplate);
    itemTemplate->GetObject()->SetActive(false);
    UpdateTabButtonUI();
    deckClearBtn->OnClickEvent.Add(this, &DeckPageUI_DeckTab_Deck::OpenDeckClearPopUp);
    stopLerp = true;
    CreateDeckView();
}

void DeckPageUI_DeckTab_Deck::OnEnable() {
    scroll->SetHorizontalPosition(0);
    // Without this a glide left running when the page was hidden would pull the row away from
    // position 0.
    stopLerp = true;
}

// Glides towards position 1, the opposite end from where OnEnable starts: 0, 0.2, 0.36 and so on.
// It runs until a press or a direct update stops it.
void DeckPageUI_DeckTab_Deck::OnFrame() {
    if (stopLerp) return;
    const float position = scroll->NormalizedPosition().x;
    scroll->SetHorizontalPosition(position + (1 - position) * kGlidePerFrame);
}

void DeckPageUI_DeckTab_Deck::OnPointerDown(const PointerEvent&) {
    stopLerp = true;
}

Deck& DeckPageUI_DeckTab_Deck::GetDeck() {
    return UserInfo::Instance().GetCurrentDeck();
}

int DeckPageUI_DeckTab_Deck::GetCurrentWeight() {
    return GetDeck().NowCardWeight();
}

int DeckPageUI_DeckTab_Deck::GetCurrentTabIndex() const {
    return UserInfo::Instance().CurrentDeckIndex();
}

void DeckPageUI_DeckTab_Deck::UpdateTabButtonUI() {
    for (const Ref<DeckUI_TabButton>& button : tabBtns) {
        if (button) button->UpdateUI();
    }
}

// One cell per different card, not per copy. The average is refreshed here as well because it
// changes with the same cards.
void DeckPageUI_DeckTab_Deck::RefreshRow() {
    itemCreator.UpdateItems(GetDeck().GetIncludedCardNoCount(),
                            [this](int index, Ref<LobbyDeckCard> cell) { UpdateDeckItemUI(index, cell); });
    deckAvgCost->SetText(PlainDecimal(GetDeck().avgDeckCost()));
}

void DeckPageUI_DeckTab_Deck::CreateDeckView() {
    RefreshRow();
    deckCardCount->SetText(Format(kCountFormat, GetCurrentWeight(), Deck::kFullCardCount));
}

// Redraws after a change to the deck. With directScroll false the row then glides to its far end;
// with true it stays where it is.
void DeckPageUI_DeckTab_Deck::UpdateDeckView(bool directScroll) {
    // The selected cell may stand for another card after the refresh, so the selection is dropped
    // first.
    selectedCard = nullptr;
    RefreshRow();
    deckCardCount->SetText(Format(kUpdatedCountFormat, GetCurrentWeight(), Deck::kFullCardCount));
    stopLerp = directScroll;
}

void DeckPageUI_DeckTab_Deck::UpdateDeckItemUI(int itemIdx, Ref<LobbyDeckCard> cell) {
    const std::string key = GetDeck().GetKeyByIndex(itemIdx);
    // An index without a card hides its cell instead of leaving the former card visible.
    if (key.empty()) return cell->Close();
    cell->SetData(itemIdx, key);
    cell->UpdateUI();
    cell->Open();
}

// Scrolls the tapped card into view and opens the slider pop-up for it.
void DeckPageUI_DeckTab_Deck::OnClickDeckCard() {
    if (!selectedCard) return;
    Scroll::ScrollToItem(scroll, selectedCard->GetObject()->GetRect(), false, true);
    const auto page = UIManagerBase::GetManager<UIManager_CardDeck>();
    const Ref<DeckSliderPopUpUI> slider =
        page ? page->AccessUIObject(DeckSliderPopUpUI::kName).As<DeckSliderPopUpUI>() : nullptr;
    if (slider) {
        // Handed over before Open, so that the pop-up has its card when it starts.
        slider->selectCardKey = selectedCard->cardkey;
        slider->Open();
    }
    CloseAllDeckPageUI();
}

// Switches decks in three queued steps: send the new index, fetch that deck's cards, then redraw.
// Refused during matchmaking, while a request is running, before the tutorial is done, or when the
// deck is already the current one. The selection is dropped even if the switch is refused.
void DeckPageUI_DeckTab_Deck::ChangeDeck(int index) {
    selectedCard = nullptr;
    UserInfo& user = UserInfo::Instance();
    if (LobbyManager::IsMatchmaking()) return ForwardCanvasHelper::ShowMessageByTextNo("00399", 1);
    if (NetworkManager::IsRequesting()) return Log::Warning("{0} : {1}, is requesting..", kClass, "ChangeDeck");
    if (index == user.CurrentDeckIndex()) return;
    if (!user.isCompletedAllTutorial()) return ForwardCanvasHelper::ShowMessageByTextNo("00177", 1);
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    // The index is copied into the step, as ChangeDeck may have returned by the time it runs.
    hub->EnqueueNA([index] {
        OpenRequestWait();
        if (const auto client = Client()) client->UpdateSelectedDeckIndex(UserId(), index, true);
    });
    hub->EnqueueNA([] {
        // The current index is read when this step runs, not when it is queued, so it can see what
        // the step before it changed.
        if (const auto client = Client()) client->RequestUserDeck(UserId(), UserInfo::Instance().CurrentDeckIndex());
    });
    // This step uses the page itself, so it is tied to the page's life; the two before it capture
    // nothing of the page.
    hub->EnqueueNA(WhileAlive(this, [this] {
        UpdateDeckView(true);
        scroll->SetHorizontalPosition(0);
        if (const Ref<DeckPageUI_DeckTab> tab = UIManager_CardDeck::FindDeckTab(); tab && tab->CollectionUI()) {
            // The collection's cells show copies in the current deck, so they change with it. Its
            // lists of owned cards do not, and are kept.
            tab->CollectionUI()->UpdateCollectionView();
        }
        UpdateTabButtonUI();
        CloseRequestWait();
    }));
    // The steps are just queued until this call sets them going.
    hub->InvokeNA();
}

void DeckPageUI_DeckTab_Deck::OpenDeckClearPopUp() {
    if (LobbyManager::IsMatchmaking()) return ForwardCanvasHelper::ShowMessageByTextNo("00400", 1);
    if (!UserInfo::Instance().isCompletedAllTutorial()) return ForwardCanvasHelper::ShowMessageByTextNo("00177", 1);
    selectedCard = nullptr;
    const Ref<MessagePopUpUI> question = ForwardCanvasHelper::GetMessagePopUpUI();
    if (!question) return;
    question->SetLabels(UIText("00020"), UIText("00213"));
    // Either button also closes the question.
    question->SetActions(WhileAlive(this, &DeckPageUI_DeckTab_Deck::DeckClear));
    question->Open();
}

// Runs when the question is confirmed. Matchmaking and the tutorial are checked again, because
// time has passed since the question was opened.
void DeckPageUI_DeckTab_Deck::DeckClear() {
    if (LobbyManager::IsMatchmaking()) return ForwardCanvasHelper::ShowMessageByTextNo("00400", 1);
    if (NetworkManager::IsRequesting()) return Log::Warning("{0} : {1}, is requesting..", kClass, "DeckClear");
    // A deck with neither weight nor cards needs no request.
    if (GetDeck().NowCardWeight() == 0 && GetDeck().GetIncludedCardNoCount() == 0) return;
    if (!UserInfo::Instance().isCompletedAllTutorial()) return ForwardCanvasHelper::ShowMessageByTextNo("00177", 1);
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    hub->EnqueueNA([] {
        OpenRequestWait();
        if (const auto client = Client()) {
            client->RemoveAllCardDeck(UserId(), UserInfo::Instance().CurrentDeckIndex(), true);
        }
    });
    // Redraws after the removal step: the row is empty then, and the collection loses its in-deck
    // marks.
    hub->EnqueueNA(WhileAlive(this, [this] {
        UpdateDeckView(true);
        if (const Ref<DeckPageUI_DeckTab> tab = UIManager_CardDeck::FindDeckTab(); tab && tab->CollectionUI()) {
            tab->CollectionUI()->UpdateCollectionView();
        }
        CloseRequestWait();
    }));
    hub->InvokeNA();
}

}  // namespace duelgate
