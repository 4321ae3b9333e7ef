#pragma once

#include "game/ui/framework/UIBase.h"

namespace duelgate {

class Animator;

/// Base of every pop-up window: it has an animation, sounds, and the back key while it shows. A class that overrides
/// `Open`, `Close` or a callback calls this one's too.
class PopUpUI : public UIBase {
public:
    void Describe(Fields& fields) override;

    /// Closes a pop-up that is open, and is ignored by one that is closing.
    void Open() override;
    void Close() override;
    bool IsOpen() const { return bOpen; }

    /// Whether the back key closes it; read when it is shown.
    bool registReturnAction = true;

protected:
    /// Fills in the content, at the end of `Open`.
    virtual void OnOpenPopUp() = 0;

    /// Drops the state, once `Close` has hidden it.
    virtual void OnClosePopUP() = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Verify() const override;

private:
    Ref<Animator> PopupAnimator() const;
    Routine HideAfterAnimation();

    bool useOpenAnimation = false;
    bool useCloseAnimation = false;
    bool bOpen = false;
    bool isClosing = false;
};

}  // namespace duelgate
