#pragma once

#include <gmock/gmock.h>

#include "game/backend/BackendStub.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/InteractionPopUpUI_2.h"
#include "support/Wait.h"

namespace duelgate::test {

/// The game's overlays, the hub and its backend client, and a backend on the loopback.
class BackendTest : public testing::Test {
protected:
    BackendTest() {
        NetworkManager::Create(EConnectTargetServer::DevServer);
        hub = NetworkManager::Instance();
        client = hub->CommonRequester();
    }

    /// Runs frames, in real time, until the condition holds.
    [[nodiscard]] bool FramesUntil(const std::function<bool()>& condition) {
        return WaitFor([&] {
            stage.Frame();
            return condition();
        });
    }

    /// Runs frames until the backend has had so many requests, and the client has handled all the replies.
    void Settle(size_t requests = 1) {
        ASSERT_TRUE(
            FramesUntil([&] { return backend.Requests().size() >= requests && client->PendingReplies() == 0; }));
    }

    static bool RestartIsOpen() { return ForwardCanvasHelper::GetAppRestartPopUpUI()->IsActiveInHierarchy(); }

    InterfaceStage stage;
    BackendStub backend;
    Ref<NetworkManager> hub;
    Ref<NodeJSRestfulManager> client;
};

}  // namespace duelgate::test
