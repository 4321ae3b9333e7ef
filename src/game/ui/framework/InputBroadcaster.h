#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/core/PersistentComponent.h"
#include "game/ui/framework/UIBase.h"

namespace duelgate {

/// Texts of the channel `INPUT_KEY_MESSAGE`.
struct InputKeyMessage {
    static constexpr const char* Tab = "IK_Tab";
    static constexpr const char* Escape = "IK_Escape";
};

/// Gives the back key to whatever was shown last, and announces it and Tab on the message bus. A second press with
/// nothing to close asks whether to quit.
class InputBroadcaster : public PersistentComponent<InputBroadcaster> {
public:
    /// Made on first use.
    static Ref<InputBroadcaster> Instance() { return FindOrCreate(); }

    /// An owner pushes when it is shown, and pops when it is hidden.
    void PushReturnActionListener(Ref<Tracked> owner, std::function<void()> action);

    /// Removes the owner's action wherever it stands, and nothing if it has none.
    static void PopReturnActionListener(Ref<Tracked> owner);
    int GetReturnActionCount() const { return static_cast<int>(returnActionStack.size()); }

    /// Runs the top action and leaves it there; answers whether the key is used up. During a request it always is.
    bool InvokeLastReturnAction();

    const std::string& curKey() const { return m_CurKey; }
    void SetCurKey(std::string key) { preKey = std::exchange(m_CurKey, std::move(key)); }

protected:
    void OnWake() override;
    void OnEnable() override { SetCurKey(""); }
    void OnDisable() override { returnActionStack.clear(); }
    void OnFrame() override;

private:
    struct ReturnAction {
        Ref<Tracked> owner;
        std::function<void()> run;
    };

    void Announce(std::string key, const char* message);
    static void AskToQuit();

    std::vector<ReturnAction> returnActionStack;
    std::string preKey;
    std::string m_CurKey;
};

/// A panel that swallows the back key while it shows.
class BackgroundPannelUI : public UIBase {
protected:
    void OnEnable() override {
        InputBroadcaster::Instance()->PushReturnActionListener(this, [] {});
    }
    void OnDisable() override { InputBroadcaster::PopReturnActionListener(this); }
};

}  // namespace duelgate
