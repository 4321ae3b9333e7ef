#pragma once

#include <string>

#include "game/core/PersistentComponent.h"

namespace duelgate {

/// The device's language and country, for web pages, the backend and the store. The game's own language is an option.
class LocaleManager : public PersistentComponent<LocaleManager> {
public:
    /// "ja", "ko", "zh" for simplified and "tw" for traditional Chinese, and "en" for every other language.
    std::string GetLocaleCode() const;

    /// The country, such as "KR".
    std::string GetLocale() const;

protected:
    void OnWake() override;
};

}  // namespace duelgate
