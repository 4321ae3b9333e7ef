#pragma once

#include <optional>

#include "platform/object/Component.h"
#include "platform/render/Drawable.h"
#include "platform/render/Material.h"

namespace duelgate {

/// Base of what is drawn in the world, while it is enabled, by the cameras that see its object's layer. A class that
/// overrides `Describe`, `OnEnable` or `OnDisable` calls this one's too.
class Renderer : public Component, public Drawable {
public:
    void Describe(Fields& fields) override;

    Ref<Material> SharedMaterial() const { return material; }

    /// Also drops this renderer's own values.
    void SetMaterial(Ref<Material> shared);

    /// Values to change for this renderer alone. They start as a copy of the shared material.
    MaterialValues& OwnMaterial();

    /// The values that it is drawn with.
    const MaterialValues& CurrentMaterial() const;

    /// Multiplies the material's tint, and stays when the material changes.
    Color GetColor() const { return color; }
    void SetColor(Color newColor) { color = newColor; }

    /// Higher orders are drawn over lower ones, whatever their distance.
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }

    std::optional<DrawOrder> OrderIn(const Camera* camera) const final;
    void Draw(DrawList& list, const Camera* camera) final;

protected:
    /// Adds the shapes. The list has the material and the depth use, and no transform: positions are in the world.
    /// `GetColor()` is for the renderer to put into its vertices.
    virtual void Render(DrawList& list, const Camera& camera) = 0;

    /// Whether it hides all that is behind it.
    virtual bool IsSolid() const { return false; }

    /// Whether it lies flat, so that everything upright is drawn over it.
    virtual bool IsOnGround() const { return false; }

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Material> material;
    std::optional<MaterialValues> ownMaterial;
    Color color = kWhite;
    int sortingOrder = 0;
    float sortingBias = 0;  // It is sorted as if it were so much nearer.
    bool isOnTop = false;   // Solid things do not hide it.
};

}  // namespace duelgate
