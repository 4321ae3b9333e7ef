#pragma once

#include "platform/render/Bitmap.h"
#include "tools/content/sprites/SpriteRecipe.h"

namespace duelgate::tools {

/// Throws a `DataError` at a bad SVG or an unknown emoji. Any thread may call it.
Bitmap PaintSprite(const SpriteRecipe& recipe);

}  // namespace duelgate::tools
