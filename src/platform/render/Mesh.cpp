/*
 * Builds each shape as a list of corners and a list of triangles that index it. Flat faces come
 * from `AddFace`, and round shapes from bands that are turned about the y axis. Both append
 * corners in pairs, which `AddStrip` joins. Faces and bands do not share corners, so each keeps
 * its own normals and texture coordinates at an edge.
 */
#include "platform/render/Mesh.h"

#include <numbers>

#include "platform/math/Rect.h"
#include "platform/math/Scalar.h"

namespace duelgate {
namespace {

constexpr int kMostSteps = 128;
constexpr float kPi = std::numbers::pi_v<float>;

/// Joins two pairs of corners, each given by its first.
void AddStrip(Mesh& mesh, size_t onePair, size_t otherPair) {
    for (const size_t index : {onePair, onePair + 1, otherPair + 1, onePair, otherPair + 1, otherPair}) {
        mesh.triangles.push_back(static_cast<uint32_t>(index));
    }
}

/// A part of the unit square around `centre`, whose picture is upright towards `up`.
void AddFace(Mesh& mesh, Vec3 centre, Vec3 normal, Vec3 up, const Rect& part = {Vec2(0), Vec2(1)},
             bool isAlternate = false) {
    // `normal` and `up` must be of unit length and at right angles, or the square comes out skewed
    // or scaled.
    const Vec3 right = glm::cross(normal, up);
    const size_t first = mesh.corners.size();
    for (const Vec2 fraction : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 0), Vec2(1, 1)}) {
        const Vec2 uv = glm::mix(part.min, part.max, fraction);
        mesh.corners.push_back({centre + right * (uv.x - 0.5f) + up * (uv.y - 0.5f), normal, uv, isAlternate});
    }
    AddStrip(mesh, first, first + 2);
}

/// A point of the outline that is turned about the y axis: x is its distance from it.
struct OutlinePoint {
    Vec2 position;
    Vec2 normal;
};

/// A level band shows the picture as seen from above; any other is wrapped in it.
void AddBand(Mesh& mesh, int sides, OutlinePoint from, OutlinePoint to) {
    const bool isLevel = from.position.y == to.position.y;
    // There is one more pair than sides: 32 sides take 33. The last lies on the first again but
    // has a turn of 1 instead of 0, so the picture does not run backwards across the seam.
    for (int side = 0; side <= sides; ++side) {
        const float turn = static_cast<float>(side) / static_cast<float>(sides);
        const Vec3 outward{-std::sin(turn * 2 * kPi), 0, std::cos(turn * 2 * kPi)};
        for (const OutlinePoint& point : {from, to}) {
            const Vec3 position = outward * point.position.x + kUp * point.position.y;
            mesh.corners.push_back({position, outward * point.normal.x + kUp * point.normal.y,
                                    isLevel ? Vec2(position.x, position.z) + 0.5f : Vec2(turn, position.y + 0.5f)});
        }
        if (side > 0) AddStrip(mesh, mesh.corners.size() - 4, mesh.corners.size() - 2);
    }
}

void AddLid(Mesh& mesh, int sides, float y, float hole = 0) {
    // A lid at height 0 faces up, which suits the disc and the ring. `hole` is a diameter within
    // an outer diameter of 1, so 0.8 gives an inner radius of 0.4, and 0 closes the middle.
    const Vec2 normal{0, y < 0 ? -1 : 1};
    AddBand(mesh, sides, {{hole / 2, y}, normal}, {{0.5f, y}, normal});
}

void AddSquares(Mesh& mesh, Vec2i squares) {
    for (int row = 0; row < squares.y; ++row) {
        for (int column = 0; column < squares.x; ++column) {
            const Rect part{Vec2(column, row) / Vec2(squares), Vec2(column + 1, row + 1) / Vec2(squares)};
            AddFace(mesh, Vec3(0), kUp, kForward, part, (row + column) % 2 == 1);
        }
    }
}

void AddSphere(Mesh& mesh, int sides) {
    // Half as many bands as sides makes both steps alike: 32 sides and 16 bands are 11.25 degrees
    // each. Band 0 starts at the bottom pole.
    const int bands = (sides + 1) / 2;
    const auto pointOf = [&](int band) {
        const float angle = kPi * static_cast<float>(band) / static_cast<float>(bands);
        const Vec2 normal{std::sin(angle), -std::cos(angle)};
        return OutlinePoint{normal / 2.0f, normal};
    };
    for (int band = 0; band < bands; ++band) AddBand(mesh, sides, pointOf(band), pointOf(band + 1));
}

}  // namespace

Mesh Mesh::Make(const Options& options) {
    // Fewer than three sides would enclose no area.
    const int sides = Clamp(options.sides, 3, kMostSteps);
    Mesh mesh;
    switch (options.shape) {
        case MeshShape::Quad: AddSquares(mesh, glm::clamp(options.squares, 1, kMostSteps)); break;
        case MeshShape::Box:
            // The top and bottom need another `up`, since the cross product of two parallel
            // vectors is zero.
            for (const Vec3 normal : {kUp, -kUp}) AddFace(mesh, normal / 2.0f, normal, kForward);
            for (const Vec3 normal : {kRight, -kRight, kForward, -kForward}) AddFace(mesh, normal / 2.0f, normal, kUp);
            break;
        case MeshShape::Disc: AddLid(mesh, sides, 0); break;
        case MeshShape::Ring: AddLid(mesh, sides, 0, Saturate(options.hole)); break;
        case MeshShape::Cylinder:
            AddLid(mesh, sides, -0.5f);
            AddBand(mesh, sides, {{0.5f, -0.5f}, {1, 0}}, {{0.5f, 0.5f}, {1, 0}});
            AddLid(mesh, sides, 0.5f);
            break;
        case MeshShape::Cone:
            AddLid(mesh, sides, -0.5f);
            // The side goes in by 0.5 while it rises by 1, so (1, 0.5) is at right angles to it.
            AddBand(mesh, sides, {{0.5f, -0.5f}, {1, 0.5f}}, {{0, 0.5f}, {1, 0.5f}});
            break;
        case MeshShape::Sphere: AddSphere(mesh, sides); break;
    }
    return mesh;
}

}  // namespace duelgate
