#pragma once

#include "game/core/ERankRating.h"
#include "game/ui/framework/PopUpUI.h"

namespace duelgate {

class Animator;
class Image;
class Label;
class ParticleEmitter;

/// A rank mark: the rating's picture, its panel and the score.
class RankItemUI : public UIBase {
public:
    void Describe(Fields& fields) override;

    /// A score below 1 shows 0. Ranking -1: the player's place is not known.
    void SetData(int score, int ranking);
    void SetData(ERankRating rating);
    /// A score of 0 or less keeps the one shown.
    void SetData(ERankRating rating, int score);
    void Open() override;
    void Close() override;
    /// Draws nothing for `NONE`.
    void UpdateUI();

    Ref<Image> RankPanelImage() const { return rankPanelImage; }
    Ref<Image> RankMarkImage() const { return rankMarkImage; }
    ERankRating Rating() const { return curRankRating; }
    int Score() const { return userScore; }

protected:
    Ref<Image> rankPanelImage;
    Ref<Image> rankMarkImage;
    Ref<Label> scoreText;
    ERankRating curRankRating = ERankRating::NONE;
    int userScore = 0;
};

/// The animation of a change of rank on the home screen: the old mark dissolves into the new one. The dissolving and
/// appearing particles take the pictures of the two ratings.
class RankUpdateUI_New : public UIBase {
public:
    void Describe(Fields& fields) override;

    void SetData(ERankRating current, ERankRating prev, bool rankChange);
    void SetData(ERankRating current, ERankRating prev, int currRankScore, int prevRankScore, bool rankChange);
    void UpdateUI();
    /// Clears `playAnimation` and `LobbyDataManager::isChangeRank` when it has played.
    void Play();
    void Open() override;
    void Close() override;

    ERankRating preRankRating = ERankRating::NONE;
    ERankRating curRankRating = ERankRating::NONE;
    bool playAnimation = false;

protected:
    void OnEnable() override;
    void Verify() const override;

private:
    Routine PlayRankAnimation();

    Ref<Animator> animator;
    Ref<ParticleEmitter> disappearPS;
    Ref<ParticleEmitter> disappearBackPanelPS;
    Ref<ParticleEmitter> appearMarkPS;
    Ref<ParticleEmitter> appearBackPanelPS;
    Ref<RankItemUI> rankItemUI;
    int currScoreRank = 0;
    int prevScoreRank = 0;
    bool isRankChange = false;
};

/// The pop-up of a new best rank.
class RankUpdatePopUpUI : public PopUpUI {
public:
    void Describe(Fields& fields) override;

    void SetData(ERankRating rating, int score, bool isRankChanged);
    void UpdateUI();

    /// The pop-up is due; the lobby's rank check arms and disarms it.
    static inline bool IsRankUpdatePopUpOpen = false;

protected:
    void OnOpenPopUp() override { UpdateUI(); }
    void OnClosePopUP() override {}

private:
    Ref<RankItemUI> m_RankItemUI;
    Ref<Label> m_TitleText;
    Ref<Label> m_ExplainText;
    ERankRating m_UserRankRating = ERankRating::NONE;
    int m_UserScore = 0;
    bool m_IsRankChanged = false;
};

}  // namespace duelgate
