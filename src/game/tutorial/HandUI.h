#pragma once

#include "game/ui/framework/UIBase.h"
#include "platform/math/Vector.h"

namespace duelgate {

class Animator;
class Image;

/// The hand that points at what a new player should touch next. Its animation is the template's own.
class HandUI : public UIBase {
public:
    void Describe(Fields& fields) override;

    /// Moves the hand under `parent` onto the middle of `target`, shifted by `offset` in units of a 1920-high lobby.
    /// Without a target the hand goes to the zero point plus the offset. A following hand keeps to a moving target.
    void SetData(Ref<Object> parent, Ref<Object> target, Vec3 offset, bool isFollowing);

    void Open() override;
    /// Detaches the hand from where it pointed, so that it does not go away with that screen.
    void Close() override;

    Ref<Object> Target() const { return targetGobj; }
    Vec3 Offset() const { return offset; }
    bool IsFollowing() const { return isFollowing; }

    /// The factor that turns units of a 1920-high lobby into this one's.
    static float LobbyScale();

protected:
    void OnFrame() override;

private:
    void Place();

    Ref<Animator> ringAnimator;
    Ref<Animator> handAnimator;
    Ref<Image> ringImg;
    Ref<Image> handImg;
    Ref<Object> targetGobj;
    bool isFollowing = false;
    Vec3 offset{0};
};

}  // namespace duelgate
