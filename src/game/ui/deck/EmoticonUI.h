#pragma once

#include <functional>
#include <string>

#include "game/ui/framework/UIBase.h"

namespace duelgate {

class Animator;
class Image;

/// Plays an emoticon: `SetData`, then `Open`.
class EmoticonUI : public UIBase {
public:
    void Describe(Fields& fields) override;

    /// `newOnClose` is called after a play that does not loop; the last picture stays.
    void SetData(std::string newEmoticonId, bool newIsLooping, bool newUseNotClose = false,
                 std::function<void()> newOnClose = {});

    /// Plays from the start. An unknown emoticon leaves the view as it is.
    void Open() override;

    std::string emoticonId;
    bool isLooping = false;
    std::function<void()> onClose;

    // Kept for the view's user; the view itself plays the same either way.
    bool useOpenAnimation = true;
    bool useCloseAnimation = true;
    bool useNotClose = false;

protected:
    void OnWake() override;
    void OnAfterLayout() override;
    void OnDisable() override { StopAnimating(); }

private:
    void StopAnimating();
    Routine Animating();

    Ref<Animator> emoticonAnimator;
    Ref<Image> emoticonImg;
    int animationId = 1;
    bool hasBegun = false;
};

}  // namespace duelgate
