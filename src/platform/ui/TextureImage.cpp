/*
 * Draws one texture region over the component's bounds; the source is chosen anew on each draw, so
 * a change of texture, camera or sprite needs no further step.
 */
#include "platform/ui/TextureImage.h"

#include "platform/object/Fields.h"
#include "platform/render/Camera.h"
#include "platform/ui/Painter.h"

namespace duelgate {

REGISTER_COMPONENT(TextureImage);

void TextureImage::Describe(Fields& fields) {
    Graphic::Describe(fields);
    fields.Optional("camera", camera);
    fields.Optional("sprite", sprite);
    fields.Optional("uv", uv);
}

void TextureImage::Draw(Painter& painter) {
    TextureRegion region;
    if (texture) {
        region = texture->Whole();
    } else if (camera && camera->Target()) {
        // A camera without a target is passed over in favour of the sprite.
        region = camera->Target()->Whole();
    } else if (sprite) {
        region = sprite->Tiling();
    }
    if (region) painter.AddRect(region, GetRect()->Bounds(), GetColor(), uv);
}

}  // namespace duelgate
