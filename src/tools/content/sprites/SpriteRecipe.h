#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "tools/content/ContentSource.h"

namespace duelgate::tools {

/// A picture, or one layer of it, with `use` followed and parameters filled in. Lengths are in canvas units, y down.
struct SpriteLayer {
    Vec2 size{0};

    // Painted in this order. Each is nothing or a text.
    DataNode svg;
    DataNode emoji;
    std::vector<SpriteLayer> layers;

    /// Its middle, within the layer around it.
    Vec2 at{0};
    float scale = 1;
    float degrees = 0;
    bool isFlipped = false;

    /// Takes the place of every colour, which leaves a silhouette.
    std::optional<Color> fill;
    Color tint = kWhite;

    /// All that its pixels depend on.
    std::string ToText() const;
};

struct SpriteRecipe {
    /// Nothing for a recipe that only serves others, because it declares a parameter with no value. With a variant's
    /// name, the picture is that variant: its keys laid over the recipe's, with the same parameters.
    static std::optional<SpriteRecipe> Read(const SourceEntry& entry, const SourceEntries& all,
                                            std::string_view variant = {});

    /// The id of a picture's variant, which is packed as a sprite of its own.
    static std::string VariantId(std::string_view id, std::string_view variant);

    SpriteLayer picture;
    Vec2i pixels{0};
    DataNode border;
    /// The names of its variants; none for a variant.
    std::vector<std::string> variants;
};

}  // namespace duelgate::tools
