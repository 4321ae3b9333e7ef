/*
 * Reads keyed resource collections and fills them from the folders they name. `Describe` maps the
 * document's fields, and `Load` then adds what the open bundles hold under each folder. The
 * templates are defined here and instantiated at the end for the resource types in use.
 */
#include "game/assets/Collections.h"

#include "platform/audio/Sound.h"
#include "platform/object/Fields.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Template.h"

namespace duelgate {

REGISTER_ASSET(AudioCollection);
REGISTER_ASSET(MaterialCollection);
REGISTER_ASSET(SpriteCollection);
REGISTER_ASSET(SceneObjectCollection);
DUELGATE_REGISTER(Asset, GenericAssetCollection, "GenericCollection");

template <class T>
void ResourceCollection<T>::Data::Describe(Fields& fields) {
    fields.Required("key", key);
    // The field's name depends on the resource type: `sprite` for sprites, `gobj` for objects,
    // `res` for the rest.
    fields.Required(std::same_as<T, Sprite> ? "sprite" : std::same_as<T, Object> ? "gobj" : "res", res);
}

template <class T>
void ResourceCollection<T>::Describe(Fields& fields) {
    fields.Optional("datas", datas);
    fields.Optional("folders", folders);
    // Object collections have no such field, so there a missed key gives an entry with an empty
    // `res`.
    if (!std::same_as<T, Object>) fields.Optional("defaultData", defaultData);
}

template <class T>
void ResourceCollection<T>::Load(const DataNode& document) {
    Asset::Load(document);
    for (const std::string& folder : folders) {
        // Only bundles open at this moment are searched; one opened later adds nothing to a
        // collection already loaded.
        for (const Ref<Bundle> bundle : Assets::OpenBundles()) {
            if constexpr (std::same_as<T, Object>) {
                // Objects are found through their templates: the key is the template's name, the
                // value its root.
                for (const auto asset : bundle->LoadAll<Template>(folder + "/"))
                    AddData({asset->Name(), asset->Root()});
            } else {
                for (const auto asset : bundle->LoadAll<T>(folder + "/")) AddData({asset->Name(), asset});
            }
        }
    }
}

// The definitions above are not visible to other sources, so a collection of a new type needs its
// own line here to link.
template class ResourceCollection<Asset>;
template class ResourceCollection<Material>;
template class ResourceCollection<Object>;
template class ResourceCollection<Sound>;
template class ResourceCollection<Sprite>;

}  // namespace duelgate
