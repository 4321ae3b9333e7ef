#pragma once

#include <exception>

#include "platform/log/Log.h"
#include "platform/storage/DataNode.h"

namespace duelgate {

/// Runs an action that reads content. If it throws, logs an error that names a file and line (those of `node`, unless
/// the error has its own) and answers false, so that one run reports every mistake.
template <class Action>
bool GuardData(const DataNode& node, Action&& action) {
    try {
        action();
        return true;
    } catch (const DataError& error) {
        Log::Error(error.what());
    } catch (const std::exception& error) {
        Log::Error(DataError(node.Place(), error.what()).what());
    }
    return false;
}

}  // namespace duelgate
