#pragma once

#include <string>

#include "platform/storage/Settings.h"

namespace duelgate {

/// What a phone knows of an installed application. On the desktop the settings say so.
class AppInfo {
public:
    static std::string Version() { return Settings::GetText("client.version"); }
};

}  // namespace duelgate
