// The lobby's tutorial: the guided steps after the tutorial match, and the trophy guides after them.

#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/CardUpgradeData_New.h"
#include "game/core/GlobalGameData.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/tutorial/HandUI.h"
#include "game/tutorial/LobbyTutorialPopUp.h"
#include "game/tutorial/WaitForTouch.h"
#include "game/ui/deck/DeckPageSteps.h"
#include "game/ui/deck/DeckPageUI_DeckTab_Collection.h"
#include "game/ui/deck/DeckPageUI_DeckTab_Deck.h"
#include "game/ui/deck/MyCardInfoPopUpUI.h"
#include "game/ui/deck/UIManager_CardDeck.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/StateButtons.h"
#include "game/ui/framework/UIManager_ForwardCanvas.h"
#include "game/ui/lobby/LobbyManager.h"
#include "game/ui/lobby/MainLobbyBars.h"
#include "game/ui/lobby/MainLobbyUI_HomeUI.h"
#include "game/ui/lobby/MainLobbyUI_SlotTrophy.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/popups/EditUserNicknamePopUpUI.h"
#include "game/ui/popups/TrophyPopUps.h"
#include "game/ui/shop/ShopTodayProducts.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "game/ui/shop/UIManager_Shop.h"
#include "platform/log/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"
#include "platform/ui/Canvas.h"

namespace duelgate {

namespace {

using namespace deckpage;

// Shared by the upgrade step and the deck step: the first has the player level this card up, the
// second has them put it into the deck.
constexpr std::string_view kUpgradeCard = "C0003";
// The normal trophy's guide asks for this code in the slot, and the chance guide turns it away, so
// one trophy does not get both guides.
constexpr std::string_view kNormalTrophy = "TRO_0002";
// Serves as two limits in the deck step: the copies of the guided card that the player places by
// hand, and the weight above which an unfilled deck is emptied.
constexpr int kGuidedCopies = 4;
// Used as a bit mask on `subTutorialFlag`: tested before the shop guide starts, OR-ed in when it
// ends.
constexpr int kShop01 = static_cast<int>(ESubTutorialStep::Shop01);
constexpr int kTodaySlots = 4;

// The user's id is part of the key, so that accounts sharing a device keep their own marks: for id
// 42, "DeckSetting" is stored as "DeckSetting_42".
std::string MarkKey(std::string_view name) {
    return Format("{0}_{1}", name, UserInfo::Instance().Id);
}

// Tells whether a step's introduction has been played on this device. The marks live in local
// preferences, apart from the tutorial flag that the backend is sent.
bool IsMarked(std::string_view name) {
    return Preferences::GetInt(MarkKey(name)) == 1;
}

// Called once an introduction's messages have been gone through. An introduction that is broken
// off earlier leaves no mark and plays again from its start.
void Mark(std::string_view name) {
    Preferences::SetInt(MarkKey(name), 1);
}

// A missing screen counts as not shown, and so does one whose parent is inactive. The waits below
// can therefore end when a screen is closed, hidden with its parent or not there at all.
template <class T>
bool IsShown(const Ref<T>& screen) {
    return screen && screen->GetObject()->IsActiveInHierarchy();
}

}  // namespace

// Ties the tutorial flag's steps to their starters. The four lobby steps return false on every
// path, while the trophy guides return true when there is no trophy for them to explain.
void UIManager_MainLobby::BuildTutorialActions() {
    m_TutorialActionDic.emplace(ETutorialStep::Lobby1, [this] { return StartWoodenTrophyTutorial(); });
    m_TutorialActionDic.emplace(ETutorialStep::Lobby2, [this] { return StartCardUpgradeTutorial(); });
    m_TutorialActionDic.emplace(ETutorialStep::Lobby3, [this] { return StartDeckSettingTutorial(); });
    m_TutorialActionDic.emplace(ETutorialStep::Lobby4, [this] { return StartNicknameSubmitTutorial(); });
    m_TutorialActionDic.emplace(ETutorialStep::Completed, [this] { return StartRemainTutorial(); });
    // The two entries cross over on purpose: with one trophy guide completed, the step runs the
    // other one.
    m_TutorialActionDic.emplace(ETutorialStep::ChanceTrophy_Comp, [this] { return StartNormalTrophyTutorial(); });
    m_TutorialActionDic.emplace(ETutorialStep::NormalTrophy_Comp, [this] { return StartChanceTrophyTutorial(); });
    m_TutorialActionDic.emplace(ETutorialStep::RealCompleted, [this] { return StartSubTutorial(); });
}

// The guides switch this panel on around their waits and off before a message that needs a tap. A
// routine that leaves early after switching it on has to switch it off itself.
void UIManager_MainLobby::SetTouchPanel(bool on) {
    if (rankUpdateUIPanel) rankUpdateUIPanel->SetActive(on);
}

// The steps ask this to choose between guiding inside the deck page and pointing at the button
// that leads to it or back from it.
bool UIManager_MainLobby::IsDeckPageOpen() const {
    return isOpenedPage() && curPageName == PAGE_NAME_DECK;
}

// --- The wooden trophy.

bool UIManager_MainLobby::StartWoodenTrophyTutorial() {
    // The step has three stages: the introduction on the first run, then the trophy's info pop-up
    // if it is open, and otherwise the trophy's tile with "Tip1". Without slot data it does
    // nothing.
    const Ref<LobbyDataManager> data = LobbyDataManager::Instance();
    if (!data || !data->GetSlotTrophyData()) return false;
    if (!IsMarked("TrophyTutorial")) {
        // The tile is hidden first, because the introduction brings it in itself after its opening
        // message.
        data->isCreateSlotTrophyUI = false;
        if (lobbySlotTrophyUI) lobbySlotTrophyUI->HideSlotTrophy();
        // A running sequence is stopped before a new one takes its place. Otherwise a repeated
        // call would leave two routines opening and closing the same message box and tips.
        tutorialSequence.Stop();
        tutorialSequence = StartRoutine(WoodenTrophyTutorial());
        return false;
    }
    // The open pop-up lies over the tile, so it takes over the pointing.
    if (IsShown(m_SlotTrophyInfoPopUp)) {
        m_SlotTrophyInfoPopUp->SetTutorialUI();
        return false;
    }
    if (lobbySlotTrophyUI) lobbySlotTrophyUI->SetTutorialUI();
    OpenTip("Tip1");
    return false;
}

// Plays a message, reveals the trophy, plays a second message and ends by pointing at the tile.
// That is the state StartWoodenTrophyTutorial sets up on later calls, so nothing has to be run
// again afterwards.
Routine UIManager_MainLobby::WoodenTrophyTutorial() {
    SetTouchPanel(true);
    co_await Until([this] { return GetObject()->IsActiveInHierarchy(); });
    co_await Seconds(0.5f);
    SetTouchPanel(false);
    co_await ZirMessageTextNo("00034");
    SetTouchPanel(true);
    // The tile appears while the touch panel is on, and gets 1.2 seconds before the next message
    // is prepared.
    if (lobbySlotTrophyUI) lobbySlotTrophyUI->ShowSlotTrophy();
    co_await Seconds(1.2f);
    SetTouchPanel(false);
    // The words ask for a touch on the trophy, so the guide, its words and the notice under them stand clear of the
    // trophy's tile.
    if (m_LobbyTutorialMessage && m_LobbyTutorialBackPanel && lobbySlotTrophyUI) {
        constexpr float kClearance = 24;
        // StandAbove answers how far the message box moved, and the notice is raised by that same
        // distance, which keeps the two together.
        m_LobbyTutorialBackPanel->LiftNotice(
            m_LobbyTutorialMessage->StandAbove(lobbySlotTrophyUI->GetObject(), kClearance));
    }
    co_await ZirMessageTextNo("00002");
    if (lobbySlotTrophyUI) lobbySlotTrophyUI->SetTutorialUI();
    OpenTip("Tip1");
    // Set last: if the routine is stopped before this, the next call hides the trophy and plays
    // the whole introduction again.
    Mark("TrophyTutorial");
}

// --- The card upgrade.

bool UIManager_MainLobby::StartCardUpgradeTutorial() {
    // The step runs for an owned card that is still at level 1 and has enough pieces for its first
    // upgrade. If the upgrade needs 2 pieces, a card with 1 starts nothing and one with 2 does.
    // Once the card has reached level 2 the step stays quiet.
    const Inventory::Record card = UserInfo::Instance().inventory.TryGetData(kUpgradeCard);
    const Ref<LobbyDataManager> data = LobbyDataManager::Instance();
    const auto upgrades = data ? data->GetCardUpgradeData() : nullptr;
    if (!card || card->level != 1 || !upgrades ||
        card->havePieceCount < upgrades->GetNeedUpgradePiece(card->cardClass, 1)) {
        return false;
    }
    // With the deck page open the collection does the pointing, so the lobby's tip is closed
    // first.
    if (IsDeckPageOpen()) {
        if (m_LobbyTutorialTipUI) m_LobbyTutorialTipUI->Close();
        if (const Ref<DeckPageUI_DeckTab> tab = UIManager_CardDeck::FindDeckTab(); tab && tab->CollectionUI()) {
            tab->CollectionUI()->SetTutorialUI();
        }
        return false;
    }
    // After the introduction a call just restores the pointer at the deck page's button and the
    // tip.
    if (IsMarked("UpgradeTutorial")) {
        if (const Ref<SpriteButton> button = deckPageInfo.btn())
            PointHand(foreCanvas_100->GetObject(), button->GetObject());
        OpenTip("Tip3");
        return false;
    }
    tutorialSequence.Stop();
    tutorialSequence = StartRoutine(CardUpgradeTutorial());
    return false;
}

Routine UIManager_MainLobby::CardUpgradeTutorial() {
    // The reward screen may still be open from the step before, and the tips wait until it has
    // closed.
    co_await While([this] { return IsShown(rewardUI); });
    co_await ZirMessageTipNo({"Tip2"});
    if (const Ref<SpriteButton> button = deckPageInfo.btn()) PointHand(button->GetObject(), button->GetObject());
    OpenTip("Tip3");
    // The mark has to be set before the runner is called, since StartCardUpgradeTutorial reads it
    // and would otherwise play the introduction again.
    Mark("UpgradeTutorial");
    SetTutorialUI();
}

// --- The deck.

bool UIManager_MainLobby::StartDeckSettingTutorial() {
    // Leads the player to four copies of the guided card, then lets DeckGuideTutorial fill in the
    // rest. A partly filled deck that weighs more than that is emptied first, so that the guide
    // works from a known state.
    UserInfo& user = UserInfo::Instance();
    Deck& deck = user.GetCurrentDeck();
    // An emptied deck is gone on the backend, so the step goes on as for an empty one.
    bool emptied = false;
    // An unfilled deck of weight 9 is emptied. One of weight 4 or less is kept, and so is a filled
    // one.
    if (deck.NowCardWeight() > kGuidedCopies && !deck.isFilled()) {
        emptied = true;
        const Ref<NetworkManager> hub = NetworkManager::Instance();
        // While another request is running, the removal is sent directly. Otherwise it goes
        // through the queue, between opening and closing the wait screen.
        if (NetworkManager::IsRequesting()) {
            if (hub) hub->AddObjForRequestProcessing("UIManager_MainLobby_Tutorial", Ref<UIManager_MainLobby>(this));
            if (const auto client = Client()) client->RemoveAllCardDeck(UserId(), user.CurrentDeckIndex(), true);
        } else if (hub) {
            // The queue may run this step later, so WhileAlive keeps it from using a lobby that is
            // gone by then.
            hub->EnqueueNA(WhileAlive(this, [this, hub] {
                OpenRequestWait();
                hub->AddObjForRequestProcessing("UIManager_MainLobby_Tutorial", Ref<UIManager_MainLobby>(this));
                if (const auto client = Client()) {
                    client->RemoveAllCardDeck(UserId(), UserInfo::Instance().CurrentDeckIndex(), true);
                }
            }));
            // Closing the wait is a queued step of its own, so that it follows the counted removal
            // request rather than the mere sending of it.
            hub->EnqueueNA([] { CloseRequestWait(); });
            hub->InvokeNA();
        }
    }
    if (!IsMarked("DeckSetting")) {
        tutorialSequence.Stop();
        tutorialSequence = StartRoutine(FirstDeckMessage());
        return false;
    }
    // With 0 to 3 copies the player is guided to add more, with exactly 4 in an unfilled deck the
    // rest is filled in, and with 5 or more, or 4 in a filled deck, there is nothing to do. A deck
    // just emptied counts as 0, whatever the local copy still holds.
    const int guided = emptied ? 0 : deck.GetIncludedCardCount(kUpgradeCard);
    if (guided >= kGuidedCopies) {
        if (guided != kGuidedCopies || deck.isFilled()) return false;
        if (IsDeckPageOpen()) {
            tutorialSequence.Stop();
            tutorialSequence = StartRoutine(DeckGuideTutorial());
            return false;
        }
    } else if (IsDeckPageOpen()) {
        if (m_LobbyTutorialTipUI) m_LobbyTutorialTipUI->Close();
        // The card's info pop-up lies over the collection, so when it is open the guide continues
        // there.
        if (IsShown(mycardInfoPopUp)) {
            mycardInfoPopUp->SetTutorialUI();
        } else if (const Ref<DeckPageUI_DeckTab> tab = UIManager_CardDeck::FindDeckTab(); tab && tab->CollectionUI()) {
            tab->CollectionUI()->SetTutorialUI();
        }
        return false;
    }
    // Reached only with the deck page closed, whether copies are still missing or the rest is to
    // be filled in: both need the page.
    if (const Ref<SpriteButton> button = deckPageInfo.btn())
        PointHand(foreCanvas_100->GetObject(), button->GetObject());
    return false;
}

Routine UIManager_MainLobby::FirstDeckMessage() {
    co_await ZirMessageTextNo("00036");
    // Marked before the runner is called, as StartDeckSettingTutorial would otherwise start this
    // message again.
    Mark("DeckSetting");
    SetTutorialUI();
}

// Explains the deck, inserts the remaining guide cards for the player, and moves the tutorial on
// if the backend took them.
Routine UIManager_MainLobby::DeckGuideTutorial() {
    const Ref<DeckPageUI_DeckTab> tab = UIManager_CardDeck::FindDeckTab();
    if (tab && tab->CollectionUI()) tab->CollectionUI()->CloseCollectHandUI();
    co_await ZirMessageTextNo(true, {"00003", "00004"});
    std::vector<DeckPageUI_DeckTab::TutorialGuideData> rest;
    // Row 0 is left out and the rows after it are inserted: a list of 8 rows sends 7 requests. A
    // missing list, or one with a single row, sends none.
    if (tab && tab->tutorialDeckGuideDatas && tab->tutorialDeckGuideDatas->size() > 1) {
        rest.assign(tab->tutorialDeckGuideDatas->begin() + 1, tab->tutorialDeckGuideDatas->end());
    }
    const int deckIndex = UserInfo::Instance().CurrentDeckIndex();
    // Holds the rows and the deck index by value, because the queue may run its copy after this
    // routine's own variables are gone.
    const auto insertAll = [rest, deckIndex] {
        if (const auto client = Client()) {
            for (const auto& row : rest) client->InsertCardToDeck(UserId(), deckIndex, row.cardKey, row.cardCount);
        }
    };
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    // As with the removal above, a request already under way means sending directly, without the
    // queue or its wait screen.
    if (!NetworkManager::IsRequesting() && hub) {
        hub->EnqueueNA([insertAll] {
            OpenRequestWait();
            insertAll();
        });
        // Runs after the inserts and redraws both halves of the deck tab. The tab is looked up
        // again here, since the page may have been closed or rebuilt in the meantime.
        hub->EnqueueNA([] {
            if (const Ref<DeckPageUI_DeckTab> deckTab = UIManager_CardDeck::FindDeckTab()) {
                if (deckTab->DeckUI()) deckTab->DeckUI()->UpdateDeckView(true);
                if (deckTab->CollectionUI()) deckTab->CollectionUI()->UpdateCollectionView();
            }
            CloseRequestWait();
        });
        hub->InvokeNA();
    } else {
        insertAll();
    }
    SetTouchPanel(true);
    co_await While([] { return NetworkManager::IsRequesting(); });
    // Comes after the wait, when the replies to the inserts are in, and before the flag is read:
    // the test below uses the flag to see whether the step has been passed.
    if (const Ref<LobbyManager> lobby = LobbyManager::Instance()) lobby->SetNextTutorialFlag(false);
    // An insert that the backend refused leaves the deck short: the next runner call tries again.
    if (UserInfo::Instance().tutorialFlag <= static_cast<int>(ETutorialStep::Lobby3)) {
        // This exit must release the touch panel too, or it would stay on after the routine has
        // ended.
        SetTouchPanel(false);
        co_return;
    }
    co_await Seconds(1);
    SetTouchPanel(false);
    co_await ZirMessageTextNo("00051");
    // The flag is past Lobby3 by now, so the runner goes on to a later step.
    SetTutorialUI();
}

// --- The nickname, and the end of the basic tutorial.

bool UIManager_MainLobby::StartNicknameSubmitTutorial() {
    // The nickname is asked for in the lobby, so a player still on the deck page is first pointed
    // to the return button.
    if (IsDeckPageOpen()) {
        if (bottomPannelUI && bottomPannelUI->ReturnBtn()) {
            PointHand(foreCanvas_100->GetObject(), bottomPannelUI->ReturnBtn()->GetObject(), Vec3(0, 1, 0));
        }
        return false;
    }
    // Tested before the mark: a player who already has a nickname goes straight to the completion,
    // even if the request for one was not shown on this device.
    if (!GetUserInfoData().Nickname.empty()) {
        tutorialSequence.Stop();
        tutorialSequence = StartRoutine(CompleteBasicTutorial());
        return false;
    }
    // Once the message has been read, every further call in the lobby opens the edit pop-up, until
    // there is a nickname.
    if (IsMarked("NicknameSubmit")) {
        if (const auto forward = UIManagerBase::GetManager<UIManager_ForwardCanvas>()) {
            // Made from its template the first time it is asked for.
            const auto popUp = forward->AccessUIObject<EditUserNicknamePopUpUI>("EditUserNicknamePopUp");
            if (popUp) popUp->Open();
        }
        return false;
    }
    tutorialSequence.Stop();
    tutorialSequence = StartRoutine(FirstNicknameMessage());
    return false;
}

Routine UIManager_MainLobby::FirstNicknameMessage() {
    co_await ZirMessageTextNo("00052");
    Mark("NicknameSubmit");
    // With the mark set, the runner's next pass through this step opens the edit pop-up.
    SetTutorialUI();
}

// Claims the finishing reward, shows the closing message and the reward screen, and moves the
// tutorial flag on. Without a network manager it ends at once and the step stays as it is.
Routine UIManager_MainLobby::CompleteBasicTutorial() {
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    if (!hub) co_return;
    hub->AddObjForRequestProcessing("UIManager_MainLobby", Ref<UIManager_MainLobby>(this));
    // Sends five requests. From the queue all five are counted; beside a request already under way
    // only the reward is, so the other four do not hold up the wait.
    const auto sendAll = [](bool isCount) {
        const auto client = Client();
        if (!client) return;
        const std::string& id = UserId();
        // The reward is always counted, so that the wait below ends only with its reply.
        client->ConfirmTutorialReward(id, ETutorialRewardType::TUTORIAL_FINISH, true);
        client->RequestLimitedPackageData(id, isCount);
        client->RequestNextTodayUpdateTime(id, isCount);
        client->RequestGetPushOption(id, isCount);
        client->RequestGetSearchableOption(id, isCount);
    };
    if (NetworkManager::IsRequesting()) {
        sendAll(false);
    } else {
        hub->EnqueueNA([sendAll] {
            OpenRequestWait();
            sendAll(true);
        });
        hub->EnqueueNA([] { CloseRequestWait(); });
        hub->InvokeNA();
    }
    co_await While([] { return NetworkManager::IsRequesting(); });
    // Without a confirmed reward there is no message and the flag does not move, so the step can
    // be tried again on a later call.
    if (isTutorialEndRewardConfirmed) {
        // The text's placeholder takes the player's nickname: "Well done, [data1]" would become
        // "Well done, Fox".
        const std::string text =
            Text::Replace(UIText("00008", EUITextType::Tutorial), "[data1]", GetUserInfoData().Nickname);
        co_await ZirMessageText(text);
        if (rewardUI) {
            rewardUI->Open([] {
                const Ref<LobbyDataManager> data = LobbyDataManager::Instance();
                return data && data->ZirRewardWaitCount() > 0;
            });
        }
        if (const Ref<LobbyManager> lobby = LobbyManager::Instance()) lobby->SetNextTutorialFlag(true);
        // Cleared after use, so that another run does not show the message or move the flag again
        // on the strength of this reward.
        isTutorialEndRewardConfirmed = false;
    }
    // The user panel is refreshed, and the navigation started, after the reward screen has closed.
    co_await While([this] { return IsShown(rewardUI); });
    if (homeUI && homeUI->MainUserInfoUI()) homeUI->MainUserInfoUI()->UpdateUI();
    const UserInfo& user = UserInfo::Instance();
    if (GlobalGameData::GetRankRating(GetUserInfoData().currentSeasonRankScore) == ERankRating::BRONZE_5 &&
        user.isCompletedAllTutorial()) {
        // Started as a routine of its own and not kept in `tutorialSequence`, so stopping that
        // sequence does not end it.
        StartRoutine(NewUserNavigation());
    }
}

// --- The trophy guides.

bool UIManager_MainLobby::StartRemainTutorial() {
    // Picks the guide by the trophy at hand: a new trophy comes before the one in the slot. True
    // means that no guide was started.
    const Ref<LobbyDataManager> data = LobbyDataManager::Instance();
    if (!data) return true;
    if (data->GetNewTrophyData()) return StartChanceTrophyTutorial();
    return StartNormalTrophyTutorial();
}

bool UIManager_MainLobby::StartChanceTrophyTutorial() {
    const Ref<LobbyDataManager> data = LobbyDataManager::Instance();
    const auto trophy = data ? data->GetNewTrophyData() : nullptr;
    if (!trophy) return true;
    if (trophy->Guid().empty()) {
        Log::Error("[Error] New trophy guid empty");
        return true;
    }
    // These two kinds get no chance guide, and true tells the caller that nothing was started.
    if (trophy->ItemCode() == "TRO_0001" || trophy->ItemCode() == kNormalTrophy) return true;
    tutorialSequence.Stop();
    tutorialSequence = StartRoutine(ChanceTrophyTutorial());
    return false;
}

// Starts only when the slot holds the normal trophy. An empty slot or another trophy answers true.
bool UIManager_MainLobby::StartNormalTrophyTutorial() {
    const Ref<LobbyDataManager> data = LobbyDataManager::Instance();
    const auto slot = data ? data->GetSlotTrophyData() : nullptr;
    if (!slot || slot->ItemCode() != kNormalTrophy) return true;
    tutorialSequence.Stop();
    tutorialSequence = StartRoutine(NormalTrophyTutorial());
    return false;
}

// Walks through the chance pop-up's tips, waits for the player to close it and then moves the flag
// on.
Routine UIManager_MainLobby::ChanceTrophyTutorial() {
    co_await NextFrame();
    co_await Until([this] { return IsShown(chanceTrophyPopUpUI); });
    co_await Seconds(0.25f);
    // Read again rather than passed in, because the trophy or the tip overlay may have gone while
    // the routine waited for the pop-up.
    const Ref<LobbyDataManager> data = LobbyDataManager::Instance();
    const auto trophy = data ? data->GetNewTrophyData() : nullptr;
    if (!trophy || !m_LobbyTutorialTipUI) co_return;
    const std::string text = Text::Replace(UIText("00042", EUITextType::Tutorial), "[data1]", trophy->Name());
    m_LobbyTutorialTipUI->SetData("Tip9", text);
    m_LobbyTutorialTipUI->Open();
    // The tip stays for at least 0.4 seconds before a touch is waited for.
    co_await Seconds(0.4f);
    co_await WaitForTouch();
    co_await ZirMessageTipNo({"Tip10", "Tip11", "Tip12", "Tip13"});
    // This tip waits for no touch: it stays while the player uses the pop-up and is closed
    // together with it.
    OpenTip("Tip14");
    if (chanceTrophyPopUpUI) chanceTrophyPopUpUI->ChangeText(UIText("00241"));
    co_await While([this] { return IsShown(chanceTrophyPopUpUI); });
    if (m_LobbyTutorialTipUI) m_LobbyTutorialTipUI->Close();
    if (const Ref<LobbyManager> lobby = LobbyManager::Instance()) lobby->SetNextTutorialFlag(true);
    // As at the end of every guide: on to the normal trophy's, when its trophy waits in the slot.
    SetTutorialUI();
}

Routine UIManager_MainLobby::NormalTrophyTutorial() {
    // Waits as long as the slot trophy's creation flag is set. If the lobby data goes away the
    // wait ends as well, rather than hang.
    co_await While([] {
        const Ref<LobbyDataManager> data = LobbyDataManager::Instance();
        return data && data->isCreateSlotTrophyUI;
    });
    // A page was opened during the wait, so the pointers meant for the lobby are taken down. A
    // later call can start the guide again.
    if (isOpenedPage()) {
        CloseTutorialPointers();
        co_return;
    }
    // The info pop-up carries on the guide when it is open, or when its own step has already
    // passed FREE_OPEN. In the second case pointing at the tile again would repeat what has been
    // done.
    if (m_SlotTrophyInfoPopUp &&
        (IsShown(m_SlotTrophyInfoPopUp) || m_SlotTrophyInfoPopUp->CurrTutoStep() > ENormalTrophyTutoStep::FREE_OPEN)) {
        m_SlotTrophyInfoPopUp->SetNormalTrophyTutorial();
        co_return;
    }
    if (lobbySlotTrophyUI) lobbySlotTrophyUI->SetTutorialUI();
    OpenTip("Tip5");
}

void UIManager_MainLobby::CheckViableSubTutorial() {
    // The set bit means that the shop guide has been finished, and it is not started again.
    if ((UserInfo::Instance().subTutorialFlag & kShop01) != 0) return;
    if (!isOpenedPage() || curPageName != PAGE_NAME_SHOP) return;
    // One guide at a time: the reward screen of its own purchase runs the step runner again.
    if (shopTutorialSequence.IsRunning()) return;
    shopTutorialSequence = StartRoutine(TodayProductTutorial());
}

// --- The shop's guide on today's products; slot 0 is the free one.

Routine UIManager_MainLobby::TodayProductTutorial() {
    if (!isOpenedPage() || curPageName != PAGE_NAME_SHOP) co_return;
    const Ref<UIManager_Shop> shop = curPageUIManager().As<UIManager_Shop>();
    if (!shop) co_return;
    co_await Until([shop] { return shop->GetObject()->IsActiveInHierarchy(); });
    SetTouchPanel(true);
    // Requests under way finish first, before the panel is opened and its products are examined.
    co_await While([] { return NetworkManager::IsRequesting(); });
    co_await Seconds(0.5f);
    const Ref<ShopUI_ProductOfTodayPanel> panel = shop->ProductOfTodayPanel();
    if (panel) panel->Open();
    co_await Seconds(1.5f);
    SetTouchPanel(false);
    // Looks the item up on each call instead of keeping it, so the waits below see the panel's
    // current items. A missing panel gives no item, and freeBought then answers false.
    const auto slot = [panel](int index) { return panel ? panel->GetTodayProductSlotItem(index) : nullptr; };
    const auto freeBought = [slot] {
        const Ref<ShopUI_TodayProductItem> free = slot(0);
        return free && free->isBoughtProduct();
    };
    // One bought product is enough to skip the tour of the slots. The guide then resumes at the
    // free product.
    bool anyBought = false;
    for (int index = 0; index < kTodaySlots; ++index) {
        if (const Ref<ShopUI_TodayProductItem> item = slot(index); item && item->isBoughtProduct()) anyBought = true;
    }
    if (!anyBought) {
        co_await ZirMessageTipNo({"Tip15", "Tip16"});
        // Each product in turn, until all have been looked at or the free one is bought.
        for (int index = 0; index < kTodaySlots && !freeBought(); ++index) {
            const Ref<ShopUI_TodayProductItem> item = slot(index);
            if (!item || item->isCheckProduct()) continue;
            PointHand(item->GetObject(), item->GetObject());
            // Either event ends the wait. If it looked at this item alone, buying the free product
            // while the hand points at slot 2 would leave the guide waiting there.
            co_await Until([item, freeBought] { return item->isCheckProduct() || freeBought(); });
            if (const Ref<HandUI> hand = LobbyHandUI()) hand->Close();
        }
    }
    // Without a free product the guide ends here and the bit is not sent, so it can start again
    // another time.
    const Ref<ShopUI_TodayProductItem> free = slot(0);
    if (!free) co_return;
    // If the free product was bought before, no hand is shown, and the wait below ends at once.
    if (!free->isBoughtProduct()) PointHand(free->GetObject(), free->GetObject());
    OpenTip("Tip17");
    co_await Until(freeBought);
    // The last tips wait for the purchase's reward screen, rather than cover it. The reply marks the product bought,
    // and the purchase's next queued step opens that screen.
    co_await While([] { return NetworkManager::IsRequesting(); });
    co_await While([this] { return IsShown(rewardUI); });
    co_await ZirMessageTipNo({"Tip18", "Tip19"});
    CloseTutorialPointers();
    // Several runs of this guide may end one after another: each sends the value with the bit set, so that none of
    // them can clear it by counting past it.
    if (const Ref<NetworkManager> hub = NetworkManager::Instance()) {
        const Ref<LobbyManager> lobby = LobbyManager::Instance();
        // The last two arguments say that this is the sub-tutorial's flag and that the request is
        // counted. The end of the tutorial match passes false for the first of them to set the
        // main flag.
        hub->CommonRequester()->RequestSetTutorialFlag(
            UserId(), UserInfo::Instance().subTutorialFlag | kShop01,
            [lobby](std::string reply) {
                if (lobby) lobby->RecvSubTutorialFlag(std::move(reply));
            },
            true, true);
    }
}

}  // namespace duelgate
