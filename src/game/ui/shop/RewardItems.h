#pragma once

#include <optional>
#include <string>

#include "game/lobby/data/CS_Reward.h"
#include "game/ui/framework/PopUpUI.h"

namespace duelgate {

struct UICardData;

// PENDING: the reward icons, the piece picture, the new-card pop-ups and the flying reward icon.

/// A plain reward icon with its amount.
class LobbyRewardItemUI : public UIBase {
public:
    void Describe(Fields& fields) override;

    void SetData(const CS_Reward::RewardData& rewardData);
    void Open() override;
    void Close() override;
    void UpdateUI();
};

/// A card's piece: its picture in the frame of its class.
class PieceInfoUI : public UIBase {
public:
    void Describe(Fields& fields) override;

    void SetData(const UICardData& data);
    void UpdateUI();
};

/// Gathers the cards that the player got for the first time, and shows them when the deck page opens.
class NewCardPopUpUI : public PopUpUI {
public:
    void Describe(Fields& fields) override;

    void SetData(std::string cardNo);
    int newCardCount() const;

protected:
    void OnOpenPopUp() override;
    void OnClosePopUP() override;
};

}  // namespace duelgate
