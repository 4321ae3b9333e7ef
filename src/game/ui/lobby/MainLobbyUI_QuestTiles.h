#pragma once

#include "game/ui/framework/UIBase.h"

namespace duelgate {

// PENDING: the home screen's two quest tiles, with their gauges and the income flight of the growth tile.

/// The home tile of the daily quests: a slot for each quest, and the pop-up of the quests.
class MainLobbyUI_DailyQuest : public UIBase {
public:
    void Describe(Fields& fields) override;

    void Open() override;
    void Close() override;
    /// Also after a daily quest was confirmed or its completion box opened.
    void UpdateUI();
    void ActiveEffect(bool flag);
};

/// The home tile of the growth quests: the best rank score between two thresholds, and its gain since the last visit.
class MainLobbyUI_GrowthQuest : public UIBase {
public:
    void Describe(Fields& fields) override;

    void Open() override;
    /// Also after a growth quest reward was taken.
    void UpdateUI();
    void StartCreateIncome();

    /// Score was gained since the last visit; the lobby then starts the income flight.
    bool isGainScore = false;
};

}  // namespace duelgate
