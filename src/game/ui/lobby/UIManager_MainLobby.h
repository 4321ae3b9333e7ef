#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/ERankRating.h"
#include "game/lobby/data/Listener.h"
#include "game/lobby/data/UserClientInfo.h"
#include "game/lobby/data/UserInfoData.h"
#include "game/tutorial/ETutorialStep.h"
#include "game/ui/framework/UIManagerBase.h"

namespace duelgate {

class AdventureNoticeUI;
class BackgroundPannelUI;
class Canvas;
class CardInfoPopUpUI;
class ChanceTrophyPopUpUI;
class CommuUpdatedIconUI;
class ChatPageUpdatedIconUI;
class DeckUpdatedIconUI;
class HandUI;
class InfoPopUpUI;
class LobbyMatchBtn;
class LobbyTutorialPopUp;
class LobbyTutorialUI_BackPanel;
class LobbyTutorialUI_Message;
class MainLobbyUI_BottomPannel;
class MainLobbyUI_HomeUI;
class MainLobbyUI_LayeredUI;
class MainLobbyUI_SlotTrophy;
class MatchingPopUpUI;
class MessagePopUpUI;
class MyCardInfoPopUpUI;
class MyGameMoneyUI;
class NewCardPopUpUI;
class QuestPopUpUI;
class QuestPopUpUI_Daily;
class QuestPopUpUI_Growth;
class RankUpdatePopUpUI;
class RankUpdateUI_New;
class SlotTrophyInfoPopUpUI;
class SpriteButton;
class TakeRewardUI;
class UiRect;
class UpdatedIconUI;
class UIManager_ForwardCanvas;
class WaitFriendMatchUI;

/// What the lobby's interface hands out about the player it shows.
class IUserProfile {
public:
    virtual ~IUserProfile() = default;
    virtual UserInfoData GetUserInfoData() = 0;
};

/// The interface of the lobby: its canvases, the home screen and its tiles, the four pages of the bottom bar, the
/// badges and the lobby's pop-ups. It runs the lobby's start (a stored invitation, the requests, the home screen), then
/// shows what happened while the player was away, one thing after another. Every lobby screen finds it with
/// `UIManagerBase::GetManager`.
class UIManager_MainLobby : public UIManagerBase,
                            public IListener<std::string>,
                            public IListener<EUserInfoType>,
                            public IListener<EConfirmDateType>,
                            public IUserProfile {
public:
    /// One page of the bottom bar: its button, and the page's own interface.
    struct PageInfo {
        void Describe(Fields& fields);
        Ref<SpriteButton> btn() const { return m_Btn; }
        Ref<UIManagerBase> manager() const { return m_Manager; }

        Ref<SpriteButton> m_Btn;
        Ref<UIManagerBase> m_Manager;
    };

    /// How a page differs from the others as it opens.
    struct PageRules;

    static constexpr std::string_view PAGE_NAME_SHOP = "LobbyShop";
    static constexpr std::string_view PAGE_NAME_ADV = "LobbyAdventure";
    static constexpr std::string_view PAGE_NAME_DECK = "LobbyDeck";
    static constexpr std::string_view PAGE_NAME_COMMUNITY = "LobbyCommunity";

    void Describe(Fields& fields) override;

    // --- Start and end.

    /// The lobby's start; the controller calls it once.
    void Initialize();
    void Release();

    // --- Listeners.

    void Listen(const std::string& message) override;
    void Listen(EUserInfoType type) override;
    void Listen(EConfirmDateType type) override;
    UserInfoData GetUserInfoData() override;

    void UpdateAllBtnUpdatedIconUIs();
    void StartUpdateShopNoticeIcon();
    void OpenWaitFriendMatchUI();
    /// Runs the lobby's tutorial step of the current tutorial flag.
    void SetTutorialUI();
    /// Whether the backend gave the reward of the tutorial's end, which the tutorial's last step waits for.
    void RequestTutorialRewardResult(bool flag) { isTutorialEndRewardConfirmed = flag; }
    bool IsTutorialEndRewardConfirmed() const { return isTutorialEndRewardConfirmed; }
    /// True when no request is in progress.
    bool CheckRequesting() const;
    void SetOpenPopUpUI(bool flag) { m_IsOpenPopUI = flag; }

    // --- Pages and pop-ups.

    void OpenShopPage();
    void OpenShopCashPage();
    void OpenDeckPage();
    void OpenCommunityPage();
    void OpenAdvPage();
    void CloseCurPage(bool setTutorialUI);
    void InitButtomBtns();
    void OpenPopUp(std::string popUpName);
    void OpenMyRankInfoPopUp();
    void OpenMyUserInfoPopUp();
    void Notice();
    void ForTest();

    // --- What the lobby shows after its start.

    Routine ActiveOrderByDirection();
    void CheckUpdatedRankRating();

    /// What the rank check makes of the best rating last seen, the best score (none without growth quest data), the
    /// season score last seen (-1: never) and the current one.
    struct RankCheck {
        struct Change {
            ERankRating current;
            ERankRating last;
            bool tierChanged;
        };
        struct PopUpData {
            ERankRating best;
            int bestScore;
            bool tierChanged;
        };
        ERankRating best;
        /// None shows the rank mark.
        std::optional<Change> change;
        /// Exactly when the rank update pop-up is armed: what it is given.
        std::optional<PopUpData> popUp;
    };
    static RankCheck JudgeRank(ERankRating previousBest, std::optional<int> bestScore, int lastSeenScore,
                               int currentScore);
    void OpenWriteReview();
    Routine NewUserNavigation();

    // Kept for the callers of older reward effects; they do nothing.
    void ShowTakeCashFx(std::string /*itemNo*/) {}
    void ShowCashUfx() {}
    void ShowGoldUfx() {}

    // --- Accessors.

    Ref<UiRect> Rtf() const { return rtf; }
    float widthRatio() const { return m_WidthRatio; }
    float heightRatio() const { return m_HeightRatio; }
    float IdleTime = 0;
    void SetIdleTimeZero() { IdleTime = 0; }
    Ref<UIManager_ForwardCanvas> ForwardCanvasManager();
    Ref<Canvas> BackCanvas() const { return backCanvas; }
    Ref<Canvas> MainCanvas() const { return mainCanvas; }
    Ref<Canvas> ForeCanvas_0() const { return foreCanvas_0; }
    Ref<Canvas> ForeCanvas_100() const { return foreCanvas_100; }
    /// Where the home tiles' income icons fly: above the home, its pages and bars, and below the pop-ups, which the
    /// flights would otherwise cross.
    Ref<Object> IncomeFlights() const { return incomeFlights; }
    const PageInfo& AdventurePageInfo() const { return adventurePageInfo; }
    const PageInfo& ShopPageInfo() const { return shopPageInfo; }
    const PageInfo& DeckPageInfo() const { return deckPageInfo; }
    const PageInfo& CommunityPageInfo() const { return communityPageInfo; }
    /// Empty on the home screen.
    std::string curPageName;
    const PageInfo* curPageInfo = nullptr;
    Ref<UIManagerBase> curPageUIManager() const { return curPageInfo ? curPageInfo->m_Manager : nullptr; }
    bool isOpeningPage = false;
    bool isOpenedPage() const { return !curPageName.empty(); }

    Ref<MainLobbyUI_BottomPannel> BottomPannelUI() const { return bottomPannelUI; }
    Ref<MainLobbyUI_SlotTrophy> LobbySlotTrophyUI() const { return lobbySlotTrophyUI; }
    Ref<MainLobbyUI_HomeUI> HomeUI() const { return homeUI; }
    Ref<MyGameMoneyUI> MyMoneyUI() const { return myMoneyUI; }
    Ref<UpdatedIconUI> QuestUpdatedIconUI() const { return questUpdatedIconUI; }
    Ref<UpdatedIconUI> AdvUpdatedIconUI() const { return advUpdatedIconUI; }
    Ref<UpdatedIconUI> ShopUpdatedIconUI() const { return shopUpdatedIconUI; }
    Ref<UpdatedIconUI> AttendUpdatedIconUI() const { return attendUpdatedIconUI; }
    Ref<UpdatedIconUI> CommunityIconUI() const { return communityIconUI; }
    Ref<UpdatedIconUI> BottomDeckUpdatedIconUI() const { return bottomDeckUpdatedIconUI; }
    Ref<UpdatedIconUI> DeckUpdatedIconUI() const { return deckUpdatedIconUI; }
    Ref<UpdatedIconUI> EmoticonUpdatedIconUI() const { return emoticonUpdatedIconUI; }
    Ref<UpdatedIconUI> AddFriendUpdatedIconUI() const { return addFriendUpdatedIconUI; }
    Ref<UpdatedIconUI> ChatFriendUpdatedIconUI() const { return chatFriendUpdatedIconUI; }
    Ref<UpdatedIconUI> PostUpdatedIconUI() const { return postUpdatedIconUI; }
    Ref<RankUpdateUI_New> MyRankUpdateUI() const { return myRankUpdateUI; }
    Ref<MyCardInfoPopUpUI> MyCardInfoPopUp() const { return mycardInfoPopUp; }
    Ref<CardInfoPopUpUI> CardInfoPopUp() const { return cardInfoPopUp; }
    Ref<QuestPopUpUI_Daily> DailyQuestPopUpUI() const { return m_DailyQuestPopUpUI; }
    Ref<QuestPopUpUI_Growth> GrowthQuestPopUpUI() const { return m_GrowthQuestPopUpUI; }
    Ref<RankUpdatePopUpUI> RankUpdatePopUpUI() const { return m_RankUpdatePopUpUI; }
    Ref<MainLobbyUI_LayeredUI> LayeredUI_New() const { return layeredUI_new; }
    Ref<MatchingPopUpUI> MatchingUI() const { return matchingUI; }
    Ref<LobbyMatchBtn> MatchingBtn() const { return matchingBtn; }
    Ref<InfoPopUpUI> InfoPopUp() const { return infoPopUp; }
    Ref<BackgroundPannelUI> BgPannelUI() const { return bgPannelUI; }
    Ref<NewCardPopUpUI> NewCardPopUpUI() const { return m_NewCardPopUpUI; }
    Ref<QuestPopUpUI> MyQuestPopUpUI() const { return myQuestPopUpUI; }
    Ref<MessagePopUpUI> MsgPopUp() const { return msgPopUp; }
    Ref<UiRect> BackgroundRtf() const { return backgroundRtf; }
    Ref<TakeRewardUI> RewardUI() const { return rewardUI; }
    Ref<SlotTrophyInfoPopUpUI> SlotTrophyInfoPopUp() const { return m_SlotTrophyInfoPopUp; }
    Ref<ChanceTrophyPopUpUI> ChanceTrophyPopUpUI() const { return chanceTrophyPopUpUI; }
    Ref<WaitFriendMatchUI> WaitFriendMatchUI() const { return waitFriendMatchUI; }
    /// The tutorial's hand pointer, made on first use.
    Ref<HandUI> LobbyHandUI();
    Ref<LobbyTutorialPopUp> LobbyTutorialTipUI() const { return m_LobbyTutorialTipUI; }
    /// The hand and the tip, when there are any, go away.
    void CloseTutorialPointers();
    /// Points the lobby's hand at `target`, under `parent` (the target itself when empty).
    void PointHand(Ref<Object> parent, Ref<Object> target, Vec3 offset = Vec3(0), bool isFollowing = false);
    /// Opens a tip of the tip overlay; with a background, a tap closes it.
    void OpenTip(const std::string& tipName, bool withBackground = false);
    /// Whether the tip overlay shows.
    bool IsTipShown() const;
    /// After a step that had nothing to guide: the shop's guide, once, while the shop page is open.
    void CheckViableSubTutorial();

    // The guide's messages, each waiting until the player has tapped it away.
    Routine ZirMessageText(std::string text, bool lobby3Tuto = false);
    Routine ZirMessageTextNo(std::string textNo, bool lobby3Tuto = false);
    Routine ZirMessageTextNo(bool lobby3Tuto, std::vector<std::string> textNos);
    /// Tips one after another, each closed by a tap on its background.
    Routine ZirMessageTipNo(std::vector<std::string> tipNos);

    /// The idle hint may show again: the player has visited a page or a pop-up since it last showed.
    bool visitPageOrPopupUI = true;

protected:
    void OnWake() override;
    void OnStart() override;
    void OnFrame() override;

private:
    using TutorialAction = std::function<bool()>;

    void OpenPage(const PageRules& rules, const PageInfo& page);

    Routine UpdateShopNoticeIcon();
    void InviteStep();
    void RequestStep();
    void FillStep();
    void BuildTutorialActions();

    // The lobby's tutorial steps; each answers true when it has nothing to guide now.
    bool StartWoodenTrophyTutorial();
    bool StartCardUpgradeTutorial();
    bool StartDeckSettingTutorial();
    bool StartNicknameSubmitTutorial();
    bool StartRemainTutorial();
    bool StartNormalTrophyTutorial();
    bool StartChanceTrophyTutorial();
    bool StartSubTutorial() { return true; }  // Past every guide; the shop guide is checked apart.
    Routine WoodenTrophyTutorial();
    Routine CardUpgradeTutorial();
    Routine FirstDeckMessage();
    Routine DeckGuideTutorial();
    Routine FirstNicknameMessage();
    Routine CompleteBasicTutorial();
    Routine ChanceTrophyTutorial();
    Routine NormalTrophyTutorial();
    Routine TodayProductTutorial();
    /// The full-screen panel that swallows touches while a guide animates.
    void SetTouchPanel(bool on);
    bool IsDeckPageOpen() const;

    Ref<UiRect> rtf;
    float m_WidthRatio = 1;
    float m_HeightRatio = 1;
    bool m_IsOpenPopUI = false;
    Ref<Object> m_BattleHelper;
    RoutineHandle cor_updateShopIcon;
    Ref<Object> rankUpdateUIPanel;
    std::vector<Ref<Object>> m_DisableObjs;
    Ref<UIManager_ForwardCanvas> forwardCanvasManager;
    Ref<Canvas> backCanvas;
    Ref<Canvas> mainCanvas;
    Ref<Canvas> foreCanvas_0;
    Ref<Canvas> foreCanvas_100;
    Ref<Object> incomeFlights;
    PageInfo adventurePageInfo;
    PageInfo shopPageInfo;
    PageInfo deckPageInfo;
    PageInfo communityPageInfo;
    Ref<AdventureNoticeUI> noticeUI;

    Ref<UpdatedIconUI> questUpdatedIconUI;
    Ref<UpdatedIconUI> advUpdatedIconUI;
    Ref<UpdatedIconUI> shopUpdatedIconUI;
    Ref<UpdatedIconUI> attendUpdatedIconUI;
    Ref<UpdatedIconUI> communityIconUI;
    Ref<UpdatedIconUI> bottomDeckUpdatedIconUI;
    Ref<UpdatedIconUI> deckUpdatedIconUI;
    Ref<UpdatedIconUI> emoticonUpdatedIconUI;
    Ref<UpdatedIconUI> addFriendUpdatedIconUI;
    Ref<UpdatedIconUI> chatFriendUpdatedIconUI;
    Ref<UpdatedIconUI> postUpdatedIconUI;

    Ref<RankUpdateUI_New> myRankUpdateUI;
    Ref<MyCardInfoPopUpUI> mycardInfoPopUp;
    Ref<CardInfoPopUpUI> cardInfoPopUp;
    Ref<MyGameMoneyUI> myMoneyUI;
    Ref<MainLobbyUI_HomeUI> homeUI;
    Ref<QuestPopUpUI_Daily> m_DailyQuestPopUpUI;
    Ref<QuestPopUpUI_Growth> m_GrowthQuestPopUpUI;
    Ref<MainLobbyUI_BottomPannel> bottomPannelUI;
    Ref<MainLobbyUI_SlotTrophy> lobbySlotTrophyUI;
    Ref<class RankUpdatePopUpUI> m_RankUpdatePopUpUI;
    Ref<MainLobbyUI_LayeredUI> layeredUI_new;
    Ref<MatchingPopUpUI> matchingUI;
    Ref<LobbyMatchBtn> matchingBtn;
    Ref<InfoPopUpUI> infoPopUp;
    Ref<BackgroundPannelUI> bgPannelUI;
    Ref<class NewCardPopUpUI> m_NewCardPopUpUI;
    Ref<HandUI> lobbyHandUI;
    Ref<QuestPopUpUI> myQuestPopUpUI;
    Ref<MessagePopUpUI> msgPopUp;
    Ref<UiRect> backgroundRtf;
    Ref<TakeRewardUI> rewardUI;
    Ref<SlotTrophyInfoPopUpUI> m_SlotTrophyInfoPopUp;
    Ref<class ChanceTrophyPopUpUI> chanceTrophyPopUpUI;
    Ref<class WaitFriendMatchUI> waitFriendMatchUI;

    // The tutorial's.
    Ref<LobbyTutorialUI_Message> m_LobbyTutorialMessage;
    Ref<LobbyTutorialUI_BackPanel> m_LobbyTutorialBackPanel;
    Ref<LobbyTutorialPopUp> m_LobbyTutorialTipUI;
    std::map<ETutorialStep, TutorialAction> m_TutorialActionDic;
    bool isTutorialEndRewardConfirmed = false;
    RoutineHandle tutorialSequence;
    RoutineHandle shopTutorialSequence;
    bool ratiosComputed = false;
};

}  // namespace duelgate
