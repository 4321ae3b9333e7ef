#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/math/Ray.h"
#include "platform/object/Component.h"
#include "platform/render/Texture.h"

namespace duelgate {

/// Draws the world as seen along its object's forward axis. Cameras draw in the order of their depth, those with a
/// target before those on the screen. Screen points are in pixels from the lower left corner.
class Camera final : public Component {
public:
    /// The first enabled camera whose `main` field is set, as it is by default, and that draws to the screen; failing
    /// that, one that draws to a target.
    static Ref<Camera> Main();

    /// The enabled cameras in drawing order.
    static std::vector<Ref<Camera>> All();

    void Describe(Fields& fields) override;

    bool IsOrthographic() const { return isOrthographic; }
    void SetOrthographic(bool orthographic) { isOrthographic = orthographic; }

    /// Half the height of an orthographic view, in world units.
    float HalfHeight() const { return halfHeight; }
    void SetHalfHeight(float units) { halfHeight = units; }

    /// From the bottom to the top of a perspective view, in degrees.
    float ViewAngle() const { return viewAngle; }
    void SetViewAngle(float degrees) { viewAngle = degrees; }

    float NearDistance() const { return nearDistance; }
    float FarDistance() const { return farDistance; }

    /// Without one, the camera draws over what the cameras before it drew.
    const std::optional<Color>& Background() const { return background; }
    void SetBackground(std::optional<Color> color) { background = color; }

    LayerMask Layers() const { return layers; }
    void SetLayers(LayerMask seen) { layers = seen; }
    float Depth() const { return depth; }
    void SetDepth(float order) { depth = order; }

    /// The part of the screen or target that it draws into, in fractions.
    const Rect& Viewport() const { return viewport; }
    void SetViewport(const Rect& fractions) { viewport = fractions; }
    Rect PixelRect() const;

    /// The texture that it draws into in place of the screen, if it has a target size. A raw image can show it.
    Ref<Texture> Target() const { return target.get(); }
    void SetTargetSize(std::optional<Vec2i> pixels);

    /// The width and height of the view at a distance ahead, in world units.
    Vec2 ViewSizeAt(float distance) const;

    /// The screen point, with the distance ahead of the camera as z: negative behind it.
    Vec3 WorldToScreen(Vec3 world) const;
    Vec3 ScreenToWorld(Vec2 screen, float distance) const;

    /// The ray from the near plane through a screen point.
    Ray RayThrough(Vec2 screen) const;

    Mat4 ViewProjection() const;

protected:
    void OnLoaded() override { SetTargetSize(targetSize); }
    void Verify() const override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool isMain = true;
    bool isOrthographic = false;
    float halfHeight = 5;
    float viewAngle = 60;
    float narrowestAspect = 0;  // A narrower viewport sees more above and below, not less at the sides.
    float nearDistance = 0.3f;
    float farDistance = 1000;
    std::optional<Color> background = kBlack;
    LayerMask layers = LayerMask::All();
    float depth = 0;
    Rect viewport{Vec2(0), Vec2(1)};
    std::optional<Vec2i> targetSize;
    std::unique_ptr<Texture> target;
};

}  // namespace duelgate
