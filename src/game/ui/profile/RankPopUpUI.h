#pragma once

#include <string>
#include <vector>

#include "game/lobby/data/RankingData.h"
#include "game/ui/framework/PopUpUI.h"
#include "game/ui/framework/UIItemCreator.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class Animator;
class Sprite;
class CustomButton;
class Image;
class Label;
class RankItemUI;
class RankPopUpUI_Total;
class ScrollView;
class UiRect;

/// The explanation of the ranking; its content is its template alone.
class RankInfoPopUpUI : public PopUpUI {
protected:
    void OnOpenPopUp() override {}
    void OnClosePopUP() override {}
};

/// A row of the ranking: place, main card, nickname, rank mark and score. A tap that did not scroll opens the
/// player's profile.
class CurrentSeasonUserRankingInfoUI_New : public UIBase,
                                           public PointerDownHandler,
                                           public PointerClickHandler,
                                           public DragHandler {
public:
    static constexpr float kRowDelaySeconds = 0.15f;

    void Describe(Fields& fields) override;

    void SetData(Ref<RankPopUpUI_Total> view, UserRankingData data, float delaySeconds);
    void UpdateUI();
    void Open() override;
    void Close() override;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

protected:
    void OnFrame() override;

private:
    void ResetTriggers();
    Ref<ScrollView> ParentScroll() const;

    std::string targetID;
    std::optional<UserRankingData> refData;
    Ref<RankPopUpUI_Total> targetUI;
    Ref<Animator> rankingAnimator;
    Ref<Image> mainHeroImg;
    Ref<Label> ranking;
    Ref<Label> userName;
    Ref<RankItemUI> rankItemUI;
    Ref<Label> rankScore;
    Ref<Image> rankArrow;
    std::vector<Ref<Sprite>> arrows;
    bool isScroll = false;
    float delay = 0;
    bool needOpenAnim = false;
};

/// Binds the ranking's rows by index; rows beyond the list close.
class RankItemControllerLimited : public Component {
public:
    void Describe(Fields& fields) override;

    void SetData(Ref<RankPopUpUI_Total> view, const std::vector<UserRankingData>& rows);
    int MaxItemCount() const { return maxItemCount; }
    Ref<CurrentSeasonUserRankingInfoUI_New> Row(int index) const { return rowCreator.GetItem(index); }

protected:
    void OnWake() override;

private:
    void BindRow(int index, Ref<CurrentSeasonUserRankingInfoUI_New> row);
    void Prepare();

    int maxItemCount = 0;
    int prevCount = 0;
    std::vector<UserRankingData> rankDatas;
    Ref<RankPopUpUI_Total> targetUI;
    Ref<CurrentSeasonUserRankingInfoUI_New> itemTemplate;
    /// The row spacing, in canvas units.
    float rowHeight = 150;
    UIItemCreator<CurrentSeasonUserRankingInfoUI_New> rowCreator;
    bool isPrepared = false;
};

/// The season's ranking inside its pop-up: the player's own line above the ranked players. Each opening asks the
/// backend again; the first view of a server day lets a short list slide in row by row.
class RankPopUpUI_Total : public UIBase {
public:
    static constexpr int kSlideInBelowRows = 10;

    void Describe(Fields& fields) override;

    void Open() override;
    void Close() override;

    /// From the reply: the rows to show, already placed.
    void SetUserTotalRankingDatas(const std::vector<UserRankingData>& rows);
    void UpdateUI();
    void Save();
    bool Load() const;

    bool ActiveDirection() const { return activeDirection; }
    Ref<ScrollView> ParentScroll() const { return parentScroll; }
    const std::vector<UserRankingData>& Rows() const { return userTotalRankingDatas; }

    /// "{id}_rank_{year}/{month}/{day}" of the server's day; empty when its clock cannot be read.
    static std::string DayKey(const std::string& userId, const std::string& today);

protected:
    void OnWake() override;

private:
    void RequestRankInfoData();
    void OpenRankInfo();

    std::vector<UserRankingData> userTotalRankingDatas;
    bool hasRows = false;
    Ref<UiRect> contentRtf;
    Ref<RankInfoPopUpUI> rankInfoPopupUI;
    Ref<CustomButton> rankInfoBtn;
    Ref<ScrollView> parentScroll;
    Ref<RankItemControllerLimited> rankItemCreator;
    Ref<Label> myNicknameText;
    Ref<Label> rankText;
    Ref<Label> rankScoreText;
    Ref<Image> mainHeroImg;
    Ref<RankItemUI> rankItemUI;
    Ref<Label> emptyRankInfoText;
    bool isUpdated = false;
    bool activeDirection = false;
};

/// The ranking pop-up, "RankPopUpUI", which the home screen's rank button opens once the tutorials are done.
class RankPopUpUI_New : public PopUpUI {
public:
    void Describe(Fields& fields) override;
    void Open() override;
    Ref<RankPopUpUI_Total> TotalRankPopUP() const { return totalRankPopUp; }

protected:
    void OnOpenPopUp() override;
    void OnClosePopUP() override;

private:
    Ref<RankPopUpUI_Total> totalRankPopUp;
    Ref<Label> seasonNumText;
};

}  // namespace duelgate
