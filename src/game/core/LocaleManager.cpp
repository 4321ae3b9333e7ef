/*
 * Translates the device's language into the short code used outside the game, and passes its
 * country on unchanged.
 */
#include "game/core/LocaleManager.h"

#include <string_view>
#include <tuple>
#include <utility>

#include "platform/device/Locale.h"
#include "platform/log/Log.h"

namespace duelgate {
namespace {

constexpr std::pair<std::string_view, const char*> kCodesByLanguage[] = {
    {"ja-", "ja"}, {"ko-", "ko"}, {"zh-Hans-", "zh"}, {"zh-Hant-", "tw"}};

}  // namespace

REGISTER_COMPONENT(LocaleManager);

void LocaleManager::OnWake() {
    std::ignore = BecomeInstance();  // A second copy does no harm, and goes with its scene.
}

std::string LocaleManager::GetLocaleCode() const {
    // The added hyphen lets a bare "ko" match the entry "ko-", while a longer code such as "kok"
    // doesn't. Languages without an entry fall through to English.
    const std::string tag = Locale::Language() + "-";
    for (const auto& [language, code] : kCodesByLanguage) {
        if (tag.starts_with(language)) return code;
    }
    return "en";
}

std::string LocaleManager::GetLocale() const {
    Log::Info("GetLocale Execute");
    return Locale::Country();
}

}  // namespace duelgate
