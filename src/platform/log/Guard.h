#pragma once

#include <exception>

#include "platform/log/Log.h"

namespace duelgate {

/// Runs `action`; if it throws, logs the exception with `origin()` and answers false. For the places where the platform
/// calls out and must go on whatever happens.
template <class Action, class Origin>
bool Guard(Action&& action, Origin&& origin) {
    try {
        action();
        return true;
    } catch (const std::exception& error) {
        Log::Exception(error, origin());
        return false;
    }
}

}  // namespace duelgate
