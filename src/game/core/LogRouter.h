#pragma once

#include <string>

#include "game/core/PersistentComponent.h"
#include "platform/log/Log.h"
#include "platform/routine/Event.h"

namespace duelgate {

/// Passes on the main thread's asserts and exceptions, so that failures on players' devices reach the developers.
class LogRouter : public PersistentComponent<LogRouter> {
public:
    /// Raised with the message and its origin, once for each entry. What nobody hears is not kept for later.
    static inline Event<void(const std::string&, const std::string&)> onReport;

    static void OnLog(const std::string& message, const std::string& origin, LogType type);

protected:
    void OnWake() override;
    void OnEnable() override { subscription = Log::ListenToMainThread(&OnLog); }
    void OnDisable() override { subscription.Reset(); }

private:
    LogSubscription subscription;
};

}  // namespace duelgate
