#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/backend/PlayerRecordResponses.h"
#include "game/lobby/data/Deck.h"
#include "game/lobby/data/UserInfoData.h"
#include "game/ui/framework/UIBase.h"
#include "game/ui/framework/UIItemCreator.h"
#include "platform/math/Curve.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class Animator;
class Sprite;
class CardInfoUI;
class Image;
class Label;
class PopUpUI_TabButton;
class ScrollView;
class UiRect;
class UserInfoPopUpUI_InfoPage;

/// One of the nine top-card slots of a profile.
class InfoPopUpUI_TopCardSlot : public Component {
public:
    void Describe(Fields& fields) override;

    /// With the animation it waits its delay before it opens.
    void Open(bool useAnim);
    void Close();

    Ref<Image> CardImg() const { return cardImg; }
    Ref<Label> ContentText() const { return contentText; }

protected:
    void OnFrame() override;

private:
    void ResetTriggers();

    Ref<Animator> slotAnimator;
    Ref<Image> cardImg;
    Ref<Label> contentText;
    float delay = 0;
    float elapsedTime = 0;
    bool isDelay = false;
};

/// A card of the shown player's deck; a tap that did not scroll opens the card's information.
class ProfileDeckCard : public UIBase, public PointerDownHandler, public PointerClickHandler, public DragHandler {
public:
    void Describe(Fields& fields) override;

    void SetData(Ref<UserInfoPopUpUI_InfoPage> page, int itemIdx, std::string cardKey);
    void UpdateUI();

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

private:
    Ref<UserInfoPopUpUI_InfoPage> targetUI;
    std::string cardkey;
    int itemIdx = 0;
    int shownLevel = 1;
    Ref<CardInfoUI> cardInfoUI;
    Ref<Object> noticeIcon;
    bool isScroll = false;
};

/// One player's profile for any user id: the season's and all time's figures, the latest results as a donut with the
/// change of rank score, the top cards and the deck. Another player's page is asked for at every opening, the own
/// page once in a lobby visit.
class UserInfoPopUpUI_InfoPage : public UIBase {
public:
    /// Card key to figure, in slot order; a page always fills three.
    using SlotData = RankedCardFigures;

    struct ProcessedRecordData {
        SlotData costDic;
        SlotData dropDic;
        SlotData lockDic;
    };

    struct PlayerTotalRecordData {
        std::string Nickname;
        std::string MainCard;
        int Rank = 0;
        int RankScore = 0;
        int UserCount = 0;
        int WinningStreak = 0;
        int WinCount = 0;
        ProcessedRecordData processRecordData;
    };

    struct PlayerLastRecordData {
        int oldRankScore = 0;
        int winCount = 0;
        int loseCount = 0;
        int drawCount = 0;
        ProcessedRecordData processRecordData;
    };

    /// The cumulative fills of the donut, and the percent that it shows in its colour.
    struct Donut {
        float winGraphFillAmount = 0;
        float loseGraphFillAmount = 0;
        float drawGraphFillAmount = 0;
        int targetPercentAmount = 0;
        std::string targetPercentTextColor;
    };

    static constexpr int kSlotCount = 3;

    void Describe(Fields& fields) override;

    void SetData(std::string id);
    const std::string& UserId() const { return userId; }
    void Open() override;
    void Close() override;
    void Save();
    void Load();

    void SetDefaultPageIndex(int index) { defaultPageIndex = index; }
    int CurrentPageIndex() const { return currentPageIndex; }
    void SetCurrentPageIndex(int index);

    void SetUserData(const UserInfoData& record);
    void SetUserDeck(const std::vector<DeckData>& entries);
    void SetLastRecordData(const std::string& id, int oldScore, int win, int lose, int draw);
    void SetSeasonRecordData(const std::string& id, const std::string& nickname, const std::string& mainCard, int rank,
                             int rankScore, int userCount, int winningStreak, int winCount);
    void SetTotalRecordData(const std::string& id, const std::string& nickname, const std::string& mainCard, int rank,
                            int rankScore, int userCount, int winningStreak, int winCount);
    /// Null stands for a map that the reply did not bring.
    void SetLastSlotData(const SlotData* costs, const SlotData* drops, const SlotData* locks);
    void SetSeasonSlotData(const Tope3Data* top3);
    void SetTotalSlotData(const Tope3Data* top3);

    void UpdateUI();

    Deck& UserDeck() { return userDeck; }
    Ref<ScrollView> ParentScroll() const { return parentScroll; }
    const std::optional<PlayerTotalRecordData>& SeasonRecord() const { return seasonRecordData; }
    const std::optional<PlayerTotalRecordData>& TotalRecord() const { return totalRecordData; }
    const std::optional<PlayerLastRecordData>& LastRecord() const { return lastRecordData; }
    const std::optional<UserInfoData>& RefData() const { return refData; }
    bool IsRespond() const { return isRespond; }

    /// Fills a slot map with exactly three entries from a top-three list.
    static SlotData FillSlots(const std::vector<Tope3DataItem>& items);
    /// Fills a slot map with exactly three entries from the first keys of a map.
    static SlotData FillSlots(const SlotData& source);
    static Donut ComputeDonut(int wins, int losses, int draws);
    /// The top percentage of a place among the ranked players, 1 to 100.
    static int TopPercent(int rank, int userCount);
    /// "+n", "-n" or "0".
    static std::string ScoreChangeText(int change);

protected:
    void OnWake() override;
    void OnDeactivated() override;

private:
    void RequestPage();
    void InitializeUI();
    void DrawRecordTab(const std::optional<PlayerTotalRecordData>& record, bool isSeason);
    void DrawCurrentTab();
    void DrawSlots(const ProcessedRecordData* figures);
    void ForgetShownPlayer();
    void RefillFromOwnDeck();
    Routine OpenAction();

    std::string userId;
    /// The player whose records the page holds; a new one clears them.
    std::string shownUserId;
    std::optional<UserInfoData> refData;
    Deck userDeck;
    int defaultPageIndex = 0;
    int currentPageIndex = 0;
    bool isRespond = false;
    bool isInit = false;
    bool needOpenAction = false;
    std::optional<PlayerTotalRecordData> seasonRecordData;
    std::optional<PlayerLastRecordData> lastRecordData;
    std::optional<PlayerTotalRecordData> totalRecordData;
    Donut donut;
    float curCount = 0;

    Ref<PopUpUI_TabButton> currentBtn;
    Ref<PopUpUI_TabButton> seasonBtn;
    Ref<PopUpUI_TabButton> totalBtn;
    Ref<Image> winDonutGraphImage;
    Ref<Image> loseDonutGraphImage;
    Ref<Image> drawDonutGraphImage;
    Ref<Label> totalGameResultText;
    Ref<Label> percentText;
    Ref<Image> arrowImg;
    std::vector<Ref<Sprite>> arrowSprites;
    Ref<Label> changeScoreText;
    Ref<Image> mainHeroImg;
    Ref<Label> userNicknameText;
    Ref<Label> userRankText;
    Ref<Label> winStackCountText;
    Ref<Label> totalWinText;
    Ref<Label> userRankScoreText;
    Ref<Label> m_GuidCodeText;
    Ref<UiRect> contentRft;
    Ref<ProfileDeckCard> itemTemplate;
    Ref<ScrollView> parentScroll;
    std::vector<Ref<InfoPopUpUI_TopCardSlot>> topCostSlots;
    std::vector<Ref<InfoPopUpUI_TopCardSlot>> topDropSlots;
    std::vector<Ref<InfoPopUpUI_TopCardSlot>> topLockSlots;
    Ref<Object> seasonAndTotalObject;
    Ref<Object> currentObject;
    Curve arrowScaleX = Curve::Constant(1);
    Curve arrowScaleY = Curve::Constant(1);
    float arrowAnimSpeed = 1;
    float arrowAnimTargetTime = 0.5f;
    UIItemCreator<ProfileDeckCard> deckCells;
    bool hasDeckCells = false;
    RoutineHandle openAction;
};

}  // namespace duelgate
