#pragma once

#include <string_view>

#include "game/assets/ResourceManager.h"

namespace duelgate {

/// The materials that screens share. Each is empty until the Common resources are loaded.
class ResourceHelper {
public:
    /// For what is locked or cannot be had.
    static Ref<Material> GetSpriteGrayScaleMaterial() { return Find("SpriteGrayScale"); }
    static bool TryGetSpriteGrayScaleMaterial(Ref<Material>& material) { return TryFind("SpriteGrayScale", material); }

    static Ref<Material> GetSpriteReverseMaterial() { return Find("SpriteReverse"); }

    /// For what can be claimed: "SpriteHorizon".
    static Ref<Material> GetCardSpecularEffectMaterial(std::string_view key) { return Find(key); }
    static bool TryGetCardSpecularEffectMaterial(std::string_view key, Ref<Material>& material) {
        return TryFind(key, material);
    }

private:
    static Ref<Material> Find(std::string_view key) {
        const ResourceManager& resources = ResourceManager::Instance();
        return resources.commonMaterials.ValueOr(key, resources.ingameMaterials.ValueOr(key));
    }

    static bool TryFind(std::string_view key, Ref<Material>& material) {
        material = Find(key);
        return static_cast<bool>(material);
    }
};

}  // namespace duelgate
