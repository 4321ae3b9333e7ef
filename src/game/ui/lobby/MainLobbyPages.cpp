/*
 * Moves the lobby between its home screen and its shop, deck and community pages, and holds the
 * bar components around them. A page opener hands a constant PageRules record and a PageInfo to
 * OpenPage, which runs the refusals, closes the page before, opens the new page's manager and
 * rearranges the home screen, money bar and buttons. CloseCurPage undoes this and brings the home
 * screen back; the return button reaches it by tap or by return key. Both share curPageName and
 * curPageInfo, and the page buttons are redrawn only after these have changed.
 */
#include "game/app/FBManager.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/net/NewGameLiftClientManager.h"
#include "game/net/NetworkManager.h"
#include "game/tutorial/ETutorialStep.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/InputBroadcaster.h"
#include "game/ui/framework/StateButtons.h"
#include "game/ui/framework/Tabs.h"
#include "game/ui/lobby/LobbyManager.h"
#include "game/ui/lobby/MainLobbyBars.h"
#include "game/ui/lobby/MainLobbyUI_HomeUI.h"
#include "game/ui/lobby/MainLobbyUI_SlotTrophy.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/popups/NoticeUIs.h"
#include "game/ui/shop/MyGameMoneyUI.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/ui/Label.h"

namespace duelgate {

// What differs from page to page; OpenPage holds the steps they share and reads this record at
// each point where they part.
struct UIManager_MainLobby::PageRules {
    std::string_view name;
    bool refusedWhileMatching;
    /// Before the tutorial ends: refused always, or only at one flag.
    bool refusedBeforeTutorial;
    // Compared with tutorialFlag only when refusedBeforeTutorial is false. The shop and the
    // community page set that to true, so their 0 is never read.
    int refusedAtFlag;
    // The manager's object is switched on, and a tabbed page gets the default index -1, before
    // Open is called.
    bool activatedFirst;
    std::string_view returnLabel;
    void (MyGameMoneyUI::*placeMoney)();  ///< Null: the bar closes.
    bool refusesWhileRequesting;
};

namespace {

using PageRules = UIManager_MainLobby::PageRules;

constexpr PageRules kShop{UIManager_MainLobby::PAGE_NAME_SHOP,   true, true, 0, true, "00007",
                          &MyGameMoneyUI::ChangePosToShopPageUI, true};
// The deck stays reachable during matchmaking and through the tutorial, except while tutorialFlag
// equals Lobby1.
constexpr PageRules kDeck{UIManager_MainLobby::PAGE_NAME_DECK,     false, false,
                          static_cast<int>(ETutorialStep::Lobby1), false, "00006",
                          &MyGameMoneyUI::ChangePosToPageUI,       true};
// Opens even while a request runs, unlike the two pages above; a caller that needs an idle network
// has to wait for it, as OpenZirInbox does.
constexpr PageRules kCommunity{UIManager_MainLobby::PAGE_NAME_COMMUNITY, true, true, 0, false, "00298", nullptr, false};

constexpr Color kGreyedButton{0.5f, 0.5f, 0.5f, 1};

}  // namespace

// --- The pages.

void UIManager_MainLobby::OpenShopPage() {
    OpenPage(kShop, shopPageInfo);
}
void UIManager_MainLobby::OpenDeckPage() {
    OpenPage(kDeck, deckPageInfo);
}
void UIManager_MainLobby::OpenCommunityPage() {
    OpenPage(kCommunity, communityPageInfo);
}

// The refusals come before any state changes, so a refused call leaves the current page as it was.
// Matchmaking and the tutorial answer with a message to the player, a running request only with a
// log line.
void UIManager_MainLobby::OpenPage(const PageRules& rules, const PageInfo& page) {
    UserInfo& user = UserInfo::Instance();
    if (rules.refusedWhileMatching && LobbyManager::IsMatchmaking())
        return ForwardCanvasHelper::ShowMessageByTextNo("00399", 1);
    // One of two tests applies. The shop asks whether the whole tutorial is done; the deck asks
    // only for one flag, so an unfinished tutorial at another flag lets it through.
    const bool tutorialRefuses =
        rules.refusedBeforeTutorial ? !user.isCompletedAllTutorial() : user.tutorialFlag == rules.refusedAtFlag;
    if (tutorialRefuses) return ForwardCanvasHelper::ShowMessageByTextNo("00177", 1);
    // The button of the page already showing works as a toggle back to the home screen. This
    // stands before the request check, so a page can be closed while a request runs.
    if (curPageName == rules.name) return CloseCurPage(true);
    // A tabbed page refuses to fill itself while a request runs, and would stay blank: the lobby stays as it is.
    if (rules.refusesWhileRequesting && NetworkManager::IsRequesting()) {
        return Log::Warning("{0} : {1}, NetworkManager is requesting..", "UIManager_MainLobby", rules.name);
    }
    if (isOpenedPage()) {
        // False leaves out the tutorial refresh, because this method does its own at the end. The
        // home screen and money bar that CloseCurPage opens are put away again further down.
        CloseCurPage(false);
    } else if (isOpeningPage) {
        return;
    }

    // Set before the manager opens, so that code asking during the opening already sees the new
    // page. The banner queue also pauses on isOpeningPage.
    isOpeningPage = true;
    curPageName = rules.name;
    // Only the address is kept, so the PageInfo must outlive the page; the openers pass members of
    // this class.
    curPageInfo = &page;
    const Ref<UIManagerBase> manager = page.manager();
    if (manager) {
        if (rules.activatedFirst) {
            manager->GetObject()->SetActive(true);
            if (const Ref<PageUI_Tab> tabs = manager.As<PageUI_Tab>()) tabs->SetDefaultPageIndex(-1);
        }
        // Without a manager only a warning is logged and the steps below still run, so the return
        // button appears and leads back.
        manager->Open();
    } else {
        Log::Warning("{0} : {1}, the page {2} is not in the lobby yet", "UIManager_MainLobby", "OpenPage", rules.name);
    }
    if (const Ref<ReturnBtnUI> back = bottomPannelUI->ReturnBtn()) {
        back->SetLabel(UIText(rules.returnLabel));
        back->GetObject()->SetActive(true);
    }
    if (lobbySlotTrophyUI) lobbySlotTrophyUI->Close();
    homeUI->Close();
    if (rules.placeMoney) {
        (myMoneyUI.Get()->*rules.placeMoney)();
    } else {
        myMoneyUI->Close();
    }
    // Puts the four page buttons into the Disable state, so it must run before this page's own
    // button is set to Enable, or the highlight would be lost.
    InitButtomBtns();
    if (const Ref<SpriteButton> button = page.btn()) button->SetButtonState(SpriteButton::EState::Enable);
    isOpeningPage = false;
    SetTutorialUI();
    // Objects that belong to the home screen only; CloseCurPage shows them again. On a change of
    // page they are shown and hidden within one call.
    for (const Ref<Object>& hidden : m_DisableObjs) {
        if (hidden) hidden->SetActive(false);
    }
}

void UIManager_MainLobby::OpenShopCashPage() {
    // As the shop page up to its manager's opening, as it always was; nothing calls it.
    UserInfo& user = UserInfo::Instance();
    if (LobbyManager::IsMatchmaking()) return ForwardCanvasHelper::ShowMessageByTextNo("00399", 1);
    if (!user.isCompletedAllTutorial()) return ForwardCanvasHelper::ShowMessageByTextNo("00177", 1);
    if (curPageName == PAGE_NAME_SHOP) return CloseCurPage(true);
    if (isOpenedPage()) {
        CloseCurPage(false);
    } else if (isOpeningPage) {
        return;
    }
    isOpeningPage = true;
    curPageName = PAGE_NAME_SHOP;
    curPageInfo = &shopPageInfo;
    if (const Ref<UIManagerBase> manager = shopPageInfo.manager()) {
        manager->GetObject()->SetActive(true);
        if (const Ref<PageUI_Tab> tabs = manager.As<PageUI_Tab>()) tabs->SetDefaultPageIndex(-1);
        manager->Open();
    }
}

// Opens the notice window and not a page: curPageName, the return button and the money bar stay
// untouched. A window already visible is not opened twice.
void UIManager_MainLobby::OpenAdvPage() {
    if (noticeUI && !noticeUI->GetObject()->IsActiveInHierarchy()) noticeUI->Open();
}

// Pass false only when another page follows at once and will refresh the tutorial itself. A call
// with no page open logs an error and changes nothing.
void UIManager_MainLobby::CloseCurPage(bool setTutorialUI) {
    if (!isOpenedPage())
        return Log::Error("{0} : {1}, is opened page({2})", "UIManager_MainLobby", "CloseCurPage", false);
    const PageInfo* page = curPageInfo;
    // Cleared before the manager closes, so code that runs during its Close no longer finds this
    // page as the current one.
    curPageName.clear();
    if (page) {
        if (const Ref<UIManagerBase> manager = page->manager()) manager->Close();
        curPageInfo = nullptr;
        if (const Ref<ReturnBtnUI> back = bottomPannelUI->ReturnBtn()) {
            back->SetLabel("");
            back->GetObject()->SetActive(false);
        }
        if (lobbySlotTrophyUI) lobbySlotTrophyUI->Open();
    }
    if (setTutorialUI) SetTutorialUI();
    homeUI->Open();
    myMoneyUI->Open();
    myMoneyUI->ChangePosToHomeUI();
    myMoneyUI->ChangeLayerOrder();
    for (const Ref<Object>& hidden : m_DisableObjs) {
        if (hidden) hidden->SetActive(true);
    }
    // Comes last because the button colour depends on isOpenedPage, which must already reflect the
    // closed page.
    InitButtomBtns();
}

void UIManager_MainLobby::InitButtomBtns() {
    // The second colour is grey while a page is open and white on the home screen, so there both
    // colours are the same.
    const Color disabled = isOpenedPage() ? kGreyedButton : kWhite;
    for (const PageInfo* page : {&adventurePageInfo, &shopPageInfo, &deckPageInfo, &communityPageInfo}) {
        if (const Ref<SpriteButton> button = page->btn()) {
            button->SetButtonState(SpriteButton::EState::Disable, kWhite, disabled);
        }
    }
}

// Finds the lobby through GetManager and not through this. An empty name, a missing lobby or an
// unknown pop-up ends without a message.
void UIManager_MainLobby::OpenPopUp(std::string popUpName) {
    if (NetworkManager::IsRequesting()) {
        return Log::Warning("{0} : {1}, NetworkManager is requesting..", "UIManager_MainLobby", "OpenPopUp");
    }
    if (popUpName.empty()) return;
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    if (!lobby) return;
    if (const Ref<UIBase> screen = lobby->FindUIObject(popUpName)) screen->Open();
}

void UIManager_MainLobby::OpenMyRankInfoPopUp() {
    // The ranking pop-up refuses by itself before the tutorial ends.
    if (const Ref<UIBase> screen = FindUIObject("RankPopUpUI")) screen->Open();
}

void UIManager_MainLobby::OpenMyUserInfoPopUp() {
    if (const Ref<UIBase> screen = FindUIObject("MyInfoPopUpUI")) screen->Open();
}

void UIManager_MainLobby::Notice() {
    ForwardCanvasHelper::ShowMessageByTextNo("00146", 1);
}

// Does nothing for accounts that are not Facebook accounts.
void UIManager_MainLobby::ForTest() {
    if (UserInfo::Instance().accountType == EAccountType::Facebook) FBManager::CreateInstance()->FBShareDialog();
}

// --- The bars.

REGISTER_COMPONENT(ReturnBtnUI);
REGISTER_COMPONENT(MainLobbyUI_BottomPannel);
REGISTER_COMPONENT(MainLobbyUI_TopPannel);
REGISTER_COMPONENT(MainLobbyUI_SelectMark);

void ReturnBtnUI::Describe(Fields& fields) {
    CustomButton::Describe(fields);
    fields.Optional("label", label);
}

void ReturnBtnUI::SetLabel(std::string text) {
    if (label) label->SetText(std::move(text));
}

void ReturnBtnUI::OnWake() {
    CustomButton::OnWake();
    OnClickEvent.Add(this, &ReturnBtnUI::ReturnScene);
}

// OpenPage and CloseCurPage switch this object on and off, so the return key is bound to the
// button just while it is enabled.
void ReturnBtnUI::OnEnable() {
    CustomButton::OnEnable();
    if (const Ref<InputBroadcaster> keys = InputBroadcaster::Instance()) {
        keys->PushReturnActionListener(this, WhileAlive(this, [this] { ReturnScene(); }));
    }
}

void ReturnBtnUI::OnDisable() {
    CustomButton::OnDisable();
    // The entry is removed by the same owner pointer it was pushed with; the two calls must stay
    // paired, or the key would keep a listener of a disabled button.
    InputBroadcaster::PopReturnActionListener(this);
}

void ReturnBtnUI::ReturnScene() {
    if (const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>()) {
        lobby->CloseCurPage(true);
    }
}

void MainLobbyUI_BottomPannel::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("returnBtn", returnBtn);
}

void MainLobbyUI_TopPannel::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("myMoneyUI", myMoneyUI);
    fields.Optional("settingBtn", settingBtn);
    fields.Optional("rankingBtn", rankingBtn);
    fields.Optional("emoticonBtn", emoticonBtn);
    fields.Optional("bgSkinBtn", bgSkinBtn);
    fields.Optional("giftInventoryBtn", giftInventoryBtn);
}

void MainLobbyUI_SelectMark::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("mainLobbyManager", mainLobbyManager);
    fields.Optional("imageScript", imageScript);
    fields.Optional("sceneName", sceneName);
}

}  // namespace duelgate
