/*
 * Draws a sprite as a rectangle in the world. Render lays the rectangle out around the pivot in
 * the picture's own space, and PictureToWorld places it there according to the pose. Size and
 * Shown settle its proportions and which sprite is drawn.
 */
#include "platform/render/WorldPicture.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/object/Fields.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"

namespace duelgate {

REGISTER_COMPONENT(WorldPicture);

void WorldPicture::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields.Optional("sprite", sprite);
    fields.Optional("variant", variant);
    fields.Optional("pose", pose);
    fields.Optional("width", width);
    fields.Optional("height", height);
    fields.Optional("pivot", pivot);
}

Ref<Sprite> WorldPicture::Shown() const {
    if (!sprite || variant.empty()) return sprite;
    const Ref<Sprite> shown = sprite->Variant(variant);
    return shown ? shown : sprite;
}

Vec2 WorldPicture::Size() const {
    // A sprite set by the material decides the proportions before the picture's own does. With
    // height 2 and a sprite of 30 by 20, the width becomes 3.
    const Ref<Sprite> shown = CurrentMaterial().texture.sprite ? CurrentMaterial().texture.sprite : Shown();
    return {width.value_or(shown ? height * shown->Size().x / shown->Size().y : height), height};
}

void WorldPicture::SetSize(Vec2 size) {
    width = size.x;
    height = size.y;
}

void WorldPicture::Render(DrawList& list, const Camera& camera) {
    const Vec2 size = Size();
    // An upright picture of 2 by 3 runs from (-1, 0) to (1, 3), so its foot is at the object's
    // position.
    const Vec2 corner = -size * pivot.value_or(Vec2(0.5f, pose == PicturePose::Upright ? 0 : 0.5f));
    const Rect rect{corner, corner + size};
    list.SetTransform(PictureToWorld(camera));
    if (!list.IsVisible(rect)) return;
    list.SetMaterial(&CurrentMaterial(), rect);
    list.AddRect(list.RegionFor(Shown(), size.x), rect, GetColor());
}

Mat4 WorldPicture::PictureToWorld(const Camera& camera) const {
    const Object& own = *GetObject();
    if (pose == PicturePose::Fixed) return own.LocalToWorld();
    if (pose == PicturePose::Ground) return own.LocalToWorld() * glm::mat4_cast(RotationAbout(kRight, 90));

    float degrees = own.LocalEuler().z;
    if (pose == PicturePose::Heading) {
        // The angle is taken between two projected points, so it follows the heading as seen on
        // screen.
        const Vec3 step = camera.WorldToScreen(Position() + own.Forward()) - camera.WorldToScreen(Position());
        degrees = glm::degrees(std::atan2(step.y, step.x));
    }
    const Mat4 turn = glm::mat4_cast(camera.Rotation() * RotationAbout(kForward, degrees));
    return glm::scale(glm::translate(Mat4(1), Position()) * turn, own.WorldScale());
}

}  // namespace duelgate
