#pragma once

#include "game/ui/framework/UIBase.h"

namespace duelgate {

class Animator;
class EmoticonUI;

/// Covers the screen while a scene loads, with one emoticon that it picks for its lifetime.
class LoadingUI : public UIBase, public IForwardCanvasKey {
public:
    void Describe(Fields& fields) override;
    void Open() override;
    void Close() override;
    void DirectClose();

    /// Closes the emoticon and counts as closed, but stays on the screen.
    void Initialize();
    void ResetAllTrigger();

protected:
    void OnEnable() override { messageAnimation = StartRoutine(AnimateMessage()); }
    void OnDisable() override { messageAnimation.Stop(); }
    void OnQuit() override;
    void Verify() const override;

private:
    Routine AnimateMessage();

    Ref<Animator> loadingAnimator;
    Ref<EmoticonUI> emoticonUI;
    RoutineHandle messageAnimation;
    bool isOpened = false;
    bool isSetData = false;
};

}  // namespace duelgate
