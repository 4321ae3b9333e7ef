/*
 * Wires six buttons of a test panel to their actions when the component wakes. ShowMsg shows the
 * text and duration set in the fields and works against any server. The other actions first ask
 * IsDevServer and return silently when it says no. The two that take the login channel down share
 * TearDownChannel, which relies on that check having been made.
 */
#include "game/app/LobbyTest.h"

#include "game/fx/LobbyBackgrounds.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"

namespace duelgate {
namespace {

// For the fixed messages of the socket buttons; ShowMsg takes its duration from msgShowDuration
// instead.
constexpr float kToastSeconds = 1;

bool IsDevServer() {
    // With no NetworkManager the answer is false, so a true answer also tells the caller that the
    // instance exists.
    const auto hub = NetworkManager::Instance();
    return hub && hub->connectTargetServer == EConnectTargetServer::DevServer;
}

}  // namespace

void LobbyTest::Describe(Fields& fields) {
    fields.Optional("questNo", questNo);
    fields.Optional("chatDataType", chatDataType);
    fields.Optional("senderId", senderId);
    fields.Optional("senderNickname", senderNickname);
    fields.Optional("recverId", recverId);
    fields.Optional("recverNickname", recverNickname);
    fields.Optional("msgJson", msgJson);
    fields.Optional("msg", msg);
    fields.Optional("msgShowDuration", msgShowDuration);
    // The buttons are required, unlike the values above, because OnWake uses them without a null
    // check.
    fields.Required("ShowMsgBtn", ShowMsgBtn);
    fields.Required("BGOnBtn", BGOnBtn);
    fields.Required("BGOffBtn", BGOffBtn);
    fields.Required("DestroySocketsBtn", DestroySocketsBtn);
    fields.Required("DestroyLoginSocketBtn", DestroyLoginSocketBtn);
    fields.Required("DestroyCommunitySocketBtn", DestroyCommunitySocketBtn);
}

void LobbyTest::OnWake() {
    ShowMsgBtn->OnClickEvent.Add(this, &LobbyTest::ShowMsg);
    BGOnBtn->OnClickEvent.Add(this, &LobbyTest::PlayBG);
    BGOffBtn->OnClickEvent.Add(this, &LobbyTest::StopBG);
    DestroySocketsBtn->OnClickEvent.Add(this, &LobbyTest::DestroySockets);
    DestroyLoginSocketBtn->OnClickEvent.Add(this, &LobbyTest::DestroyLoginSocket);
    DestroyCommunitySocketBtn->OnClickEvent.Add(this, &LobbyTest::DestroyCommunitySocket);
}

void LobbyTest::ShowMsg() {
    ForwardCanvasHelper::ShowMessageByString(msg, msgShowDuration);
}

void LobbyTest::PlayBG() {
    // Checked on each press and not once in OnWake, so the answer follows the server that is
    // targeted at that moment.
    if (!IsDevServer()) return;
    if (const Ref<LobbyBackgroundManager> backgrounds = LobbyBackgroundManager::Instance())
        backgrounds->PlayCurLobbyBG(0);
}

void LobbyTest::StopBG() {
    if (!IsDevServer()) return;
    if (const Ref<LobbyBackgroundManager> backgrounds = LobbyBackgroundManager::Instance())
        backgrounds->StopCurLobbyBG();
}

// Call it only after IsDevServer has returned true: the NetworkManager instance is used here
// without a check. The channel itself may be absent, and then only the log line and the toast
// remain.
void LobbyTest::TearDownChannel(const char* message) {
    Log::Info(message);
    ForwardCanvasHelper::ShowMessageByString(message, kToastSeconds);
    if (const auto channel = NetworkManager::Instance()->LoginRequester()) channel->DestroyHostObject();
}

void LobbyTest::DestroySockets() {
    if (IsDevServer()) TearDownChannel("DestroyGameObject Socket Managers");
}

void LobbyTest::DestroyLoginSocket() {
    if (IsDevServer()) TearDownChannel("DestroyLoginSocket");
}

void LobbyTest::DestroyCommunitySocket() {
    if (!IsDevServer()) return;
    Log::Info("DestroyCommunitySocket");
    ForwardCanvasHelper::ShowMessageByString("DestroyCommunitySocket", kToastSeconds);
}

REGISTER_COMPONENT(LobbyTest);

}  // namespace duelgate
