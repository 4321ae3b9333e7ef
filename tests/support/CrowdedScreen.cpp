/*
 * Builds a large scrolling grid from generated YAML and measures what a frame of it costs. The
 * constructor registers the sprites and the material that the YAML names, then builds the tree.
 * Frame runs the stage, composes the draw list, and reports its size together with the layout and
 * text work done meanwhile.
 */
#include "support/CrowdedScreen.h"

#include "platform/render/Compositor.h"
#include "platform/text/Format.h"
#include "platform/ui/Layouts.h"
#include "platform/ui/text/TextCounters.h"

namespace duelgate::test {
namespace {

constexpr int kCells = 100;
constexpr int kIcons = 20;

constexpr const char* kFrame = R"(
Root:
  components: {Canvas: {}, Image: {color: "#1B2350"}}
  children:
    List:
      components: {ScrollView: {content: Cells}, RectMask: {}, TouchArea: {}}
      children:
        Cells:
          anchor: top-edge
          size: [0, 0]
          components: {GridLayout: {cell: [210, 90], spacing: 4, columns: 5}, SizeFitter: {}}
          children:
)";

// Passes through Format, so literal braces are doubled, unlike in kFrame, which is used as it
// stands. {0} is the cell's number and {1} its icon's. The indentation must keep each cell below
// the last "children:" of kFrame.
constexpr const char* kCell = R"(
            Cell{0}:
              components:
                Image: {{sprite: panel}}
                Button: {{}}
                RowLayout: {{widths: Preferred}}
              children:
                Icon: {{size: [40, 40], components: {{Image: {{sprite: icon{1}, material: grey}}, Button: {{}}}}}}
                Name: {{size: [120, 60], components: {{Label: {{text: "카드 <color=red>{0}</color>", size: 28, outline: 3}}}}}}
                Timer: {{size: [40, 40], components: {{Image: {{sprite: icon0, fill: Clockwise}}, Button: {{}}}}}}
)";

}  // namespace

CrowdedScreen::CrowdedScreen() {
    const std::string picture = Bitmap({40, 40}, Pixel::Of(kWhite)).EncodePng();
    stage.AddAsset("Sprite", "panel", "{size: 40, pixels: [40, 40], border: 16}", picture);
    for (int icon = 0; icon < kIcons; ++icon) {
        stage.AddAsset("Sprite", Format("icon{0}", icon), "{size: 40, pixels: [40, 40]}", picture);
    }
    stage.AddAsset("Material", "grey", "{grey: 1}");

    std::string yaml = kFrame;
    // Icons repeat after 20 cells, so cell 23 shows icon3 and each icon serves five cells.
    for (int cell = 0; cell < kCells; ++cell) yaml += Format(kCell, cell, cell % kIcons);
    root = stage.Build(yaml);
}

CrowdedScreen::FrameCost CrowdedScreen::Frame() {
    // These counters run on across frames, so the cost is the difference. Both are read before the
    // frame, and the text counter again after composing, so text work done there is included.
    const int64_t layoutRunsBefore = Layouts::RunCount();
    const int64_t textWorkBefore = TextCounters::Shared().Total();
    stage.Frame();
    Compositor::Compose(list);
    return {.drawCalls = list.DrawCallCount(),
            .triangles = static_cast<int>(list.Indices().size() / 3),
            .layoutRuns = Layouts::RunCount() - layoutRunsBefore,
            .textWork = TextCounters::Shared().Total() - textWorkBefore};
}

}  // namespace duelgate::test
