#pragma once

#include <string>

#include "platform/render/Renderer.h"

namespace duelgate {

/// How a picture is turned.
/// - `Upright` stands on its object and faces the camera. Of the object's rotation only its own turn about z counts.
/// - `Heading` faces the camera too, with its right side pointing where the object does, as an arrow's would.
/// - `Ground` lies in the object's x-z plane with its top forward, under all upright pictures.
/// - `Fixed` stands in the object's x-y plane.
NAMED_ENUM(PicturePose, Upright, Heading, Ground, Fixed);

/// A sprite in the world. With no sprite it is a plain rectangle. With a `variant` it draws that variant of its
/// sprite (`Sprite::Variant`) where the sprite has one, and the sprite itself where it has not.
class WorldPicture final : public Renderer {
public:
    void Describe(Fields& fields) override;

    Ref<Sprite> GetSprite() const { return sprite; }
    void SetSprite(Ref<Sprite> newSprite) { sprite = newSprite; }

    /// In world units, before the object's scale. With no `width`, the sprite keeps its proportions.
    Vec2 Size() const;
    void SetSize(Vec2 size);

protected:
    void Render(DrawList& list, const Camera& camera) override;
    bool IsOnGround() const override { return pose == PicturePose::Ground; }

private:
    Mat4 PictureToWorld(const Camera& camera) const;
    Ref<Sprite> Shown() const;

    Ref<Sprite> sprite;
    std::string variant;
    PicturePose pose = PicturePose::Upright;
    std::optional<float> width;
    float height = 1;
    std::optional<Vec2> pivot;  // By default the foot of an upright picture, and the middle of any other.
};

}  // namespace duelgate
