/*
 * Checks how shapes become batched triangles, how clips cut them, and in which order the renderers
 * of a scene are drawn. The DrawList tests fill a list directly and read back its vertices,
 * indices and number of draw calls. The Compositor test lets Probe renderers write their names
 * into a shared string instead of drawing, so that the string shows the order. The last test
 * covers materials that belong to one renderer.
 */
#include <glm/gtc/matrix_transform.hpp>
#include <gmock/gmock.h>

#include "platform/device/Screen.h"
#include "platform/render/Compositor.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

constexpr Rect kSquare{Vec2(0), Vec2(100)};

/// In square pixels.
float PaintedArea(const DrawList& list) {
    // Positions run from -1 to 1 across the screen, so half the screen size turns them into
    // pixels. The missing offset cancels out, because only differences between corners are used.
    const auto corner = [&](size_t i) {
        return Vec2(list.Vertices()[list.Indices()[i]].position) * Screen::Size() / 2.0f;
    };
    float area = 0;
    for (size_t i = 0; i < list.Indices().size(); i += 3) {
        // Half the determinant of two edges is a triangle's area. The absolute value makes the
        // winding irrelevant, and triangles that overlap count twice.
        area += std::abs(glm::determinant(glm::mat2(corner(i + 1) - corner(i), corner(i + 2) - corner(i)))) / 2;
    }
    return area;
}

TEST(DrawList, KeepsOneBatchAcrossSpritesFillsClipsAndMaterials) {
    Stage stage;
    Sprite sprite{Bitmap(Vec2i(64))};
    const MaterialValues glow{.blend = BlendMode::Additive, .grey = 1};
    DrawList list;
    list.AddRect(sprite.Region(1), kSquare, kWhite);
    list.PushClip({Vec2(10), Vec2(20)});
    list.SetMaterial(&glow);
    list.AddRect({}, kSquare, kWhite);
    list.PopClip();
    list.SetTransform(glm::translate(Mat4(1), Vec3(50)));
    // Even the smaller copy of the sprite, under another transform, must fit in the same batch.
    list.AddRect(sprite.Region(0.2f), kSquare, kWhite);
    EXPECT_EQ(list.DrawCallCount(), 1);

    // A tiling picture cannot share the batch, so it costs a second draw call.
    list.AddRect(sprite.Tiling(), kSquare, kWhite);
    EXPECT_EQ(list.DrawCallCount(), 2);
}

TEST(DrawList, CutsShapesAndTheirPicturesAtNestedClips) {
    Stage stage;
    Texture texture{Bitmap(Vec2i(100))};
    DrawList list;
    list.PushClip({{20, -50}, {500, 70}});
    list.PushClip({{0, 40}, {60, 500}});
    // The two clips leave x from 20 to 60 and y from 40 to 70, the 40 by 30 pixels expected below.
    // The next rectangle is outside them, and the third clip has nothing in common with them, so
    // neither may add to the area.
    list.AddRect(texture.Whole(), kSquare, kWhite);
    list.AddRect({}, {Vec2(80), Vec2(90)}, kWhite);
    list.PushClip({Vec2(90), Vec2(95)});
    list.AddRect({}, kSquare, kWhite);

    EXPECT_NEAR(PaintedArea(list), 40 * 30, 0.1f);
    for (const uint32_t index : list.Indices()) {
        const DeviceVertex& vertex = list.Vertices()[index];
        const Vec2 pixel = (Vec2(vertex.position) + 1.0f) * Screen::Size() / 2.0f;
        // The picture has one texel per pixel, with its rows counted from the top while the screen
        // counts from the bottom. The corner at (20, 40) must therefore show texel (20, 60):
        // cutting a shape may not shift its picture.
        EXPECT_LT(Distance(vertex.texel, Vec2(pixel.x, 100 - pixel.y)), 0.01f);
    }
    // Index 2 has no vertex, since only two are given.
    EXPECT_THROW(list.AddTriangles({}, std::array<Vertex, 2>(), std::array{0u, 1u, 2u}), std::out_of_range);
}

// Its object's name decides how it behaves, so a test picks a kind of renderer by naming the
// object. The name is noted before the failure is thrown, so a broken one appears in the order
// too.
class Probe : public Renderer {
public:
    void Render(DrawList&, const Camera&) override {
        *drawn += Name() + " ";
        if (Name() == "broken") throw std::runtime_error("cannot draw");
    }
    bool IsSolid() const override { return Name() == "solid"; }
    bool IsOnGround() const override { return Name() == "ring"; }

    // Not owned. It has to be set before anything renders, since Render writes through it.
    std::string* drawn = nullptr;
};

TEST(Compositor, SortsWhatACameraSeesAndOutlivesAFailure) {
    Stage stage;
    stage.Build("Eye: {components: {Camera: {layers: [Default]}}}");
    std::string drawn;
    const auto add = [&](const char* name, float z) {
        const Ref<Probe> probe = Object::Create(name)->AddComponent<Probe>();
        probe->drawn = &drawn;
        probe->SetPosition({0, 0, z});
        return probe;
    };
    add("over", 9)->SetSortingOrder(1);
    add("near", 2);
    add("twin", 2);
    add("broken", 3);
    add("far", 8);
    add("ring", 1);
    add("solid", 1)->SetSortingOrder(5);
    add("off", 4)->SetEnabled(false);
    add("unseen", 4)->GetObject()->SetLayer(Layer("Other"));

    DrawList list;
    Compositor::Compose(list);
    // The solid one comes first despite its sorting order, then the one on the ground. The others
    // follow by sorting order and, within it, from far to near, with equals in the order of
    // adding. The disabled one and the one on a layer the camera leaves out are missing, and the
    // failure does not stop those after it.
    EXPECT_EQ(drawn, "solid ring far broken near twin over ");
    EXPECT_THAT(stage.TakeProblems(), testing::ElementsAre(testing::HasSubstr("cannot draw")));
}

TEST(Renderer, ChangesItsOwnMaterialAlone) {
    Stage stage;
    Material shared;
    shared.grey = 1;
    const Ref<Probe> renderer = Object::Create("Unit")->AddComponent<Probe>();
    renderer->SetMaterial(&shared);
    renderer->OwnMaterial().flash = 1;
    // The grey taken from the shared material shows that the own one starts as a copy.
    EXPECT_EQ(renderer->CurrentMaterial().grey, 1);
    EXPECT_EQ(renderer->CurrentMaterial().flash, 1);

    // Setting the shared material again drops the own copy, and its flash of 0 shows that the
    // change never reached it.
    renderer->SetMaterial(&shared);
    EXPECT_EQ(renderer->CurrentMaterial().flash, 0);
}

}  // namespace
}  // namespace duelgate::test
