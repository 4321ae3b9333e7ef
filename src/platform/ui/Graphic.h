#pragma once

#include <optional>

#include "platform/math/Color.h"
#include "platform/object/UiRect.h"

namespace duelgate {

class Material;
class Painter;

/// Base of what a canvas draws and what a pointer can hit. Graphics are drawn in the order of the hierarchy.
///
/// Fields: `color`, `material`, `touchTarget`.
class Graphic : public UiComponent {
public:
    void Describe(Fields& fields) override;

    Color GetColor() const { return color; }
    void SetColor(Color newColor) { color = newColor; }
    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }

    /// Multiplies the colour. It belongs to a widget that shows its state, and leaves the colour to the game.
    Color StateTint() const { return stateTint; }
    void SetStateTint(Color tint) { stateTint = tint; }

    /// Grey, mirrored, shining and so on; empty for the plain look.
    Ref<Material> GetMaterial() const { return material; }
    void SetMaterial(Ref<Material> newMaterial) { material = newMaterial; }

    /// Whether the pointer stops here. Unless it is set, only a `TouchArea` and the graphics of an object that handles
    /// pointer events do; so set it on a panel or a dimmer that must shield what lies behind.
    bool IsTouchTarget() const { return touchTarget ? *touchTarget : IsTouchTargetByDefault(); }
    void SetTouchTarget(bool isTarget) { touchTarget = isTarget; }

    /// What counts as a hit, in the object's own space.
    virtual Rect TouchBounds() const { return GetRect()->Bounds(); }

    /// Encloses all that `Draw` paints, in the object's own space; without it the graphic is never culled.
    virtual std::optional<Rect> DrawnBounds() const { return GetRect()->Bounds(); }

    /// Paints in the object's own space. The painter adds the state tint, the groups' opacity and the material, but not
    /// the colour. It must not change the hierarchy.
    virtual void Draw(Painter& painter) = 0;

protected:
    virtual bool IsTouchTargetByDefault() const;

private:
    Color color;
    Color stateTint;
    Ref<Material> material;
    std::optional<bool> touchTarget;
};

}  // namespace duelgate
