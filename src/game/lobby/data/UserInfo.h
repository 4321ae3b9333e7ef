#pragma once

#include "game/core/BaseSingleton.h"

namespace duelgate {

/// The player who is signed in.
// PENDING: all but the tutorial flag.
class UserInfo : public BaseSingleton<UserInfo> {
public:
    bool IsCompletedAllTutorial() const { return tutorialFlag > kLastTutorialFlag; }

    int tutorialFlag = 0;

private:
    static constexpr int kLastTutorialFlag = 99;
};

}  // namespace duelgate
