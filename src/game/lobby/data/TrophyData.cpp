/*
 * Builds trophy records from the table of `LobbyDataManager` and works out the price of opening
 * the slot's trophy. The constructors copy price, name and cool time once, so a later change of
 * the table does not reach existing records. The price then falls with the minutes since the start
 * of the cool time.
 */
#include "game/lobby/data/TrophyData.h"

#include "game/core/UITextManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/TimeManager.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/math/Scalar.h"

namespace duelgate {
namespace {

constexpr std::string_view kFreeTrophy = "TRO_0001";

}  // namespace

TrophyData::TrophyData(std::string itemCode, std::string guid, ETrophyStatus status)
    : status(status), m_TrophyItemCode(std::move(itemCode)), m_TrophyGuid(std::move(guid)) {
    // The table is read right here, so the store must exist before a trophy is made.
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    m_ImmediateOpenCost = store->TryGetTrophyOpenCost(m_TrophyItemCode).value_or(0);
    if (const auto textNo = store->TryGetTrophyName(m_TrophyItemCode)) m_TrophyName = UIText(*textNo);
}

SlotTrophyData::SlotTrophyData(std::string itemCode, std::string guid, ESlotTrophyType type, ETrophyStatus status,
                               DateTime coolTimeStart)
    : TrophyData(std::move(itemCode), std::move(guid), status), m_StartTime(coolTimeStart), slotTrophyType(type) {
    // `ItemCode()` is used because the parameter was moved into the base. Without a cool time in
    // the table, the end keeps its default.
    if (const auto hours = LobbyDataManager::Instance()->TryGetTrophyCoolTime(ItemCode()))
        m_EndTime = coolTimeStart.AddHours(*hours);
}

NewTrophyData::NewTrophyData(std::string itemCode, std::string guid, ENewTrophyType type, ETrophyStatus status,
                             DateTime offerEnd)
    : TrophyData(std::move(itemCode), std::move(guid), status), newTrophyType(type) {
    m_EndTime = offerEnd;
}

int TrophyDataHelper::ConvertSlotTrophyRemainCost(const std::shared_ptr<const SlotTrophyData>& trophy) {
    if (!trophy) {
        Log::Info("[Error] {0}, TrophyData is null ref", Here());
        return kUnknownCost;
    }
    // Once a trophy is chosen its price depends on the time; before that it is either the full
    // price or 0.
    if (trophy->status != ETrophyStatus::SLOT_NOT_CHOOSED)
        return GetSlotTrophyRemainCost(*trophy, TimeManager::GetChangedToday(0));
    return trophy->SlotTrophyType() == ESlotTrophyType::COOLTIME_ONLY ? trophy->immediateOpenCost() : 0;
}

int TrophyDataHelper::GetSlotTrophyRemainCost(const SlotTrophyData& trophy, DateTime now) {
    if (trophy.ItemCode() == kFreeTrophy) return 0;
    const auto elapsedMinutes = static_cast<float>((now - trophy.StartTime()).TotalMinutes());
    // A price of 36 after 62 minutes: 62 / 5 = 12.4, cut to 12, leaves 24. Each gem comes off only
    // after five full minutes, and the price stops at 0.
    return std::max(0, trophy.immediateOpenCost() - Truncate(elapsedMinutes / TROPHY_COST_REDUCE_STD_TIME));
}

}  // namespace duelgate
