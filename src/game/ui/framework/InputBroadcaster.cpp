/*
 * Turns released Tab and Escape keys into bus messages and lets Escape run the newest return
 * action. Owners stack their actions while they show, and OnFrame consults that stack before it
 * considers the question about quitting. The last two keys are remembered, so that only an Escape
 * straight after another can raise the question.
 */
#include "game/ui/framework/InputBroadcaster.h"

#include "game/assets/ResourceManager.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/BroadcastManager.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/LobbySceneManager.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "platform/input/Input.h"
#include "platform/loop/FrameLoop.h"

namespace duelgate {

REGISTER_COMPONENT(InputBroadcaster);
REGISTER_COMPONENT(BackgroundPannelUI);

void InputBroadcaster::OnWake() {
    if (!BecomeInstance()) GetObject()->Destroy();
}

void InputBroadcaster::PushReturnActionListener(Ref<Tracked> owner, std::function<void()> action) {
    returnActionStack.push_back({owner, std::move(action)});
}

void InputBroadcaster::PopReturnActionListener(Ref<Tracked> owner) {
    // Owners are also hidden as the game ends, when no broadcaster is to be made any more.
    if (const auto broadcaster = PersistentComponent::Instance()) {
        // Every entry of this owner goes, so one pop undoes several pushes.
        std::erase_if(broadcaster->returnActionStack,
                      [&](const ReturnAction& action) { return action.owner == owner; });
    }
}

bool InputBroadcaster::InvokeLastReturnAction() {
    if (NetworkManager::IsRequesting()) return true;
    // Entries whose owner is gone are dropped first, or a dead one on top would use up the key.
    std::erase_if(returnActionStack, [](const ReturnAction& action) { return !action.owner; });
    if (returnActionStack.empty()) return false;
    const auto run = returnActionStack.back().run;  // A copy, because it pops itself.
    run();
    return true;
}

void InputBroadcaster::OnFrame() {
    if (Input::WasReleased(Key::Tab)) {
        Announce("Tab", InputKeyMessage::Tab);
    } else if (Input::WasReleased(Key::Escape)) {
        Announce("Escape", InputKeyMessage::Escape);
        // Announce has already shifted the keys, so preKey is the one before this press. After
        // Escape, Escape it holds "Escape"; after Escape, Tab, Escape it holds "Tab" and nothing
        // is asked.
        if (InvokeLastReturnAction() || preKey != "Escape") return;
        if (LobbySceneManager::isActivated("LobbyMain") || LobbySceneManager::isActivated("LoginScene")) AskToQuit();
    }
}

void InputBroadcaster::Announce(std::string key, const char* message) {
    // The key is stored before the broadcast, so listeners that read curKey see the new one.
    SetCurKey(std::move(key));
    BroadcastManager::Instance().Broadcast(BroadcastManager::EKey::INPUT_KEY_MESSAGE, {message});
}

void InputBroadcaster::AskToQuit() {
    // The question is an overlay of the common bundles: the login screen shows before they have loaded, on every
    // start.
    if (!ResourceManager::Instance().IsLoadedCommonResources()) return;
    const Ref<MessagePopUpUI> popUp = ForwardCanvasHelper::GetMessagePopUpUI();
    if (!popUp) return;
    const auto close = [popUp] { popUp->Close(); };
    popUp->SetLabels(UIText("00020"), UIText("00249"));
    popUp->SetActions(
        [close] {
            close();
            FrameLoop::Quit();
        },
        close);
    popUp->Open();
}

}  // namespace duelgate
