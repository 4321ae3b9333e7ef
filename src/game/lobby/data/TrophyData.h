#pragma once

#include <memory>
#include <string>

#include "game/lobby/data/ETrophyStatus.h"
#include "platform/time/DateTime.h"

namespace duelgate {

/// A chest that is won in a match. Its name, price and cool time come from the table of `LobbyDataManager`, and stay
/// unset for a trophy that the table lacks.
class TrophyData {
public:
    TrophyData(std::string itemCode, std::string guid, ETrophyStatus status);

    const std::string& ItemCode() const { return m_TrophyItemCode; }
    const std::string& Guid() const { return m_TrophyGuid; }

    /// In the language of the moment when the record was made.
    const std::string& Name() const { return m_TrophyName; }

    /// In gems, with all of the cool time left.
    int immediateOpenCost() const { return m_ImmediateOpenCost; }

    /// The end of the cool time, or of the offer of a new trophy.
    DateTime EndTime() const { return m_EndTime; }

    /// The screens move it on when they see the cool time end.
    ETrophyStatus status;

protected:
    DateTime m_EndTime;

private:
    std::string m_TrophyItemCode;
    std::string m_TrophyGuid;
    std::string m_TrophyName;
    int m_ImmediateOpenCost = 0;
};

/// The trophy in the lobby's slot.
class SlotTrophyData : public TrophyData {
public:
    SlotTrophyData(std::string itemCode, std::string guid, ESlotTrophyType type, ETrophyStatus status,
                   DateTime coolTimeStart);

    DateTime StartTime() const { return m_StartTime; }
    ESlotTrophyType SlotTrophyType() const { return slotTrophyType; }

private:
    DateTime m_StartTime;
    ESlotTrophyType slotTrophyType;
};

/// A trophy that has just been won, and waits for the player's choice.
class NewTrophyData : public TrophyData {
public:
    NewTrophyData(std::string itemCode, std::string guid, ENewTrophyType type, ETrophyStatus status, DateTime offerEnd);

    ENewTrophyType NewTrophyType() const { return newTrophyType; }

private:
    ENewTrophyType newTrophyType;
};

/// Prices, in gems, of opening the slot's trophy.
struct TrophyDataHelper {
    /// The minutes of cool time that take one gem off.
    static constexpr float TROPHY_COST_REDUCE_STD_TIME = 5;

    /// What is shown where there is no price.
    static constexpr int kUnknownCost = 9999;

    /// The price now. Before its cool time starts, a trophy is free unless it must be waited for.
    static int ConvertSlotTrophyRemainCost(const std::shared_ptr<const SlotTrophyData>& trophy);

    /// The price at a moment of the cool time.
    static int GetSlotTrophyRemainCost(const SlotTrophyData& trophy, DateTime now);
};

}  // namespace duelgate
