#include "platform/navigation/WalkMesh.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>

#include "platform/navigation/Walker.h"

namespace duelgate {
namespace {

constexpr float kMaxCoordinate = 200;
constexpr size_t kMaxRectangles = 64;

/// Detour keeps corners as whole multiples of this. A power of two keeps them exact.
constexpr float kCornerPrecision = 1.0f / 128;

/// A point this near to the mesh is on it.
constexpr float kTolerance = 0.005f;

constexpr int kMaxSearchNodes = 4096;
constexpr int kMaxPathTiles = 256;
constexpr int kTileCorners = 4;
constexpr unsigned short kNoTile = 0xffff;

/// The ground cut into tiles along every edge of every rectangle, in the form in which Detour takes polygons.
class Tiling {
public:
    Tiling(std::span<const Rect> rectangles, std::span<const Rect> holes) {
        if (rectangles.size() + holes.size() > kMaxRectangles) {
            throw std::invalid_argument("The walkable area has too many rectangles and holes.");
        }
        for (const Rect& rectangle : rectangles) CutAlong(rectangle);
        for (const Rect& hole : holes) CutAlong(hole);

        for (int row = 0; row < Rows(); ++row) {
            for (int column = 0; column < Columns(); ++column) {
                const Vec2 middle = Vec2(xs[column] + xs[column + 1], zs[row] + zs[row + 1]) * 0.5f;
                const auto covers = [&](const Rect& rectangle) { return rectangle.Contains(middle); };
                const bool isWalkable = std::ranges::any_of(rectangles, covers) && std::ranges::none_of(holes, covers);
                tiles.push_back(isWalkable ? tileCount++ : kNoTile);
            }
        }
        if (tileCount == 0) throw std::invalid_argument("The walkable area has no ground.");
    }

    Rect Bounds() const { return {{xs.front(), zs.front()}, {xs.back(), zs.back()}}; }
    int TileCount() const { return tileCount; }
    /// Where the cuts run, and the number of the tile in each cell between them, row by row.
    const std::vector<float>& Xs() const { return xs; }
    const std::vector<float>& Zs() const { return zs; }
    const std::vector<unsigned short>& Tiles() const { return tiles; }

    std::vector<unsigned short> Corners() const {
        const auto steps = [](float length) { return static_cast<unsigned short>(length / kCornerPrecision); };
        std::vector<unsigned short> corners;
        for (const float z : zs) {
            for (const float x : xs) corners.insert(corners.end(), {steps(x - xs.front()), 0, steps(z - zs.front())});
        }
        return corners;
    }

    /// For each tile its corners, then the neighbour behind the edge that begins at each.
    std::vector<unsigned short> Polygons() const {
        std::vector<unsigned short> polygons;
        for (int z = 0; z < Rows(); ++z) {
            for (int x = 0; x < Columns(); ++x) {
                if (Tile(x, z) == kNoTile) continue;
                polygons.insert(polygons.end(), {Corner(x, z), Corner(x, z + 1), Corner(x + 1, z + 1), Corner(x + 1, z),
                                                 Tile(x - 1, z), Tile(x, z + 1), Tile(x + 1, z), Tile(x, z - 1)});
            }
        }
        return polygons;
    }

private:
    void CutAlong(const Rect& rectangle) {
        if (rectangle.IsEmpty()) throw std::invalid_argument("A rectangle of the walkable area is empty.");
        for (const Vec2 corner : {rectangle.min, rectangle.max}) {
            Cut(xs, corner.x);
            Cut(zs, corner.y);
        }
    }

    static void Cut(std::vector<float>& cuts, float place) {
        if (!(std::abs(place) <= kMaxCoordinate)) throw std::invalid_argument("The walkable area is too large.");
        place = std::round(place / kCornerPrecision) * kCornerPrecision;
        const auto next = std::ranges::lower_bound(cuts, place);
        if (next == cuts.end() || *next != place) cuts.insert(next, place);
    }

    int Columns() const { return static_cast<int>(xs.size()) - 1; }
    int Rows() const { return static_cast<int>(zs.size()) - 1; }
    unsigned short Corner(int column, int row) const { return row * xs.size() + column; }
    unsigned short Tile(int column, int row) const {
        return column >= 0 && column < Columns() && row >= 0 && row < Rows() ? tiles[row * Columns() + column]
                                                                             : kNoTile;
    }

    std::vector<float> xs;
    std::vector<float> zs;
    std::vector<unsigned short> tiles;
    unsigned short tileCount = 0;
};

void Load(dtNavMesh& mesh, const Tiling& tiling) {
    const std::vector<unsigned short> corners = tiling.Corners();
    const std::vector<unsigned short> polygons = tiling.Polygons();
    const std::vector<unsigned short> flags(tiling.TileCount(), 1);
    const std::vector<unsigned char> areas(tiling.TileCount(), 0);
    const Rect bounds = tiling.Bounds();
    dtNavMeshCreateParams parameters{
        .verts = corners.data(),
        .vertCount = static_cast<int>(corners.size() / 3),
        .polys = polygons.data(),
        .polyFlags = flags.data(),
        .polyAreas = areas.data(),
        .polyCount = tiling.TileCount(),
        .nvp = kTileCorners,
        .bmin = {bounds.min.x, 0, bounds.min.y},
        .bmax = {bounds.max.x, 1, bounds.max.y},
        .cs = kCornerPrecision,
        .ch = kCornerPrecision,
    };
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&parameters, &data, &size)) throw std::bad_alloc();
    if (dtStatusFailed(mesh.init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        throw std::bad_alloc();
    }
}

}  // namespace

struct WalkMesh::Place {
    dtPolyRef tile = 0;
    Vec3 point{0};

    bool IsAt(Vec2 other) const { return Distance(ToGround(point), other) <= kTolerance; }
};

struct WalkMesh::Detour {
    dtNavMesh mesh;
    dtNavMeshQuery query;
    dtQueryFilter filter;

    /// The cuts of the tiling and the tile of each cell between them, by which a point well inside one tile is placed
    /// without a search.
    std::vector<float> xs;
    std::vector<float> zs;
    std::vector<unsigned short> tiles;
    dtPolyRef firstTile = 0;

    // Detour's tiny search takes every tile whose bounds meet the box, those on its edges too, and keeps the nearest,
    // the first of equals. Where the box lies inside one tile and meets no other, that tile is the answer, and its
    // nearest point is found as the search finds it.
    std::optional<dtPolyRef> OnlyTileNear(Vec3 center) const {
        // The box as Detour reckons it.
        const float minX = center.x - kTolerance;
        const float maxX = center.x + kTolerance;
        const float minZ = center.z - kTolerance;
        const float maxZ = center.z + kTolerance;
        const auto column = std::ranges::upper_bound(xs, center.x) - xs.begin() - 1;
        const auto row = std::ranges::upper_bound(zs, center.z) - zs.begin() - 1;
        if (column < 0 || row < 0 || column + 1 >= std::ssize(xs) || row + 1 >= std::ssize(zs)) return std::nullopt;
        if (!(xs[column] < minX && maxX < xs[column + 1] && zs[row] < minZ && maxZ < zs[row + 1])) return std::nullopt;
        const unsigned short tile = tiles[row * (std::ssize(xs) - 1) + column];
        if (tile == kNoTile) return std::nullopt;
        return firstTile | tile;
    }

    /// The places of points located lately. A walker's own point is located several times in a step, and the mesh
    /// never changes, so a place once found holds for good. Keyed by the exact point.
    struct Located {
        std::array<uint32_t, 2> key{};
        bool isSet = false;
        Place place;
    };
    static constexpr int kLocatedBits = 10;
    std::array<Located, size_t{1} << kLocatedBits> located;
};

WalkMesh::WalkMesh(std::span<const Rect> rectangles, std::span<const Rect> holes) : detour(std::make_unique<Detour>()) {
    const Tiling tiling(rectangles, holes);
    bounds = tiling.Bounds();
    Load(detour->mesh, tiling);
    if (dtStatusFailed(detour->query.init(&detour->mesh, kMaxSearchNodes))) throw std::bad_alloc();
    detour->xs = tiling.Xs();
    detour->zs = tiling.Zs();
    detour->tiles = tiling.Tiles();
    detour->firstTile = std::as_const(detour->mesh).getPolyRefBase(std::as_const(detour->mesh).getTileAt(0, 0, 0));
}

WalkMesh::~WalkMesh() = default;

bool WalkMesh::Contains(Vec2 point) const {
    return Locate(point).IsAt(point);
}

Vec2 WalkMesh::Nearest(Vec2 point) const {
    return ToGround(Locate(point).point);
}

bool WalkMesh::IsClear(Vec2 from, Vec2 to) const {
    const Place start = Locate(from);
    if (!start.IsAt(from) || !Contains(to)) return false;
    const Vec3 end = FromGround(to);
    dtRaycastHit hit{};
    detour->query.raycast(start.tile, &start.point.x, &end.x, &detour->filter, 0, &hit);
    return hit.t >= 1 || (1 - hit.t) * Distance(from, to) <= kTolerance;
}

Vec2 WalkMesh::NextCorner(Vec2 from, Vec2 to) const {
    const Place start = Locate(from);
    const Place end = Locate(to);
    if (IsClear(from, ToGround(end.point))) return ToGround(end.point);

    std::array<dtPolyRef, kMaxPathTiles> path;
    int tileCount = 0;
    detour->query.findPath(start.tile, end.tile, &start.point.x, &end.point.x, &detour->filter, path.data(), &tileCount,
                           path.size());
    std::array<Vec3, 4> corners;
    int cornerCount = 0;
    detour->query.findStraightPath(&start.point.x, &end.point.x, path.data(), tileCount, &corners[0].x, nullptr,
                                   nullptr, &cornerCount, corners.size());
    for (const Vec3 corner : std::span(corners).first(cornerCount)) {
        if (!start.IsAt(ToGround(corner))) return ToGround(corner);
    }
    return from;
}

Vec2 WalkMesh::Slide(Vec2 from, Vec2 to) const {
    const Place start = Locate(from);
    const Vec3 wanted = FromGround(to);
    Vec3 reached = start.point;
    std::array<dtPolyRef, 16> visited;
    int visitedCount = 0;
    detour->query.moveAlongSurface(start.tile, &start.point.x, &wanted.x, &detour->filter, &reached.x, visited.data(),
                                   &visitedCount, visited.size());
    return ToGround(reached);
}

WalkMesh::Place WalkMesh::Locate(Vec2 point) const {
    const std::array key{std::bit_cast<uint32_t>(point.x), std::bit_cast<uint32_t>(point.y)};
    const uint32_t hash = key[0] * 0x9e3779b1u ^ key[1] * 0x85ebca77u;
    Detour::Located& slot = detour->located[hash >> (32 - Detour::kLocatedBits)];
    if (!slot.isSet || slot.key != key) slot = {.key = key, .isSet = true, .place = Find(point)};
    return slot.place;
}

WalkMesh::Place WalkMesh::Find(Vec2 point) const {
    // Detour searches a box, and pays for its size: first a tiny one, then one that is sure to hold the whole mesh.
    const Vec2 size = bounds.Size();
    const Vec3 center = FromGround(glm::clamp(point, bounds.min - size, bounds.max + size));
    Place place;
    if (const std::optional<dtPolyRef> only = detour->OnlyTileNear(center)) {
        place.tile = *only;
        bool isOver = false;
        detour->query.closestPointOnPoly(place.tile, &center.x, &place.point.x, &isOver);
        return place;
    }
    for (const Vec2 reach : {Vec2(kTolerance), 2.0f * size}) {
        const Vec3 halfSize(reach.x, 1, reach.y);
        detour->query.findNearestPoly(&center.x, &halfSize.x, &detour->filter, &place.tile, &place.point.x);
        if (place.tile != 0) break;
    }
    return place;
}

}  // namespace duelgate
