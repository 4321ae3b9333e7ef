#pragma once

#include <string>
#include <string_view>

#include "game/app/EventTrackingHelper.h"
#include "platform/device/Analytics.h"

namespace duelgate::tracking {

/// An event for the analytics service.
void A(std::string_view name);
/// An event for the attribution service.
void S(std::string_view name);

/// The preference of a record of the signed-in account.
std::string Key(EventTrackingHelper::EDataKey keyType);

}  // namespace duelgate::tracking
