#pragma once

#include <functional>
#include <optional>

#include "platform/render/Drawable.h"
#include "platform/render/Texture.h"

namespace duelgate {

/// Puts a frame together from the cameras and all that is drawable.
class Compositor {
public:
    static void Add(Ref<Drawable> drawable);
    static void Remove(Ref<Drawable> drawable);

    /// Fills the list anew: one pass for each camera, then the pass over them all.
    static void Compose(DrawList& list);

    /// Has a camera draw into its target now, and reads the picture. Nothing without a target or a window.
    static std::optional<Bitmap> Capture(const Camera& camera);

    /// For the window: how a list is drawn and one of its targets read.
    using TargetReader = std::function<Bitmap(const DrawList& list, Texture& target)>;
    static void SetTargetReader(TargetReader reader);
};

}  // namespace duelgate
