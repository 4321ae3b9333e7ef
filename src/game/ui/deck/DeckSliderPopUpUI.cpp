/*
 * Lets the player choose how many copies of one card the current deck holds. The caller sets
 * selectCardKey and then calls Open, which reads inventory and deck to set the slider's range and
 * start value. Buttons and slider meet in UpdateText, which keeps nowCardCount in step with the
 * slider. Apply compares that with preCardCount and queues a request for the difference, followed
 * by a refresh of the deck page. Close clears the key, so the queued steps work on their own copy
 * of it.
 */
#include "game/ui/deck/DeckSliderPopUpUI.h"

#include <algorithm>
#include <cmath>

#include "game/lobby/data/LobbyDataManager.h"
#include "game/tutorial/ETutorialStep.h"
#include "game/tutorial/HandUI.h"
#include "game/ui/deck/DeckPageSteps.h"
#include "game/ui/deck/DeckPageUI_DeckTab_Collection.h"
#include "game/ui/deck/DeckPageUI_DeckTab_Deck.h"
#include "game/ui/deck/UIManager_CardDeck.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "platform/object/Fields.h"
#include "platform/text/Format.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace duelgate {

REGISTER_COMPONENT(DeckSliderPopUpUI);

namespace {

constexpr std::string_view kClass = "DeckSliderPopUpUI";

using namespace deckpage;

bool IsDeckSettingStep() {
    return UserInfo::Instance().tutorialFlag == static_cast<int>(ETutorialStep::Lobby3);
}

// The count starts at 5 and keeps that value when the deck page or its tab cannot be found;
// otherwise the tab's guide data may replace it.
int GuideCount(std::string_view cardKey) {
    DeckPageUI_DeckTab::TutorialGuideData guide;
    guide.cardCount = 5;
    const Ref<UIManager_CardDeck> page = DeckSliderPopUpUI::DeckManager();
    if (const Ref<DeckPageUI_DeckTab> tab = page ? page->DeckTab() : nullptr) {
        tab->TryGetTutorialDeckGuideData(cardKey, guide);
    }
    return guide.cardCount;
}

void RerunLobbyTutorial() {
    if (const auto lobby = UIManagerBase::GetManager<UIManager_MainLobby>()) lobby->SetTutorialUI();
}

}  // namespace

Ref<UIManager_CardDeck> DeckSliderPopUpUI::DeckManager() {
    return UIManagerBase::GetManager<UIManager_CardDeck>();
}

void DeckSliderPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Required("curCountTxt", curCountTxt);
    fields.Required("maxCountTxt", maxCountTxt);
    fields.Required("m_IncreaseBtn", m_IncreaseBtn);
    fields.Required("m_DecreaseBtn", m_DecreaseBtn);
    fields.Required("m_ApplyBtn", m_ApplyBtn);
    fields.Required("m_ExcludeBtn", m_ExcludeBtn);
}

void DeckSliderPopUpUI::OnWake() {
    PopUpUI::OnWake();
    m_IncreaseBtn->OnClickEvent.Add(this, &DeckSliderPopUpUI::ValueIncrease);
    m_DecreaseBtn->OnClickEvent.Add(this, &DeckSliderPopUpUI::ValueDecrease);
    m_ApplyBtn->OnClickEvent.Add(this, &DeckSliderPopUpUI::Apply);
    m_ExcludeBtn->OnClickEvent.Add(this, &DeckSliderPopUpUI::ExcludeCard);
}

// Finds the slider on first use, even in an inactive child, and subscribes in the same branch, so
// the callback is added once. Reach the slider through this method, as the field may still be
// null.
Ref<Slider> DeckSliderPopUpUI::SliderScript() {
    if (!sliderScript) {
        sliderScript = FindInChildren<Slider>(Inactive::Include);
        if (sliderScript) sliderScript->onChanged.Add(this, [this](float) { UpdateText(); });
    }
    return sliderScript;
}

// Both refusals come before PopUpUI::Open, so nothing is shown. InfoUpdate follows it because it
// may have to close the pop-up again.
void DeckSliderPopUpUI::Open() {
    if (selectCardKey.empty()) return Log::Error("{0} : {1}, selectCardKey is null reference", kClass, "Open");
    if (NetworkManager::IsRequesting())
        return Log::Warning("{0} : {1}, NetworkManager is requesting..", kClass, "Open");
    PopUpUI::Open();
    InfoUpdate();
}

void DeckSliderPopUpUI::InfoUpdate() {
    UserInfo& user = UserInfo::Instance();
    const auto owned = user.inventory.TryGetData(selectCardKey);
    if (!owned) {
        Log::Error("{0} : {1}, card not found from inventory", kClass, "InfoUpdate");
        return Close();
    }
    // A count of 0 passes this test and gives a slider that cannot leave 0.
    if (owned->haveCardCount < 0) {
        Log::Error("{0} : {1}, selectedCard(key : {2}) is not activated", kClass, "InfoUpdate", selectCardKey);
        return Close();
    }
    const Deck& deck = user.GetCurrentDeck();
    preCardCount = deck.GetIncludedCardCount(selectCardKey);
    const int free = Deck::kFullCardCount - deck.NowCardWeight();
    // The limit is the smallest of the class maximum, the copies owned, and the copies already in
    // the deck plus the free room. The deck's own copies are added back because its weight already
    // includes them. With a full count of 30, a weight of 28, one copy in the deck, four owned and
    // a class maximum of 5, this is min(5, 4, 1 + 2) = 3.
    const int most = std::min({Deck::HaveOneCardMaxCount(owned->cardClass), owned->haveCardCount, preCardCount + free});
    const Ref<Slider> slider = SliderScript();
    // An overfull deck can make the limit negative; the floor of 0 keeps the range from turning
    // upside down.
    slider->SetRange(0, static_cast<float>(std::max(most, 0)));
    // Set after the range, since the slider's change callback writes this field too.
    nowCardCount = preCardCount;
    slider->SetValue(static_cast<float>(nowCardCount));
    // Tested before the automatic increase below, so the button reflects copies that are really in
    // the deck and not the proposed one.
    m_ExcludeBtn->SetActive(nowCardCount > 0);
    // A card not yet in the deck starts at 1 if there is room, so Apply adds a copy without
    // further taps.
    if (slider->Value() <= 0) ValueIncrease();
    UpdateText();
}

void DeckSliderPopUpUI::ValueIncrease() {
    const Ref<Slider> slider = SliderScript();
    if (slider->Value() < slider->Max()) {
        // In the deck setting step the plus button stops at the guide's count: with a guide of 3,
        // a tap at 3 only refreshes the texts.
        if (IsDeckSettingStep() && slider->Value() >= static_cast<float>(GuideCount(selectCardKey))) {
            UpdateText();
        } else {
            slider->SetValue(slider->Value() + 1);
        }
    }
    UpdateText();
}

void DeckSliderPopUpUI::ValueDecrease() {
    const Ref<Slider> slider = SliderScript();
    if (slider->Value() > slider->Min()) slider->SetValue(slider->Value() - 1);
    UpdateText();
}

void DeckSliderPopUpUI::UpdateText() {
    const Ref<Slider> slider = SliderScript();
    nowCardCount = static_cast<int>(std::lround(slider->Value()));
    // Snaps a dragged slider to whole copies, so 2.4 becomes 2 and 2.5 becomes 3. Setting the
    // value can call this method again through onChanged, but the value is whole by then and the
    // second pass skips this line.
    if (slider->Value() != static_cast<float>(nowCardCount)) slider->SetValue(static_cast<float>(nowCardCount));
    curCountTxt->SetText(ToText(nowCardCount));
    maxCountTxt->SetText(ToText(static_cast<int>(slider->Max())));
    if (!IsDeckSettingStep()) return;
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    const Ref<HandUI> hand = lobby ? lobby->LobbyHandUI() : nullptr;
    if (!hand) return;
    // The hand is closed and opened again on each change, because its target may switch between
    // the two buttons.
    hand->Close();
    const Ref<Object> parent = lobby->ForeCanvas_100() ? lobby->ForeCanvas_100()->GetObject() : nullptr;
    // The plus button until the guide's count is reached, then apply.
    if (nowCardCount < GuideCount(selectCardKey) && slider->Value() < slider->Max()) {
        hand->SetData(parent, m_IncreaseBtn->GetObject(), Vec3(-0.2f, 0, 0), true);
    } else {
        // Also reached when the slider is at its end below the guide's count: with a guide of 3
        // and a maximum of 2, the plus button could do no more at 2.
        hand->SetData(parent, m_ApplyBtn->GetObject(), Vec3(0), true);
    }
    hand->Open();
}

// Redraws the deck row and the collection together, as a change in the deck affects both. It uses
// no pop-up state, so the queued steps can call it after the pop-up has closed.
void DeckSliderPopUpUI::RefreshDeckPage(bool directScroll) {
    const Ref<DeckPageUI_DeckTab> tab = UIManager_CardDeck::FindDeckTab();
    if (!tab) return;
    if (tab->DeckUI()) tab->DeckUI()->UpdateDeckView(directScroll);
    if (tab->CollectionUI()) tab->CollectionUI()->UpdateCollectionView();
}

void DeckSliderPopUpUI::Apply() {
    if (NetworkManager::IsRequesting())
        return Log::Warning("{0} : {1}, NetworkManager is requesting..", kClass, "Apply");
    const Ref<LobbyDataManager> lobby = LobbyDataManager::Instance();
    if (lobby && lobby->isBugCard(selectCardKey)) return ForwardCanvasHelper::ShowMessageByTextNo("00072", 1);
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    // The copy is needed because Close at the end clears selectCardKey, while the queued steps may
    // still have to run.
    const std::string cardKey = selectCardKey;
    if (nowCardCount > preCardCount) {
        // Only the difference is sent: going from 1 to 3 copies inserts 2, and going from 3 to 1
        // in the branch below removes 2.
        const int change = nowCardCount - preCardCount;
        const bool wasInDeck = preCardCount > 0;
        Log::Info("Prev CardCount = {0}", wasInDeck ? "True" : "False");
        hub->EnqueueNA([cardKey, change] {
            OpenRequestWait();
            if (const auto client = Client()) {
                client->InsertCardToDeck(UserId(), UserInfo::Instance().CurrentDeckIndex(), cardKey, change);
            }
        });
        hub->EnqueueNA([wasInDeck] {
            // The scroll flag is true only if the card already had copies in the deck; a newly
            // added card passes false.
            RefreshDeckPage(wasInDeck);
            // Close runs the lobby tutorial too, but this call comes after the deck page has been
            // refreshed.
            if (IsDeckSettingStep()) RerunLobbyTutorial();
            CloseRequestWait();
        });
    } else if (nowCardCount < preCardCount) {
        const int change = preCardCount - nowCardCount;
        hub->EnqueueNA([cardKey, change] {
            OpenRequestWait();
            if (const auto client = Client()) {
                client->RemoveCardToDeck(UserId(), UserInfo::Instance().CurrentDeckIndex(), cardKey, change);
            }
        });
        hub->EnqueueNA([] {
            RefreshDeckPage(true);
            if (IsDeckSettingStep()) RerunLobbyTutorial();
            CloseRequestWait();
        });
    } else {
        // An unchanged count needs no request, so the pop-up just closes.
        return Close();
    }
    hub->InvokeNA();
    Close();
}

void DeckSliderPopUpUI::ExcludeCard() {
    if (NetworkManager::IsRequesting()) {
        return Log::Warning("{0} : {1}, NetworkManager is requesting..", kClass, "ExcludeCard");
    }
    // A hidden button means that the card had no copies in the deck when the pop-up opened, so
    // there is nothing to take out.
    if (!m_ExcludeBtn->IsActiveInHierarchy()) return;
    const std::string cardKey = selectCardKey;
    // The number comes from the deck and not from the slider, so all copies go wherever the slider
    // stands.
    const int copies = UserInfo::Instance().GetCurrentDeck().GetIncludedCardCount(cardKey);
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    hub->EnqueueNA([cardKey, copies] {
        OpenRequestWait();
        if (const auto client = Client()) {
            client->RemoveCardToDeck(UserId(), UserInfo::Instance().CurrentDeckIndex(), cardKey, copies);
        }
    });
    hub->EnqueueNA([] {
        CloseRequestWait();
        RefreshDeckPage(true);
    });
    hub->InvokeNA();
    Close();
}

// With the key cleared, the next Open is refused until a caller sets a card again. While the
// tutorial is unfinished, closing also runs the lobby's tutorial display again.
void DeckSliderPopUpUI::Close() {
    selectCardKey.clear();
    PopUpUI::Close();
    if (!UserInfo::Instance().isCompletedAllTutorial()) RerunLobbyTutorial();
}

}  // namespace duelgate
