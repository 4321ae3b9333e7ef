#pragma once

#include <string>

#include "game/lobby/data/EChatDataType.h"
#include "platform/object/Component.h"

namespace duelgate {

class CustomButton;

/// A developer's panel in the lobby. Its actions, but for the toast, work only against the development server.
class LobbyTest : public Component {
public:
    void Describe(Fields& fields) override;

    void ShowMsg();
    void PlayBG();
    void StopBG();
    void DestroySockets();
    void DestroyLoginSocket();
    void DestroyCommunitySocket();
    void InsertQuest() {}
    void InsertChatMessage() {}
    void InsertFriendMatchResult() {}

    // For tests that the panel has no actions of.
    std::string questNo;
    EChatDataType chatDataType = EChatDataType::MyChattingMsg;
    std::string senderId;
    std::string senderNickname;
    std::string recverId;
    std::string recverNickname;
    std::string msgJson;

    std::string msg;
    float msgShowDuration = 1;

protected:
    void OnWake() override;

private:
    void TearDownChannel(const char* message);

    Ref<CustomButton> ShowMsgBtn;
    Ref<CustomButton> BGOnBtn;
    Ref<CustomButton> BGOffBtn;
    Ref<CustomButton> DestroySocketsBtn;
    Ref<CustomButton> DestroyLoginSocketBtn;
    Ref<CustomButton> DestroyCommunitySocketBtn;
};

}  // namespace duelgate
