#pragma once

#include "platform/math/Vector.h"

namespace duelgate {

/// The one shader, in the leanest form that a batch allows: a software renderer pays for every line at every pixel.
class GlProgram {
public:
    struct Features {
        bool hasEffects = false;
        bool hasMask = false;

        /// Drops what is less than half opaque in the texture.
        bool isCutOut = false;

        auto operator<=>(const Features&) const = default;
    };

    /// Throws a `WindowError` if the driver refuses it.
    explicit GlProgram(Features features);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// The picture is read from texture unit 0 and the mask from unit 1.
    void Use(Vec2i textureSize, bool isUpsideDown) const;

private:
    unsigned program;
    int texelSizeLocation = -1;
    int upLocation = -1;
};

}  // namespace duelgate
