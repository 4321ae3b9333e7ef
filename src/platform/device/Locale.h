#pragma once

#include <string>

#include "platform/storage/Settings.h"

namespace duelgate {

/// Where the device is at home. On the desktop the settings say so.
class Locale {
public:
    /// Two capital letters, such as "KR".
    static std::string Country() { return Settings::GetText("device.country"); }

    /// A language tag, such as "ko", "en-GB" or "zh-Hant".
    static std::string Language() { return Settings::GetText("device.language"); }
};

}  // namespace duelgate
