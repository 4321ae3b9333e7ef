#pragma once

#include <string>

#include "game/core/GameOptionManager.h"
#include "platform/text/Json.h"

namespace duelgate {

/// A notice for the lobby's banner.
struct NoticeData {
    std::string content;
    float duration = 0;  ///< Seconds.
};

/// A broadcast notice in one language, as the channel pushes it.
struct NotificationMessage {
    ELanguageType languageType{};
    std::string message;
    int seconds = 0;

    void Map(JsonFields& fields) {
        fields("languageType", languageType);
        fields("message", message);
        fields("seconds", seconds);
    }
};

}  // namespace duelgate
