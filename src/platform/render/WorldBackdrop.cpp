/*
 * Draws one rectangle across the camera's view, close to its far plane. Its size comes from the
 * view at that distance and its placing from the camera alone, so moving the object does not move
 * it. Vertex colours make the gradient.
 */
#include "platform/render/WorldBackdrop.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"

namespace duelgate {
namespace {

/// How far from the camera's near to its far plane the backdrop stands.
constexpr float kDepthFraction = 0.9f;

}  // namespace

REGISTER_COMPONENT(WorldBackdrop);

void WorldBackdrop::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields.Optional("sprite", sprite);
    fields.Optional("bottomColor", bottomColor);
}

void WorldBackdrop::Render(DrawList& list, const Camera& camera) {
    const float distance = Lerp(camera.NearDistance(), camera.FarDistance(), kDepthFraction);
    Vec2 size = camera.ViewSizeAt(distance);
    // The larger ratio covers the view in both directions: for a view of 16 by 9 and a sprite of 4
    // by 3, it is 4, giving 16 by 12, and the surplus height falls outside the view.
    if (sprite) size = sprite->Size() * std::max(size.x / sprite->Size().x, size.y / sprite->Size().y);
    const Mat4 eye = glm::translate(Mat4(1), camera.Position()) * glm::mat4_cast(camera.Rotation());
    list.SetTransform(glm::scale(glm::translate(eye, kForward * distance), Vec3(size, 1)));

    const Color top = GetColor();
    const Color bottom = bottomColor.value_or(top);
    list.AddQuad(list.RegionFor(sprite, 1), {{{{-0.5f, -0.5f, 0}, {0, 0}, bottom},
                                              {{-0.5f, 0.5f, 0}, {0, 1}, top},
                                              {{0.5f, 0.5f, 0}, {1, 1}, top},
                                              {{0.5f, -0.5f, 0}, {1, 0}, bottom}}});
}

}  // namespace duelgate
