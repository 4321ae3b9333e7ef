#pragma once

#include <deque>
#include <optional>
#include <string>

#include "game/core/BaseSingleton.h"
#include "game/lobby/data/NoticeData.h"

namespace duelgate {

/// The player who is signed in.
// PENDING: all but the ids, the tutorial flag and the notice queue.
class UserInfo : public BaseSingleton<UserInfo> {
public:
    bool IsCompletedAllTutorial() const { return tutorialFlag > kLastTutorialFlag; }

    // PENDING: while "LobbyMain" is loaded the banner shows it at once.
    void AddNoticeData(NoticeData notice) { noticeDatas.push_back(std::move(notice)); }

    /// Takes the oldest notice that waits for the lobby.
    std::optional<NoticeData> TryGetNoticeData() {
        if (noticeDatas.empty()) return std::nullopt;
        NoticeData oldest = std::move(noticeDatas.front());
        noticeDatas.pop_front();
        return oldest;
    }

    /// Empty before a log-in.
    std::string Id;
    std::string guid;
    int tutorialFlag = 0;

private:
    static constexpr int kLastTutorialFlag = 99;

    std::deque<NoticeData> noticeDatas;
};

}  // namespace duelgate
