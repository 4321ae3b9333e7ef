#pragma once

#include <memory>

#include "game/lobby/data/FriendChatData.h"
#include "game/ui/lobby/MainLobbyUI_LayeredUI.h"

namespace duelgate {

/// The lobby's banner of a friend-match invitation; a tap opens the chat with that friend.
class LayeredUI_FriendMatch : public LayeredUI {
public:
    ELayeredType layeredType() const override { return ELayeredType::FriendMatch; }
    void SetData(std::shared_ptr<FriendChatData> entry);
    /// Closes at once while the chat window shows.
    void Open() override;
    void OnPointerClick(const PointerEvent& event) override;

    const std::shared_ptr<FriendChatData>& FriendData() const { return friendData; }

private:
    std::shared_ptr<FriendChatData> friendData;
};

}  // namespace duelgate
