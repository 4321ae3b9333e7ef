#include "platform/text/Format.h"
#include "tools/content/ContentKind.h"
#include "tools/content/sprites/SpritePainter.h"

namespace duelgate::tools {
namespace {

/// Raise it when the same recipe is to give other pixels.
constexpr int kPainterVersion = 1;

DataNode PairOf(auto pair) {
    DataNode list = DataNode::List();
    list.Append(DataNode::Scalar(ToText(pair.x)));
    list.Append(DataNode::Scalar(ToText(pair.y)));
    return list;
}

class SpriteKind : public ContentKind {
public:
    void Pack(const SourceEntry& entry, PackJob& job) override {
        const auto recipe = SpriteRecipe::Read(entry, job.Source().Entries("sprites"));
        if (!recipe) return;

        DataNode document = DataNode::Map(entry.node.Place());
        document.Set("size", PairOf(recipe->picture.size));
        document.Set("pixels", PairOf(recipe->pixels));
        if (!recipe->border.IsNull()) document.Set("border", recipe->border);
        job.AddMade(
            entry, "Sprite", std::move(document),
            Format("{0} {1} {2} {3}", kPainterVersion, recipe->pixels.x, recipe->pixels.y, recipe->picture.ToText()),
            [recipe = *recipe] { return PaintSprite(recipe).EncodePng(); });
    }
};

REGISTER_CONTENT_KIND(SpriteKind, "sprites");

}  // namespace
}  // namespace duelgate::tools
