#include "game/core/LogRouter.h"

namespace duelgate {

REGISTER_COMPONENT(LogRouter);

void LogRouter::OnWake() {
    // At once, or both routers would report until the end of the frame.
    if (!BecomeInstance()) GetObject()->DestroyNow();
}

void LogRouter::OnLog(const std::string& message, const std::string& origin, LogType type) {
    if (type == LogType::Assert || type == LogType::Exception) onReport.Raise(message, origin);
}

}  // namespace duelgate
