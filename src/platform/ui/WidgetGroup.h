#pragma once

#include "platform/object/UiRect.h"

namespace duelgate {

/// Fades or locks its object and everything below it. Groups inside groups add up.
///
/// Fields: `alpha`, `blocksTouches`, `interactable`.
class WidgetGroup : public UiComponent {
public:
    void Describe(Fields& fields) override;

    /// What is faded out still takes touches.
    float Alpha() const { return alpha; }
    void SetAlpha(float opacity) { alpha = opacity; }

    /// If not, touches pass through to what lies behind.
    bool BlocksTouches() const { return blocksTouches; }
    void SetBlocksTouches(bool blocks) { blocksTouches = blocks; }

    /// If not, widgets still stop touches but do not answer them.
    bool IsInteractable() const { return isInteractable; }
    void SetInteractable(bool interactable) { isInteractable = interactable; }

    /// Whether every enabled group on and above the object is interactable.
    static bool AllowsInteraction(Ref<Object> object);

private:
    float alpha = 1;
    bool blocksTouches = true;
    bool isInteractable = true;
};

}  // namespace duelgate
