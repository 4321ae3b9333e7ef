#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/lobby/data/TakeRewardData.h"
#include "game/ui/framework/UIBase.h"

namespace duelgate {

class EffectSoundController;
struct GetCardData;
struct OpenTrophyOrBoxResponse;

// PENDING: the reward screen, its openings, reveals and result grid.

/// The opening of a trophy before the reveals.
class TakeRewardUI_Trophy : public UIBase {
public:
    void Describe(Fields& fields) override;

    /// Sets the trophy's picture and marks the screen for a trophy opening.
    void SetTrophyData(std::string trophyId);
};

/// The opening of a box before the reveals.
class TakeRewardUI_Box : public UIBase {
public:
    void Describe(Fields& fields) override;

    /// Sets the box's picture and marks the screen for a box opening.
    void SetBoxData(std::string boxId);
};

/// The screen in which every reward of the lobby ends. A caller reads the player's gold, gems and cards, applies the
/// reply, then gives the screen the reward with the values from before and opens it.
class TakeRewardUI : public UIBase {
public:
    /// Answers whether another reward waits, so that the screen opens again for it.
    using EndCheck = std::function<bool()>;

    void Describe(Fields& fields) override;

    void SetData(const TakeRewardData& data);
    void SetData(const TakeRewardData& data, const OpenTrophyOrBoxResponse& opening);
    void SetData(const TakeRewardData& data, const GetCardData& card);
    void SetData(const std::vector<GetCardData>& cards, int getCash);

    void Open(EndCheck endCheck);
    void Open() override;
    /// Clears `LobbyDataManager::isOpeningNormalTrophy`, refreshes the money bar, or opens for the next reward.
    void Close() override;
    bool isOpen() const;

    Ref<TakeRewardUI_Trophy> TrophyUI() const { return trophyUI; }
    Ref<TakeRewardUI_Box> BoxUI() const { return boxUI; }
    void NoticeLabelOpen();
    void NoticeLabelClose();

protected:
    Ref<TakeRewardUI_Trophy> trophyUI;
    Ref<TakeRewardUI_Box> boxUI;
};

}  // namespace duelgate
