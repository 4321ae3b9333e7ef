#pragma once

#include <functional>
#include <string>

#include "platform/log/Log.h"

namespace duelgate {

/// Sees an entry before it is written: it may shorten the message, and answers false to leave the entry out.
using LogFilter = std::function<bool(LogType type, std::string& message)>;

/// Passes the calling thread's entries through the filter; an empty one lets them all through. What the filter itself
/// logs is not filtered.
void SetThreadLogFilter(LogFilter filter);

}  // namespace duelgate
