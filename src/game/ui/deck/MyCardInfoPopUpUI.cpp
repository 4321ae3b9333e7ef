/*
 * Shows a card from the player's own inventory and lets the player upgrade it, make it the main
 * card or put it in the current deck. Button handlers check their conditions first, then queue
 * network steps on NetworkManager and start them with InvokeNA, with a wait indicator opened in
 * the first step and closed in the second. An upgrade goes on through ShowUpgradeUIFx, which
 * reloads the inventory, shows the before and after screen, and ends in EndUpgradeEffect, where
 * the pop-up takes in the new level. The tutorial flag decides which actions are let through and
 * where the pointing hand goes.
 */
#include "game/ui/deck/MyCardInfoPopUpUI.h"

#include "game/app/EventTrackingHelper.h"
#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "game/core/UICardData.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/BroadcastManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UIMessage.h"
#include "game/tutorial/ETutorialStep.h"
#include "game/tutorial/HandUI.h"
#include "game/ui/deck/CardUpgrade_UFX_UI.h"
#include "game/ui/deck/DeckPageSteps.h"
#include "game/ui/deck/DeckPageUI_DeckTab_Collection.h"
#include "game/ui/deck/DeckPageUI_DeckTab_Deck.h"
#include "game/ui/deck/DeckSliderPopUpUI.h"
#include "game/ui/deck/UIManager_CardDeck.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "game/ui/framework/StateButtons.h"
#include "game/ui/lobby/LobbyManager.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "platform/object/Fields.h"
#include "platform/text/Format.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(MyCardInfoPopUpUI);

namespace {

constexpr std::string_view kClass = "MyCardInfoPopUpUI";
constexpr int kLobbyTutorialEnd = 99;
constexpr std::string_view kTutorialCard = "C0003";

using namespace deckpage;
using EState = ActivatableButton::EState;

// During this step an upgrade is allowed although the tutorial is unfinished, while adding the
// card to the deck is held back.
bool IsUpgradeStep() {
    return UserInfo::Instance().tutorialFlag == static_cast<int>(ETutorialStep::Lobby2);
}

Ref<UIManager_MainLobby> Lobby() {
    return UIManagerBase::GetManager<UIManager_MainLobby>();
}

// Visibility and state are separate: a button can be shown yet disabled, which is why the click
// handlers test State() themselves. A null button is skipped.
void Show(const Ref<ActivatableButton>& button, bool shown, bool enabled) {
    if (!button) return;
    button->SetActive(shown);
    button->SetButtonState(enabled ? EState::Activation : EState::Disabled);
}

}  // namespace

void MyCardInfoPopUpUI::Describe(Fields& fields) {
    CardInfoPopUpUI::Describe(fields);
    fields.Required("m_MainCardBtn", m_MainCardBtn);
    fields.Required("m_UpgradeBtn", m_UpgradeBtn);
    fields.Required("m_UpgradeBtn_Max", m_UpgradeBtn_Max);
    fields.Required("m_UpgradePriceTxt", m_UpgradePriceTxt);
    fields.Required("m_UseBtn", m_UseBtn);
    fields.Optional("m_BottomBtns", m_BottomBtns);
}

void MyCardInfoPopUpUI::OnWake() {
    CardInfoPopUpUI::OnWake();
    m_MainCardBtn->OnClickEvent.Add(this, &MyCardInfoPopUpUI::MainCardSelect);
    m_UpgradeBtn->OnClickEvent.Add(this, &MyCardInfoPopUpUI::UpgradeCard);
    m_UseBtn->OnClickEvent.Add(this, &MyCardInfoPopUpUI::IncludeCardOnDeck);
}

// The user id passed in is ignored, since this pop-up is about the player's own cards. The price
// stays blank until UpdateUI works it out.
void MyCardInfoPopUpUI::SetData(std::string, std::string cardkey, int count, int level, CardInfoUI::EStyle style) {
    CardInfoPopUpUI::SetData(UserId(), std::move(cardkey), count, level, style);
    m_UpgradePriceTxt->SetText("");
}

void MyCardInfoPopUpUI::Open() {
    CardInfoPopUpUI::Open();
    if (!UserInfo::Instance().isCompletedAllTutorial()) {
        if (const Ref<DeckPageUI_DeckTab> tab = UIManager_CardDeck::FindDeckTab(); tab && tab->CollectionUI()) {
            tab->CollectionUI()->CloseCollectHandUI();
        }
    }
    if (m_BottomBtns) m_BottomBtns->SetActive(true);
}

void MyCardInfoPopUpUI::Close() {
    CardInfoPopUpUI::Close();
    if (!UserInfo::Instance().isCompletedAllTutorial()) {
        if (const auto lobby = Lobby()) lobby->SetTutorialUI();
    }
}

void MyCardInfoPopUpUI::UpdateUI() {
    // Cleared first, so that the branches for a missing record and for a finished card leave it
    // off.
    SetShowUpgradeInfo(false);
    // A missing inventory entry is only logged; drawing goes on with the count and level given to
    // SetData.
    if (!UserInfo::Instance().inventory.TryGetData(CardKey())) {
        Log::Error("{0} : {1}, InventoryCardData not found.", kClass, "UpdateUI");
    }
    carddata = StorageMaster::Common::TryGetUICardData(CardKey());
    if (!carddata) {
        Log::Error("{0} : {1}, UICardData not found.", kClass, "UpdateUI");
        Show(m_UpgradeBtn, true, false);
        // Without a record there is no class to price by, so the normal button stays visible but
        // disabled.
        m_UpgradeBtn_Max->SetActive(false);
    } else if (CardLevel() > kTopUpgradeLevel) {
        // The comparison is strict: a card exactly at kTopUpgradeLevel can still be upgraded once,
        // and only the level after it swaps in the max button.
        m_UpgradeBtn->SetActive(false);
        m_UpgradeBtn->SetButtonState(EState::Disabled);
        m_UpgradeBtn_Max->SetActive(true);
    } else {
        const int need = GlobalGameData::GetCardUpgradePiece(carddata->cardClass, CardLevel());
        // A level that the table prices at nothing is below the class's start and has no upgrade.
        SetShowUpgradeInfo(need > 0 && CardCount() >= need);
        m_UpgradePriceTxt->SetText(ToText(GlobalGameData::GetCardUpgradePrice(carddata->cardClass, CardLevel())));
        // Only pieces decide the state: with 10 needed, 10 held enables the button and 9 does not.
        // Magic ink is checked on the tap in UpgradeCard, so an active button can still answer
        // with a message.
        Show(m_UpgradeBtn, true, ShowUpgradeInfo());
        m_UpgradeBtn_Max->SetActive(false);
    }
    CardInfoPopUpUI::UpdateUI();
    SetTutorialUI();
}

// Places the tutorial hand over the button that the current step asks for. Steps other than Lobby2
// and Lobby3 return without touching the hand, as does a pop-up that is not active.
void MyCardInfoPopUpUI::SetTutorialUI() {
    if (!IsActiveInHierarchy()) return;
    const int flag = UserInfo::Instance().tutorialFlag;
    Ref<Object> target;
    // This offset serves the use button; the upgrade button replaces it with one that has no
    // sideways shift.
    Vec3 offset(-1.2f, 0.6f, 0);
    if (flag == static_cast<int>(ETutorialStep::Lobby2)) {
        // The upgrade button once the pieces suffice, else the use button.
        const Inventory::Record card = UserInfo::Instance().inventory.TryGetData(kTutorialCard);
        // The choice rests on the inventory entry of the fixed tutorial card, not on the card
        // being shown, so without that entry no hand appears.
        if (!card) return;
        if (card->havePieceCount >= GlobalGameData::GetCardUpgradePiece(card->cardClass, card->level)) {
            target = m_UpgradeBtn->GetObject();
            offset = Vec3(0, 0.6f, 0);
        } else {
            target = m_UseBtn->GetObject();
        }
    } else if (flag == static_cast<int>(ETutorialStep::Lobby3)) {
        target = m_UseBtn->GetObject();
    } else {
        return;
    }
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    const Ref<HandUI> hand = lobby ? lobby->LobbyHandUI() : nullptr;
    if (!hand) return;
    hand->SetData(lobby->ForeCanvas_100() ? lobby->ForeCanvas_100()->GetObject() : nullptr, target, offset, false);
    hand->Open();
}

// Opens the copy-count slider for this card, or first asks whether to empty a full deck. The
// checks run in order, and the first that fails ends the call, some with a message and some
// silently.
void MyCardInfoPopUpUI::IncludeCardOnDeck() {
    if (NetworkManager::IsRequesting()) {
        return Log::Warning("{0} : {1}, NetworkManager is requesting..", kClass, "IncludeCardOnDeck");
    }
    if (CardKey().empty()) return Log::Error("{0} : {1}, CardKey is null reference.", kClass, "IncludeCardOnDeck");
    if (m_UseBtn->State() == EState::Disabled) return;
    const Ref<LobbyDataManager> lobby = LobbyDataManager::Instance();
    // The upgrade step skips this message and leaves at its own silent return further down.
    if (!IsUpgradeStep() && lobby && lobby->isBugCard(CardKey())) {
        return ForwardCanvasHelper::ShowMessageByTextNo("00072", 1);
    }
    if (LobbyManager::IsMatchmaking()) return ForwardCanvasHelper::ShowMessageByTextNo("00400", 1);
    if (IsUpgradeStep()) return;
    const Deck& deck = UserInfo::Instance().GetCurrentDeck();
    // A full deck needs emptying only when it lacks this card. If the card is already in it, the
    // slider can still change the number of copies.
    if (!deck.isFilled() || deck.HasCard(CardKey())) {
        OpenDeckSliderPopUp();
        // The base Close is called directly, so this class's override and its tutorial refresh are
        // bypassed. It comes after the slider has been given the key, because closing forgets the
        // card.
        return CardInfoPopUpUI::Close();
    }
    const auto main = Lobby();
    const Ref<MessagePopUpUI> question = main ? main->MsgPopUp() : nullptr;
    if (!question) return;
    question->SetLabels(UIText("00020"), UIText("00092"));
    // The answer may come much later, so the callback is tied to the lifetime of this pop-up.
    question->SetActions(WhileAlive(this, &MyCardInfoPopUpUI::OpenDeckSliderPopUpAfterRemoveAllCard));
    question->Open();
}

void MyCardInfoPopUpUI::OpenDeckSliderPopUp() {
    const auto page = UIManagerBase::GetManager<UIManager_CardDeck>();
    const Ref<DeckSliderPopUpUI> slider =
        page ? page->AccessUIObject(DeckSliderPopUpUI::kName).As<DeckSliderPopUpUI>() : nullptr;
    if (!slider) return;
    // The key has to be set before Open, which refuses to run without a card.
    slider->selectCardKey = CardKey();
    slider->Open();
}

void MyCardInfoPopUpUI::RefreshDeckPage() {
    const Ref<DeckPageUI_DeckTab> tab = UIManager_CardDeck::FindDeckTab();
    if (!tab) return;
    // Deck and collection are redrawn independently, so one still updates when the other is
    // absent.
    if (tab->DeckUI()) tab->DeckUI()->UpdateDeckView(false);
    if (tab->CollectionUI()) tab->CollectionUI()->UpdateCollectionView();
}

void MyCardInfoPopUpUI::OpenDeckSliderPopUpAfterRemoveAllCard() {
    // Checked again because another request may have started while the question was on screen.
    if (NetworkManager::IsRequesting()) {
        return Log::Warning("{0} : {1}, NetworkManager is requesting..", kClass,
                            "OpenDeckSliderPopUpAfterRemoveAllCard");
    }
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    // The first step captures nothing from the pop-up: it clears whichever deck is current when
    // the step runs.
    hub->EnqueueNA([] {
        OpenRequestWait();
        if (const auto client = Client()) {
            client->RemoveAllCardDeck(UserId(), UserInfo::Instance().CurrentDeckIndex(), true);
        }
    });
    hub->EnqueueNA(WhileAlive(this, [this] {
        CloseRequestWait();
        RefreshDeckPage();
        // The slider refuses to open while the queue still runs: it opens once the run has ended, and then this
        // pop-up closes, which forgets the card.
        StartRoutine(OpenSliderAfterQueue());
    }));
    hub->InvokeNA();
}

Routine MyCardInfoPopUpUI::OpenSliderAfterQueue() {
    // This routine is started from inside a queue step, so the run has to finish before the slider
    // can open.
    co_await Until(&MyCardInfoPopUpUI::CheckRequesting);
    OpenDeckSliderPopUp();
    CardInfoPopUpUI::Close();
}

// Sends the upgrade request once all checks pass. The result is not shown from here;
// ShowUpgradeUIFx starts that part.
void MyCardInfoPopUpUI::UpgradeCard() {
    if (!carddata) return;
    const int price = GlobalGameData::GetCardUpgradePrice(carddata->cardClass, CardLevel());
    UserInfo& user = UserInfo::Instance();
    // An unfinished tutorial blocks upgrades except in the step that teaches them.
    if (!user.isCompletedAllTutorial() && !IsUpgradeStep()) return ForwardCanvasHelper::ShowMessageByTextNo("00177", 1);
    if (NetworkManager::IsRequesting()) {
        return Log::Warning("{0} : {1}, NetworkManager is requesting..", kClass, "UpgradeCard");
    }
    if (CardKey().empty()) return Log::Error("{0} : {1}, CardKey is null reference.", kClass, "UpgradeCard");
    if (m_UpgradeBtn->State() == EState::Disabled) return;
    // Having exactly the price is enough: at a price of 500, 499 ink is refused and 500 goes
    // through.
    if (user.GetMagicInk() < price) return ForwardCanvasHelper::ShowMessageByTextNo("00074", 1);
    if (LobbyManager::IsMatchmaking()) return ForwardCanvasHelper::ShowMessageByTextNo("00400", 1);
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    // Copied now, so the request names the card that was tapped even if the pop-up shows another
    // by the time the step runs.
    const std::string cardKey = CardKey();
    hub->EnqueueNA(WhileAlive(this, [this, hub, cardKey] {
        OpenRequestWait();
        // Registered before the request is sent, so that the entry is already in place when a
        // reply is handled.
        hub->AddObjForRequestProcessing(std::string(kName), Ref<MyCardInfoPopUpUI>(this));
        if (const auto client = Client()) client->RequestCardUpgrade_New(UserId(), cardKey);
    }));
    // This step does not depend on the pop-up, so the wait indicator is closed even if the pop-up
    // has gone.
    hub->EnqueueNA([] { CloseRequestWait(); });
    hub->InvokeNA();
}

// Returns true when no request is running, the reverse of what the name suggests. The routines
// here use it as their condition to go on.
bool MyCardInfoPopUpUI::CheckRequesting() {
    return !NetworkManager::IsRequesting();
}

// The level tested is the one the pop-up still holds, taken as the level before the upgrade.
void MyCardInfoPopUpUI::ShowUpgradeUIFx() {
    if (CardKey().empty() || CardLevel() > kTopUpgradeLevel) return;
    StartRoutine(UpgradeEffectSequence());
}

Routine MyCardInfoPopUpUI::UpgradeEffectSequence() {
    // Waits for the current run to end before queuing its own steps. The inventory is then fetched
    // again, so that EndUpgradeEffect can read the new level and piece count.
    co_await Until(&MyCardInfoPopUpUI::CheckRequesting);
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    hub->EnqueueNA([] {
        OpenRequestWait();
        if (const auto client = Client()) client->RequestCardInventoryArray(UserId(), true);
    });
    hub->EnqueueNA(WhileAlive(this, [this] {
        CloseRequestWait();
        ShowUpgradeScreen();
    }));
    hub->InvokeNA();
}

// Fills the upgrade screen according to the card's type, opens it, and settles the tutorial step.
// The pop-up's level is treated as the old one: a card held at 4 is shown going from 4 to 5. The
// pop-up itself catches up only when the screen closes.
void MyCardInfoPopUpUI::ShowUpgradeScreen() {
    const auto lobby = Lobby();
    const Ref<CardUpgrade_UFX_UI> screen =
        lobby ? lobby->AccessUIObject(CardUpgrade_UFX_UI::kName).As<CardUpgrade_UFX_UI>() : nullptr;
    const int level = CardLevel();
    const auto onClose = WhileAlive(this, &MyCardInfoPopUpUI::EndUpgradeEffect);
    bool opened = false;
    if (screen && (CardType() == ECardType::BuildingCharacter || CardType() == ECardType::Character)) {
        const Ref<CardInfoUI_Character> unit = CharacterCardInfoUI();
        const auto current = unit ? unit->CharData() : nullptr;
        // Looked up only when the current data exists; if either is missing, the screen is not
        // opened.
        const auto next = current ? StorageMaster::TryGetCharacterData(CardKey(), level + 1) : nullptr;
        if (unit && unit->UiCardData() && current && next) {
            // Changed skills are shown only from even levels, and only those that grow.
            const auto changed = [&](int slot) -> std::optional<CardSkillUIData> {
                auto skill = unit->SkillRecord(slot);
                // For example, going from 4 to 5 passes on the upgradable skills, while going from
                // 5 to 6 passes none.
                if (level % 2 != 0 || !skill || !skill->isUpgradable) return std::nullopt;
                return skill;
            };
            screen->SetUnitCardData(*unit->UiCardData(), *current, *next, changed(0), changed(1), level, level + 1,
                                    onClose);
            opened = true;
        }
    } else if (screen && CardType() == ECardType::Spell) {
        const Ref<CardInfoUI_Spell> spell = SpellCardInfoUI();
        if (spell && spell->SpellCardData()) {
            screen->SetSpellCardData(*spell->SpellCardData(), level, level + 1, onClose);
            opened = true;
        }
    }
    // Tracking and opening both depend on the screen having been filled, so an unsupported card
    // type or missing data skips them.
    if (opened) {
        if (carddata) EventTrackingHelper::UpgradeCardTracking(carddata->cardClass, CardKey(), level + 1);
        screen->Open();
    }
    // Kept outside the check above, so the tutorial moves on even when the screen could not be
    // opened. Resetting the flag means one confirmation advances it at most once.
    if (isConfirmedUpgrade) {
        if (IsUpgradeStep()) {
            if (const Ref<LobbyManager> lobbyManager = LobbyManager::Instance())
                lobbyManager->SetNextTutorialFlag(true);
        }
        isConfirmedUpgrade = false;
    }
    RefreshDeckPage();
}

// Runs when the upgrade screen closes and reloads the pop-up from the inventory. SetData has to
// come before UpdateUI, which works out the price and button state from the stored count and
// level. A card without an entry falls back to 0 pieces and level 1.
void MyCardInfoPopUpUI::EndUpgradeEffect() {
    const auto record = UserInfo::Instance().inventory.TryGetData(CardKey());
    SetData(UserId(), CardKey(), record ? record->havePieceCount : 0, record ? record->level : 1,
            CardInfoUI::EStyle::Inventory);
    UpdateUI();
    if (UserInfo::Instance().tutorialFlag <= kLobbyTutorialEnd) {
        if (const auto lobby = Lobby()) lobby->SetTutorialUI();
    }
    // LobbyCardItemUI ignores this message, as it redraws only on "Info" and "Card".
    BroadcastManager::Instance().Broadcast(BroadcastManager::EKey::UI, {"CollectionCard"});
}

// Makes the shown card the player's main card and closes the pop-up in the second queue step.
// Unlike the other two actions, it is refused throughout the tutorial.
void MyCardInfoPopUpUI::MainCardSelect() {
    if (!UserInfo::Instance().isCompletedAllTutorial()) return ForwardCanvasHelper::ShowMessageByTextNo("00177", 1);
    if (NetworkManager::IsRequesting()) {
        return Log::Warning("{0} : {1}, NetworkManager is requesting..", kClass, "MainCardSelect");
    }
    if (CardKey().empty()) return Log::Error("{0} : {1}, CardKey is null reference.", kClass, "MainCardSelect");
    if (m_MainCardBtn->State() == EState::Disabled) return;
    if (LobbyManager::IsMatchmaking()) return ForwardCanvasHelper::ShowMessageByTextNo("00401", 1);
    // Choosing the card that is already the main one sends no request and simply closes.
    if (CardKey() == UserInfo::Instance().MainCardNo()) return Close();
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    const std::string cardKey = CardKey();
    hub->EnqueueNA([hub, cardKey] {
        OpenRequestWait();
        // The chosen key is stored under this name before the request goes out, so reply handling
        // can find it there.
        hub->AddObjForRequestProcessing("MainCardNo", cardKey);
        if (const auto client = Client()) client->RequestSetUserMainCard(UserId(), cardKey);
    });
    hub->EnqueueNA(WhileAlive(this, [this] {
        CloseRequestWait();
        Close();
    }));
    // The deck tab's open views are closed before the queue starts, without waiting for the
    // outcome.
    if (const Ref<DeckPageUI_DeckTab> tab = UIManager_CardDeck::FindDeckTab()) tab->CloseAllUI();
    hub->InvokeNA();
}

}  // namespace duelgate
