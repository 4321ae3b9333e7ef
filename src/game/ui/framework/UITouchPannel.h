#pragma once

#include <functional>

#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/UIBase.h"

namespace duelgate {

class Label;

/// A panel that a touch closes, once its lock time has passed. Its message fades in during the last second of that.
class UITouchPannel : public UIBase, public IForwardCanvasKey {
public:
    void Describe(Fields& fields) override;

    void SetData(float newLockTime, std::function<void()> newOnClose);
    void Open() override;

    /// Does nothing while it is locked.
    void Close() override;

    Ref<CustomButton> targetBtn() const { return FindComponent<CustomButton>(); }
    float LockTime() const { return lockTime; }

protected:
    void OnFrame() override;

private:
    float lockTime = 0;
    float timer = 0;
    std::function<void()> onClose;
    Ref<Label> message;
};

}  // namespace duelgate
