/*
 * Names a material's values for `Fields`, each as optional, and registers the class as an asset.
 */
#include "platform/render/Material.h"

#include "platform/object/Fields.h"

namespace duelgate {

REGISTER_ASSET(Material);

void Material::Describe(Fields& fields) {
    fields.Optional("tint", tint);
    fields.Optional("blend", blend);
    fields.Optional("grey", grey);
    fields.Optional("mirror", mirror);
    fields.Optional("shine", shine);
    fields.Optional("shineSeconds", shineSeconds);
    fields.Optional("flash", flash);
    fields.Optional("flashColor", flashColor);
    // Both maps are spelled out flat: `tiling` and `offset` belong to this one, and the mask's
    // have a prefix.
    fields.Optional("texture", texture.sprite);
    fields.Optional("tiling", texture.tiling);
    fields.Optional("offset", texture.offset);
    fields.Optional("mask", mask.sprite);
    fields.Optional("maskTiling", mask.tiling);
    fields.Optional("maskOffset", mask.offset);
}

}  // namespace duelgate
