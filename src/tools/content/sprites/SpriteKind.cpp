/*
 * Turns a sprite recipe into packed sprites: first one for each variant, then the picture itself,
 * with a map from the variants' names to their ids. Sizes and border are put into the document at
 * once, while the PNG comes from a function that is handed to the job together with a text of what
 * the pixels depend on.
 */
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
        const SourceEntries& all = job.Source().Entries("sprites");
        const auto recipe = SpriteRecipe::Read(entry, all);
        if (!recipe) return;

        // Each variant is a sprite of its own, which the picture names so that whoever draws it can ask for it.
        DataNode variants = DataNode::Map(entry.node.Place());
        for (const std::string& name : recipe->variants) {
            SourceEntry variant = entry;
            variant.id = SpriteRecipe::VariantId(entry.id, name);
            // This read cannot give nothing: that depends on the parameters before the variant is
            // laid over them, and the read above has passed the same test.
            AddSprite(variant, *SpriteRecipe::Read(entry, all, name), DataNode(), job);
            variants.Set(name, DataNode::Scalar(variant.id));
        }
        AddSprite(entry, *recipe, std::move(variants), job);
    }

private:
    static void AddSprite(const SourceEntry& entry, const SpriteRecipe& recipe, DataNode variants, PackJob& job) {
        DataNode document = DataNode::Map(entry.node.Place());
        document.Set("size", PairOf(recipe.picture.size));
        document.Set("pixels", PairOf(recipe.pixels));
        if (!recipe.border.IsNull()) document.Set("border", recipe.border);
        if (variants.IsMap() && !variants.Entries().empty()) document.Set("variants", std::move(variants));
        // The pixel size is listed because density is not in the picture's text. Border and
        // variants change no pixels and stay out. The function holds its own copy of the recipe,
        // not the reference.
        job.AddMade(
            entry, "Sprite", std::move(document),
            Format("{0} {1} {2} {3}", kPainterVersion, recipe.pixels.x, recipe.pixels.y, recipe.picture.ToText()),
            [recipe] { return PaintSprite(recipe).EncodePng(); });
    }
};

REGISTER_CONTENT_KIND(SpriteKind, "sprites");

}  // namespace
}  // namespace duelgate::tools
