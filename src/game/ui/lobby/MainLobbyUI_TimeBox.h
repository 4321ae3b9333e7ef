#pragma once

#include "game/ui/framework/UIBase.h"
#include "platform/time/DateTime.h"

namespace duelgate {

// PENDING: the time box tile: its countdown, the income flight of a decrease and the open request.

/// The home tile of the timed quest's box.
class MainLobbyUI_TimeBox : public UIBase {
public:
    void Describe(Fields& fields) override;

    void SetData(DateTime startTime, DateTime endTime, int decreaseSeconds, int intervalMinutes);
    void UpdateUI();
    void Open() override;
    void Close() override;
    void StartCreateIncome();
    /// The reply to the open request, through the hub's registry under "TimeQuest".
    void RequestTimeQuestResult(bool confirmed);

    /// A decrease of the box's time waits to be shown.
    bool isGainTimeScore = false;
};

/// An older form of the time box tile, which no lobby scene carries.
class MainLobbyUI_TimeQuest : public UIBase {
public:
    void Describe(Fields& fields) override;

    void Open() override;
    void RequestTimeQuestResult(bool confirmed);

    bool isGainTimeScore = false;
};

}  // namespace duelgate
