#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/core/ERankRating.h"
#include "game/ui/framework/PopUpUI.h"
#include "game/ui/framework/UIItemCreator.h"
#include "game/ui/popups/SeasonRewardData.h"

namespace duelgate {

class CustomButton;
class Image;
class Label;
class LobbyRewardItemUI;
class RankItemUI;
class UiRect;

/// One band of the season's rewards: its kind, its range and its rewards, highlighted when the player reaches it.
class SeasonRewardItemUI : public UIBase {
public:
    static constexpr int kShownScoreLimit = 5700;

    void Describe(Fields& fields) override;

    void SetData(const SeasonRewardData& record);
    void SetData(const SeasonRewardData& record, int score, int place);
    void UpdateUI();

    /// "Score" or "Rank"; empty, with an error, for another kind.
    static std::string SelectText(ESeasonScoreType type);
    /// The band's range as the row writes it.
    static std::string SelectScoreText(ESeasonScoreType type, const std::optional<SeasonRewardData>& record);

private:
    Ref<Label> scoreTypeText;
    Ref<Label> rankScoreText;
    Ref<Image> selectedFrameImage;
    std::vector<Ref<LobbyRewardItemUI>> rewardItemUIs;
    std::optional<SeasonRewardData> data;
    bool activeFrame = false;
};

/// The season's reward table: the running season, its remaining time, the player's figures and one row per band.
class SeasonRewardPopupUI : public PopUpUI {
public:
    static constexpr float kCountDownSeconds = 0.5f;

    void Describe(Fields& fields) override;

    /// From the reply: the player's place.
    void SetData(int place) { currRank = place; }
    void RequestCurrentUserRankResult(bool result) { isConfirmed = result; }
    void UpdateItemUI(int index, Ref<SeasonRewardItemUI> row);
    void StartTimeCountDownSequence();
    void StopTimeCountDownSequence();

protected:
    void OnWake() override;
    void OnOpenPopUp() override;
    void OnClosePopUP() override;

private:
    void RequestRanking();
    void DrawHeader();
    Routine CountDown(std::string end);

    Ref<Object> seasonRewardObj;
    Ref<Label> seasonNumberText;
    Ref<Label> remainTimeText;
    Ref<Image> mainCardImage;
    Ref<Label> seasonScoreText;
    Ref<Label> nicknameText;
    Ref<RankItemUI> rankItemUI;
    Ref<SeasonRewardItemUI> itemTemplate;
    Ref<UiRect> contentRtf;
    UIItemCreator<SeasonRewardItemUI> itemCreator;
    RoutineHandle cor_TimeCountDown;
    int currRank = 0;
    bool isConfirmed = false;
};

/// The notice of a finished season with the reward that the player earned, which its button confirms.
class SeasonEndPopupUI : public PopUpUI {
public:
    void Describe(Fields& fields) override;

    void SetData(std::optional<SeasonRewardData> record) { data = std::move(record); }
    void RequestConfirmedMySeasonRewardResult(bool result) { isConfirmed = result; }
    void RequestConfirmedMySeasonReward();

protected:
    void OnWake() override;
    void OnOpenPopUp() override;
    void OnClosePopUP() override {}

private:
    Ref<Label> seasonNumText;
    Ref<Label> seasonEndText;
    Ref<CustomButton> confirmedBtn;
    Ref<SeasonRewardItemUI> seasonRewardItemUI;
    bool isConfirmed = false;
    std::optional<SeasonRewardData> data;
};

/// What a box of each rating group holds at the player's tier: the box, its name, its gold, pieces and cards.
class RankPopUpUI_Reward : public UIBase {
public:
    /// The box of the highest group also holds a legendary card.
    static constexpr std::string_view kLegendBoxID = "TRO_0006";

    struct Group {
        std::string_view name;
        std::string_view boxID;
        int index;
    };

    void Describe(Fields& fields) override;

    void Open() override;
    void Close() override;
    void SetData(ERankRating rating);
    /// False, with an error, when no box was chosen.
    bool UpdateUI();
    void SetActiveSelectObject(int index);

    /// "Bronze", "Silver", "Gold", "Platinum" or "Master"; empty for the ratings outside the five groups.
    static std::string ConvertEnumToStringRaing(ERankRating rating);
    static std::optional<Group> FindGroup(std::string_view name);

    const std::string& RewardBoxID() const { return rewardBoxID; }
    int CurrentRankIndex() const { return currentRankIndex; }

private:
    std::string userRankRating;
    std::string rewardBoxID;
    int currentRankIndex = -1;
    std::vector<Ref<Object>> selectObjects;
    Ref<Label> goldText;
    Ref<Label> pieceText;
    Ref<Label> cardText;
    Ref<Object> legendCardRtf;
    Ref<Label> legendCardText;
    Ref<Image> BoxImage;
    Ref<Label> BoxNameText;
};

}  // namespace duelgate
