#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

/// A quad, a disc and a ring lie flat and face up. A cylinder and a cone stand upright.
NAMED_ENUM(MeshShape, Quad, Box, Disc, Ring, Cylinder, Cone, Sphere);

/// Triangles that fill the cube from -0.5 to 0.5.
struct Mesh {
    struct Corner {
        Vec3 position;
        Vec3 normal;
        Vec2 uv;

        /// Whether it belongs to every second square of a chequered quad.
        bool isAlternate = false;
    };

    struct Options {
        MeshShape shape = MeshShape::Quad;

        /// Of a round shape.
        int sides = 32;

        /// A ring's inner diameter, as a fraction of its outer one.
        float hole = 0.8f;

        /// The columns and rows of a quad.
        Vec2i squares{1};
    };

    static Mesh Make(const Options& options);

    std::vector<Corner> corners;
    std::vector<uint32_t> triangles;
};

}  // namespace duelgate
