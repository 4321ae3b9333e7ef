#pragma once

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace duelgate {

/// A simple body around its object's position. It is solid unless its colour or material lets light through, or
/// `blended` says that its picture does.
class WorldShape final : public Renderer {
public:
    void Describe(Fields& fields) override;

    Vec3 Size() const { return size; }
    void SetSize(Vec3 newSize) { size = newSize; }
    Ref<Sprite> GetSprite() const { return sprite; }
    void SetSprite(Ref<Sprite> newSprite) { sprite = newSprite; }

protected:
    void Render(DrawList& list, const Camera& camera) override;
    bool IsSolid() const override;
    bool IsOnGround() const override;

private:
    bool IsFlat() const;

    Mesh::Options options;
    Vec3 size{1};
    Ref<Sprite> sprite;
    Vec2 tiling{1};
    std::optional<Color> alternateColor;
    float shading = 0.5f;  // How much darker than its top it gets on the side away from the light.
    bool isBlended = false;
    Mesh mesh;  // Made when it is first drawn.
};

}  // namespace duelgate
