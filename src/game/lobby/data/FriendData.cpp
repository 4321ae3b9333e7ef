/*
 * Refreshes a friend's record from backend data: the base fields are copied first, because the
 * time away is computed from the new `lastConnectDate`.
 */
#include "game/lobby/data/FriendData.h"

#include "game/core/DateHelper.h"
#include "game/core/GlobalGameData.h"
#include "game/lobby/data/TimeManager.h"

namespace duelgate {

void FriendData::SetData(const S2CData& data) {
    S2CData::operator=(data);
    remainDate = DateHelper::GetRemainDate(TimeManager::DateFormat, TimeManager::Today(),
                                           GlobalGameData::ConvertUTCDateToString(lastConnectDate));
}

}  // namespace duelgate
