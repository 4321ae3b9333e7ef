#pragma once

#include "game/core/ERankRating.h"
#include "game/ui/framework/PopUpUI.h"

namespace duelgate {

class Image;

// PENDING: the rank mark, the rank change animation and the rank update pop-up, with their pictures.

/// A rank mark: the rating's picture, its panel and the score.
class RankItemUI : public UIBase {
public:
    void Describe(Fields& fields) override;

    /// A score below 1 shows 0. Ranking -1: the player's place is not known.
    void SetData(int score, int ranking);
    void SetData(ERankRating rating);
    void SetData(ERankRating rating, int score);
    void Open() override;
    void Close() override;
    void UpdateUI();

    Ref<Image> RankPanelImage() const { return rankPanelImage; }
    Ref<Image> RankMarkImage() const { return rankMarkImage; }

protected:
    Ref<Image> rankPanelImage;
    Ref<Image> rankMarkImage;
};

/// The animation of a change of rank on the home screen.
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

    bool playAnimation = false;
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
    void OnOpenPopUp() override;
    void OnClosePopUP() override;
};

}  // namespace duelgate
