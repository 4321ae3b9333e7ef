/*
 * Draws simple bodies with lighting worked out per vertex. Render makes the mesh once, shades its
 * corners by their world normals, and for bodies with volume passes on the triangles that face the
 * camera. Flat shapes skip both the shading and that selection. IsSolid and IsOnGround classify
 * the shape from its colours, material and tilt.
 */
#include "platform/render/WorldShape.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/object/Fields.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"

namespace duelgate {
namespace {

/// From above, and from the side so that both players see the field lit alike.
constexpr Vec3 kTowardsLight{-0.6f, 0.8f, 0};

/// 1 for a face that looks up, so that the ground has the very colour it was given.
float LightOn(Vec3 normal) {
    // The direction has length 1, so the dot product lies between -1 and 1. Upwards gives 1.8 /
    // 1.8 = 1, downwards 0.2 / 1.8 = 0.11, and a face turned straight to the light is capped at 1.
    return std::min(1.0f, (glm::dot(Normalized(normal), kTowardsLight) + 1) / (kTowardsLight.y + 1));
}

/// The triangles whose outside is turned to the eye, which is a point or, with w = 0, a direction.
std::vector<uint32_t> FrontTriangles(const Mesh& mesh, Vec4 eye) {
    std::vector<uint32_t> front;
    for (auto triangle = mesh.triangles.begin(); triangle != mesh.triangles.end(); triangle += 3) {
        const Mesh::Corner& a = mesh.corners[triangle[0]];
        Vec3 outward = glm::cross(mesh.corners[triangle[1]].position - a.position,
                                  mesh.corners[triangle[2]].position - a.position);
        // The corner's normal decides which side is outside, so the order of a triangle's corners
        // does not matter.
        if (glm::dot(outward, a.normal) < 0) outward = -outward;
        if (glm::dot(outward, Vec3(eye) - a.position * eye.w) > 0) front.insert(front.end(), triangle, triangle + 3);
    }
    return front;
}

}  // namespace

REGISTER_COMPONENT(WorldShape);

void WorldShape::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields.Required("shape", options.shape);
    fields.Optional("size", size);
    fields.Optional("sides", options.sides);
    fields.Optional("hole", options.hole);
    fields.Optional("squares", options.squares);
    fields.Optional("alternateColor", alternateColor);
    fields.Optional("sprite", sprite);
    fields.Optional("tiling", tiling);
    fields.Optional("shading", shading);
    fields.Optional("blended", isBlended);
}

void WorldShape::Render(DrawList& list, const Camera& camera) {
    // The size is not part of the mesh but of the transform, so SetSize takes effect without
    // making the mesh again.
    if (mesh.corners.empty()) mesh = Mesh::Make(options);
    const Mat4 toWorld = glm::scale(GetObject()->LocalToWorld(), size);
    list.SetTransform(toWorld);
    MaterialValues tiled = CurrentMaterial();
    tiled.texture.tiling *= tiling;
    list.SetMaterial(&tiled);

    const Quat rotation = Rotation();
    const Vec3 scale = GetObject()->WorldScale() * size;
    // A zero scale would divide the normals by zero and leave `toWorld` without an inverse.
    const bool hasVolume = !IsFlat() && scale.x != 0 && scale.y != 0 && scale.z != 0;
    std::vector<Vertex> vertices;
    vertices.reserve(mesh.corners.size());
    for (const Mesh::Corner& corner : mesh.corners) {
        // Dividing by the scale keeps normals square to stretched faces, where multiplying would
        // tilt them the wrong way.
        const Vec3 normal = rotation * (hasVolume ? Normalized(corner.normal / scale) : corner.normal);
        const float light = IsFlat() ? 1 : 1 - shading * (1 - LightOn(normal));
        const Color color = corner.isAlternate ? alternateColor.value_or(GetColor()) : GetColor();
        vertices.push_back({corner.position, corner.uv, color * Color{light, light, light}});
    }

    const TextureRegion region = list.RegionFor(sprite, 1);
    if (hasVolume) {
        const Vec4 eye = camera.IsOrthographic() ? Vec4(-camera.GetObject()->Forward(), 0) : Vec4(camera.Position(), 1);
        // The eye is brought into the mesh's space, where the corners and normals are.
        list.AddTriangles(region, vertices, FrontTriangles(mesh, glm::inverse(toWorld) * eye));
    } else {
        list.AddTriangles(region, vertices, mesh.triangles);
    }
}

bool WorldShape::IsSolid() const {
    const MaterialValues& values = CurrentMaterial();
    const float opacity = std::min(GetColor().a, alternateColor.value_or(kWhite).a) * values.tint.a;
    return !isBlended && opacity >= 1 && values.blend == BlendMode::Alpha && !values.mask.sprite;
}

bool WorldShape::IsOnGround() const {
    // The cosine of about 8 degrees, the tilt up to which a flat shape counts as level.
    constexpr float kLevelEnough = 0.99f;
    return IsFlat() && GetObject()->Up().y > kLevelEnough;
}

bool WorldShape::IsFlat() const {
    return options.shape == MeshShape::Quad || options.shape == MeshShape::Disc || options.shape == MeshShape::Ring;
}

}  // namespace duelgate
