#pragma once

#include <string>

#include "game/ui/framework/UIBase.h"

namespace duelgate {

class CustomButton;
class Label;

/// Shown when the link to the match server is lost mid-match. It throws the match's objects away, waits until the
/// device has a network, and offers a button that asks the backend whether the match still runs: if it does, the
/// client joins the same server again and the match scene is rebuilt from the server's state; if not, the player goes
/// back to the lobby.
class InGameUI_Reconnect : public UIBase {
public:
    void Describe(Fields& fields) override;

    void Open() override;
    void Reconnect();
    /// The backend's answer. After an answer has started the client, later ones are ignored until the screen opens
    /// again, so that presses in a row start one client.
    void CheckVaildGameRoom(const std::string& answer);
    void ClearInGameObject();
    /// Waits a frame, then until the device has a network, and then offers the button.
    Routine CheckNetworkConnection();

    bool IsConnectedNetwork() const { return isConnectedNetwork; }

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void ShowButton(bool shown);

    Ref<Label> title;
    Ref<Label> contents;
    Ref<Label> btnContents;
    Ref<Object> loadImg;
    Ref<CustomButton> reconnectBtn;
    bool isConnectedNetwork = false;
    bool hasStartedClient = false;
};

}  // namespace duelgate
