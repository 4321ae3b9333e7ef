/*
 * Reads a sprite recipe into a tree of layers, with its pixel size and border. Merge follows `use`
 * down to the lowest recipe and lays the keys and parameters of each one over those below, still
 * unfilled; a variant's keys go on top. ReadLayer then fills the values in through a RecipeScope,
 * and merges and reads each inner layer in a scope inside its own. Size comes before most other
 * keys, because it sets `width` and `height` for them.
 */
#include "tools/content/sprites/SpriteRecipe.h"

#include <algorithm>
#include <array>

#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"
#include "platform/storage/Files.h"
#include "platform/text/Format.h"
#include "tools/content/sprites/RecipeScope.h"

namespace duelgate::tools {
namespace {

// Steps of `use` and layers within layers both count, so a cycle through either ends in an error
// and not in endless recursion.
constexpr int kDeepestUse = 16;
constexpr float kLongestSide = 4096;
constexpr Vec2 kDefaultSize{128};
// No parameter may have one of these names, so Overlay can tell from the name alone where a value
// belongs.
constexpr auto kKeys =
    std::to_array<std::string_view>({"size", "border", "density", "svg", "file", "emoji", "layers", "at", "scale",
                                     "rotate", "flip", "fill", "tint", "opacity", "variants"});

/// A recipe laid over all those that it uses.
struct Merged {
    DataNode keys = DataNode::Map();
    DataNode parameters = DataNode::Map();

    const std::string* MissingParameter() const {
        for (const auto& [name, value] : parameters.Entries()) {
            if (value.IsNull()) return &name;
        }
        return nullptr;
    }

    template <class T>
    T Read(std::string_view key, RecipeScope& scope, T fallback) const {
        const DataNode* value = keys.Find(key);
        return value ? ReadValue<T>(scope.Fill(*value)) : fallback;
    }

    DataNode Filled(std::string_view key, RecipeScope& scope) const {
        const DataNode* value = keys.Find(key);
        return value ? scope.Fill(*value) : DataNode();
    }
};

std::filesystem::path FolderOf(const DataNode& node) {
    return node.Place().file ? std::filesystem::path(*node.Place().file).parent_path() : "";
}

const DataNode& FindUsed(const DataNode& use, const SourceEntries& all) {
    const std::filesystem::path folder = FolderOf(use);
    // An entry with this name in the same folder goes before one with this id elsewhere.
    for (const auto& [id, entry] : all) {
        if (entry.Name() == use.AsText() && FolderOf(entry.node) == folder) return entry.node;
    }
    if (const SourceEntry* entry = all.Find(use.AsText())) return entry->node;
    use.Expected("the id of a sprite recipe");
}

/// Lays the keys and parameter values of a recipe or a variant over those below it.
void Overlay(Merged& merged, const DataNode& node) {
    for (const auto& [key, value] : node.Entries()) {
        // Merge has dealt with these two.
        if (key == "use" || key == "params") continue;
        if (std::ranges::count(kKeys, key)) {
            merged.keys.Set(key, value);
        } else if (merged.parameters.Find(key)) {
            // This is how a recipe passes values to the one it uses: beside `use`, a key such as
            // `color` sets the parameter that the used recipe declares.
            merged.parameters.Set(key, value);
        } else {
            value.Fail("expected a key of a sprite recipe or one of its parameters, found " + key);
        }
    }
}

Merged Merge(const DataNode& node, const SourceEntries& all, int depth) {
    if (depth > kDeepestUse) node.Fail("expected a recipe that does not use itself");
    // A bare text in place of a map is short for a layer with just that emoji.
    if (node.IsScalar()) {
        Merged lone;
        lone.keys.Set("emoji", node);
        return lone;
    }
    const DataNode* use = node.Find("use");
    Merged merged = use ? Merge(FindUsed(*use, all), all, depth + 1) : Merged();
    // Declarations come before Overlay, which accepts only names that are already declared. A
    // parameter declared again takes the new value, and with no value it is missing again.
    if (const DataNode* declared = node.Find("params")) {
        for (const auto& [name, value] : declared->Entries()) {
            if (std::ranges::count(kKeys, name))
                value.Fail("expected a parameter that is not named like the key " + name);
            merged.parameters.Set(name, value);
        }
    }
    Overlay(merged, node);
    return merged;
}

DataNode ReadSvg(const Merged& merged, RecipeScope& scope) {
    const DataNode file = merged.Filled("file", scope);
    if (file.IsNull()) return merged.Filled("svg", scope);
    if (merged.keys.Find("svg")) file.Fail("expected either svg or file");
    // The path starts from the folder of the file where the name was written, which may be that of
    // a used recipe and not of the one being read.
    auto text = ReadFile(FolderOf(file) / file.AsText());
    if (!text) file.Expected("an SVG file beside this one");
    // The contents are filled in too, so an SVG file may itself hold `$name`.
    return scope.Fill(DataNode::Scalar(std::move(*text), file.Place()));
}

SpriteLayer ReadLayer(const DataNode& node, const Merged& merged, RecipeScope& scope, std::optional<Vec2> outerSize,
                      const SourceEntries& all, int depth) {
    if (const std::string* name = merged.MissingParameter()) node.Fail("expected a value for the parameter " + *name);
    SpriteLayer layer;
    // A layer without a size takes that of the layer around it, and the outermost one takes the
    // default.
    layer.size = merged.Read("size", scope, outerSize.value_or(kDefaultSize));
    // In an outer layer of 200 by 100 the default is 100,50, its middle.
    layer.at = merged.Read("at", scope, outerSize.value_or(layer.size) / 2.0f);
    layer.scale = merged.Read("scale", scope, 1.0f);
    for (const float side : {layer.size.x, layer.size.y}) {
        // Put as a negation so that a NaN fails too. At scale 2 a side of 2048 passes and 2049
        // does not.
        if (!(side > 0 && layer.scale > 0 && side * layer.scale <= kLongestSide))
            node.Fail("expected a size above 0 and up to 4096");
    }
    // Until here an inner layer that has no such parameters finds the outer layer's `width` and
    // `height`. In an outer width of 100, `${width / 2}` as its size gives 50; the same sum in its
    // `svg` then gives 25.
    scope.Set("width", layer.size.x);
    scope.Set("height", layer.size.y);

    layer.degrees = merged.Read("rotate", scope, 0.0f);
    layer.isFlipped = merged.Read("flip", scope, false);
    layer.fill = merged.Read<std::optional<Color>>("fill", scope, {});
    layer.tint = merged.Read("tint", scope, kWhite);
    // Opacity multiplies the tint's own alpha: 0.8 at an opacity of 0.5 becomes 0.4.
    layer.tint.a *= merged.Read("opacity", scope, 1.0f);
    layer.svg = ReadSvg(merged, scope);
    layer.emoji = merged.Filled("emoji", scope);
    const DataNode layers = merged.Filled("layers", scope);
    for (const DataNode& innerNode : layers.Items()) {
        const Merged inner = Merge(innerNode, all, depth + 1);
        // Points at this layer's scope, which outlives it, so names that the inner layer lacks are
        // looked up here.
        RecipeScope innerScope(inner.parameters, &scope);
        layer.layers.push_back(ReadLayer(innerNode, inner, innerScope, layer.size, all, depth + 1));
    }
    if (layer.svg.IsNull() && layer.emoji.IsNull() && layer.layers.empty())
        node.Fail("expected svg, file, emoji or layers");
    return layer;
}

}  // namespace

std::string SpriteLayer::ToText() const {
    std::string text = Format("({0} {1} {2} {3} {4} {5} {6} ", size.x, size.y, at.x, at.y, scale, degrees, isFlipped);
    text += (fill ? fill->ToHex() : "-") + " " + tint.ToHex();
    // A missing part still leaves its line break, so the same text as an SVG and as an emoji gives
    // different results.
    for (const DataNode* part : {&svg, &emoji}) text += "\n" + (part->IsNull() ? "" : part->AsText());
    for (const SpriteLayer& layer : layers) text += layer.ToText();
    return text + ")";
}

std::string SpriteRecipe::VariantId(std::string_view id, std::string_view variant) {
    return std::string(id) + "." + std::string(variant);
}

std::optional<SpriteRecipe> SpriteRecipe::Read(const SourceEntry& entry, const SourceEntries& all,
                                               std::string_view variant) {
    Merged merged = Merge(entry.node, all, 0);
    // Only a recipe with `params` of its own counts as one that serves others. One that uses such
    // a recipe and leaves a value out goes on to the error in ReadLayer.
    if (merged.MissingParameter() && entry.node.Find("params")) return std::nullopt;
    std::vector<std::string> variantNames;
    if (const DataNode* variants = merged.keys.Find("variants")) {
        if (!variants->IsMap()) variants->Expected("a map of variants by name");
        if (variant.empty()) {
            for (const auto& [name, keys] : variants->Entries()) variantNames.push_back(name);
        } else {
            const DataNode* keys = variants->Find(variant);
            if (!keys) variants->Fail("expected the variant " + std::string(variant));
            // A copy, because the next line removes the map that `keys` points into.
            const DataNode over = *keys;
            merged.keys.Remove("variants");
            Overlay(merged, over);
        }
    }

    // Made after the overlay, since it takes the parameters as they are now and a variant may have
    // set some.
    RecipeScope scope(merged.parameters, nullptr);
    SpriteRecipe recipe{ReadLayer(entry.node, merged, scope, std::nullopt, all, 0)};
    recipe.variants = std::move(variantNames);
    const Vec2 size = recipe.picture.size;
    // Read after the layer, so density and border may use `$width` and `$height`.
    const float density = merged.Read("density", scope, 1.0f);
    if (!(density > 0 && std::max(size.x, size.y) * density <= kLongestSide)) {
        merged.keys.At("density").Expected("a density above 0 that gives at most 4096 pixels");
    }
    // A side of 33 at density 1.5 is 49.5, which becomes 50 pixels, so nothing is cut off.
    recipe.pixels = {RoundUp(size.x * density), RoundUp(size.y * density)};

    recipe.border = merged.Filled("border", scope);
    // Per axis, the two opposite borders together may take up the whole size but no more.
    if (!recipe.border.IsNull() && glm::any(glm::greaterThan(ReadValue<Insets>(recipe.border).Total(), size))) {
        recipe.border.Expected("borders that fit into the size");
    }
    return recipe;
}

}  // namespace duelgate::tools
